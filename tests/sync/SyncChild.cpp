// The app side of the "never lose a note" run: a sync manager and the notebook script, run
// until every step is done and the queue is empty (exit 0), unless killed first. Started again
// it goes on from the last step whose notice was queued. Given a step to die at, it writes that
// step's file, counts the step done and kills itself before the notice is posted.
#include "NotebookScript.h"
#include "common/FolderPaths.h"
#include "store/FileChangeNotification.h"
#include "store/NoteBookManager.h"
#include "sync/QuillSyncManager.h"
#include "sync/SkyDriveClient.h"
#include "sync/WebDavClient.h"

#include <QCoreApplication>
#include <QTimer>
#include <csignal>

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QStringList arguments = app.arguments(); // home drive address [die-at-step]
  if (arguments.size() != 4 && arguments.size() != 5)
    return 2;
  const int dieAt = arguments.size() == 5 ? arguments[4].toInt() : -1;
  setHomeFolder(arguments[1]);
  const QUrl address(arguments[3]);
  CloudDriveClient *client = nullptr;
  if (arguments[2] == QLatin1String("SkyDrive")) {
    auto *skyDrive = new SkyDriveClient(address);
    skyDrive->setAccessToken(QStringLiteral("token"));
    client = skyDrive;
  } else {
    client = new WebDavClient(address);
  }
  client->setTransferTimeout(1000);
  const QString home = NoteBookManager::notesFolder() + QLatin1Char('/') + NotebookScript::book;
  QuillSyncManager manager({client, NetworkPolicy([] { return NetworkPolicy::Medium::WiFi; }),
                            [home](const QString &identifier) {
                              return identifier == NotebookScript::book ? home : QString();
                            },
                            100});
  if (!manager.isMangagedBook(NotebookScript::book)) {
    NotebookScript::create(home);
    manager.addBook(NotebookScript::book);
  }
  const QString counter = libraryPathWithName(QStringLiteral("script-step"));
  QTimer steps;
  QObject::connect(&steps, &QTimer::timeout, [&] {
    QFile file(counter);
    const int step = file.open(QIODevice::ReadOnly) ? file.readAll().toInt() : 0;
    if (step >= NotebookScript::steps) {
      if (!manager.stackAvailable())
        app.quit();
      return;
    }
    const NotebookScript::Change change = NotebookScript::apply(home, step);
    if (step == dieAt) {
      writeFileAtomically(counter, QByteArray::number(step + 1));
      ::raise(SIGKILL);
    }
    postFileChanged(change.method, change.path, NotebookScript::book, nullptr);
    writeFileAtomically(counter, QByteArray::number(step + 1));
  });
  steps.start(25);
  return app.exec();
}
