#include "QuillTest.h"

#include "FakeSkyDrive.h"
#include "FaultyProxy.h"
#include "NotebookScript.h"
#include "RcloneWebDav.h"
#include "common/PropertyList.h"

#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {
using Files = QMap<QString, QByteArray>;

Files filesBelow(const QString &folder) {
  Files files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    if (file.open(QIODevice::ReadOnly))
      files.insert(QDir(folder).relativeFilePath(file.fileName()), file.readAll());
  }
  return files;
}

Files expectedNotebook() {
  const QTemporaryDir scratch;
  NotebookScript::create(scratch.path());
  for (int step = 0; step < NotebookScript::steps; ++step)
    NotebookScript::apply(scratch.path(), step);
  return filesBelow(scratch.path());
}
} // namespace

// A notebook edited through many saves, deletions and pictures while the drive answers with
// errors, drops connections, goes silent or offline, and the app is killed hard three times
// (once between writing a page and queueing its notice): at the end the cloud holds exactly the
// notebook, the queue is empty and no local file was changed.
class NeverLoseANoteTest : public QObject {
  Q_OBJECT
  QRandomGenerator random{20261213};

  FaultyProxy::Fault someFault() {
    const int roll = random.bounded(100);
    if (roll < 10)
      return FaultyProxy::Fault::ServerError;
    if (roll < 18)
      return FaultyProxy::Fault::DropUpload;
    if (roll < 22)
      return FaultyProxy::Fault::Silence;
    if (roll < 30)
      return FaultyProxy::Fault::CutAnswer;
    return FaultyProxy::Fault::None;
  }

  // Runs the app for a while with faults and going offline now and then; killed hard at the end.
  int kills = 0;

  void runAndKill(QProcess &app, const QStringList &arguments, FaultyProxy &proxy, int ms) {
    app.start(QStringLiteral(QUILL_SYNC_CHILD), arguments);
    QVERIFY(app.waitForStarted(10000));
    for (int slice = 0; slice < ms / 100; ++slice) {
      proxy.setOffline(random.bounded(10) == 0);
      QTest::qWait(100);
    }
    proxy.setOffline(false);
    // On a quick machine the app may have finished its script and emptied its queue already.
    if (app.state() == QProcess::NotRunning)
      return;
    app.kill();
    QVERIFY(app.waitForFinished(10000));
    ++kills;
  }

private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void theCloudEndsEqualToTheNotebook_data() {
    QTest::addColumn<QString>("drive");
    QTest::newRow("SkyDrive") << QStringLiteral("SkyDrive");
    QTest::newRow("WebDAV") << QStringLiteral("WebDAV");
  }
  void theCloudEndsEqualToTheNotebook() {
    QFETCH(QString, drive);
    std::unique_ptr<FakeSkyDrive> skyDrive;
    std::unique_ptr<RcloneWebDav> webDav;
    quint16 port = 0;
    if (drive == QLatin1String("SkyDrive")) {
      skyDrive = std::make_unique<FakeSkyDrive>();
      port = skyDrive->address().port();
    } else {
      webDav = std::make_unique<RcloneWebDav>();
      QVERIFY(webDav->isReady());
      port = webDav->port();
    }
    FaultyProxy proxy(port, [this] { return someFault(); });
    QUrl address = proxy.address();
    if (skyDrive)
      address.setPath(QStringLiteral("/v5.0"));
    const QTemporaryDir appHome;
    const QStringList arguments{appHome.path(), drive, address.toString()};
    QProcess app;
    app.setStandardErrorFile(appHome.filePath(QStringLiteral("app.log")), QIODevice::Append);
    kills = 0;
    // Step 62 writes page_6.json, deleted in the cloud at step 58 and never written again: its
    // notice lost, only the next start's look at the cloud can send it.
    app.start(QStringLiteral(QUILL_SYNC_CHILD), arguments + QStringList{QStringLiteral("62")});
    QVERIFY(app.waitForStarted(10000));
    QVERIFY(QTest::qWaitFor([&] { return app.state() == QProcess::NotRunning; }, 30000));
    QCOMPARE(app.exitStatus(), QProcess::CrashExit);
    // The 28 steps left take at least 700 ms of the script's timer: this kill comes mid-script.
    runAndKill(app, arguments, proxy, 500);
    runAndKill(app, arguments, proxy, 1700);
    QVERIFY(proxy.faultsInjected() > 0);
    QVERIFY2(kills > 0, "the app was never killed in the middle of its work");

    // The last run: faults for a while, then none, until the app is done.
    app.start(QStringLiteral(QUILL_SYNC_CHILD), arguments);
    QVERIFY(app.waitForStarted(10000));
    QTest::qWait(1000);
    proxy.setFaults({});
    // The servers live in this process: the wait must keep its event loop running.
    if (!QTest::qWaitFor([&] { return app.state() == QProcess::NotRunning; }, 120000)) {
      app.kill();
      app.waitForFinished(10000);
      QFile log(appHome.filePath(QStringLiteral("app.log")));
      log.open(QIODevice::ReadOnly);
      QFAIL(qPrintable(QStringLiteral("the queue never emptied; the app's log ends:\n") +
                       QString::fromUtf8(log.readAll().right(6000))));
    }
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);

    const QString notes = appHome.path() + QStringLiteral("/Library/Notes");
    const Files local = filesBelow(notes + QLatin1Char('/') + NotebookScript::book);
    QCOMPARE(local, expectedNotebook());
    const Files cloud =
        skyDrive ? skyDrive->filesBelow(QStringLiteral("Notes/") + NotebookScript::book)
                 : filesBelow(webDav->folder() + QStringLiteral("/Notes/") + NotebookScript::book);
    QCOMPARE(cloud.keys(), local.keys());
    QVERIFY(cloud == local);
    const QVariantMap queue = PropertyList::read(notes + QStringLiteral("/SyncInfo.plist")).toMap();
    QCOMPARE(queue.value(NotebookScript::book).toList(), QVariantList());
  }
};

QUILL_TEST(NeverLoseANoteTest)
#include "NeverLoseANoteTest.moc"
