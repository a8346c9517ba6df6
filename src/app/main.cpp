/*
 * Starts Quill in one of several modes chosen from the command line. "export" runs headless with
 * no home lock; unparsable options exit with 2 and help prints and exits with 0. A push payload is
 * handed to the running instance; otherwise the home folder is prepared and locked, and a start on
 * a home already in use is handed to the instance that holds it. Only a start that takes the lock
 * builds the window through the delegate, with an optional screenshot or self-driving run, and
 * enters the event loop.
 */
#include "AppDelegate.h"
#include "SelfDrive.h"
#include "shell/AppVersion.h"
#include "shell/HomeLock.h"
#include "shell/LaunchOptions.h"
#include "shell/PushChannel.h"
#include "shell/QNWindow.h"
#include "shell/ShellFolders.h"
#include "shell/TerminationSignals.h"

#include "common/FolderPaths.h"
#include "editor/NotePageController.h"
#include "pdf/ExportCommand.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>
#include <QTimer>
#include <cstdio>

namespace {
// Arguments are decoded with the local 8-bit encoding, as the system passes them.
QStringList argumentList(int argc, char **argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i)
    arguments.append(QString::fromLocal8Bit(argv[i]));
  return arguments;
}

// Needs only a core application, for the channel's event loop; exits with 0 once the payload is
// delivered, else 1 with the channel's error.
int sendPush(int argc, char **argv, const LaunchOptions &options) {
  QCoreApplication app(argc, argv);
  QString error;
  if (PushChannel::send(PushChannel::serverNameForHome(options.homeFolder), options.pushPayload,
                        &error))
    return 0;
  std::fprintf(stderr, "quill: %s\n", qPrintable(error));
  return 1;
}

// Another Quill runs on this home: this start goes to it instead. A
// screenshot of a home in use would show that one's state, not a start's.
int handOverStart(int argc, char **argv, const LaunchOptions &options, const QString &reason) {
  QCoreApplication app(argc, argv);
  if (!options.screenshotPath.isEmpty()) {
    std::fprintf(stderr, "quill: %s; no screenshot taken\n", qPrintable(reason));
    return 1;
  }
  QString error;
  // Passes every argument but the program's own name and gives the other instance ten seconds to
  // answer.
  if (PushChannel::sendStart(PushChannel::serverNameForHome(options.homeFolder),
                             QCoreApplication::arguments().mid(1), 10000, &error))
    return 0;
  std::fprintf(stderr, "quill: %s, which did not answer: %s\n", qPrintable(reason),
               qPrintable(error));
  return 1;
}

// "quill export ...": no window, no home lock (the notes folder is only read).
int runExport(int argc, char **argv) {
  // A platform set in the environment is kept; otherwise export needs no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  setResourceFolder(findResourceFolder(QGuiApplication::applicationDirPath()));
  QTextStream err(stderr);
  // Drops the program name and the word "export", so the command sees only its own arguments.
  return ExportCommand::run(QGuiApplication::arguments().mid(2), err);
}

// Writes the window once the first screen has been shown, then quits.
void takeScreenshotWhenShown(AppDelegate &delegate, const QString &path) {
  // A fixed window size makes screenshots of the same state come out the same size.
  delegate.window()->resize(QNWindow::pointSize);
  QObject::connect(&delegate, &AppDelegate::firstScreenShown, &delegate, [&delegate, path] {
    const bool written = delegate.window()->snapshot().save(path, "PNG");
    if (!written)
      std::fprintf(stderr, "quill: could not write %s\n", qPrintable(path));
    // Ends the event loop, so main returns 0 when the PNG was written and 1 when not.
    QCoreApplication::exit(written ? 0 : 1);
  });
}
} // namespace

int main(int argc, char **argv) {
  // Checked before option parsing, since export takes arguments of its own.
  if (argc > 1 && qstrcmp(argv[1], "export") == 0)
    return runExport(argc, argv);
  QString error;
  const std::optional<LaunchOptions> options =
      LaunchOptions::parse(argumentList(argc, argv), &error);
  if (!options) {
    std::fprintf(stderr, "quill: %s\n", qPrintable(error));
    return 2;
  }
  if (!options->help.isEmpty()) {
    std::fputs(qPrintable(options->help), stdout);
    return 0;
  }
  if (!options->pushPayload.isEmpty())
    return sendPush(argc, argv, *options);
  // A screenshot needs no display.
  if (!options->screenshotPath.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");

  if (!prepareHomeFolder(options->homeFolder)) {
    std::fprintf(stderr, "quill: cannot use the home folder %s\n", qPrintable(options->homeFolder));
    return 1;
  }
  // Held for the whole run, before anything in the home folder is read.
  HomeLock lock(options->homeFolder);
  QString lockError;
  switch (lock.tryLock(&lockError)) {
  case HomeLock::Outcome::Taken:
    break;
  case HomeLock::Outcome::InUse:
    // The lock error text explains to the user why this start was handed over.
    return handOverStart(argc, argv, *options, lockError);
  case HomeLock::Outcome::Failed:
    std::fprintf(stderr, "quill: %s\n", qPrintable(lockError));
    return 1;
  }

  // The application object comes only after the lock is taken, so a handed-over start never opens
  // a window.
  QApplication app(argc, argv);
  // A logout, shutdown or Ctrl+C quits as closing the window does, saving the open page.
  TerminationSignals terminations;
  QObject::connect(&terminations, &TerminationSignals::received, &app, &QCoreApplication::quit);
  QApplication::setApplicationName(QStringLiteral("Quill"));
  QApplication::setApplicationVersion(bundleVersionText());
  setResourceFolder(findResourceFolder(QApplication::applicationDirPath()));

  NotePageController::registerScreen();
  if (options->selfDriveSeed)
    SelfDrive::reportWrites();
  AppDelegate delegate;
  delegate.didFinishLaunchingWithOptions(*options);
  if (!options->screenshotPath.isEmpty())
    takeScreenshotWhenShown(delegate, options->screenshotPath);
  if (options->selfDriveSeed) {
    // The same fixed size as for screenshots, so the drive's page points fall on the same screen
    // places each run.
    delegate.window()->resize(QNWindow::pointSize);
    new SelfDrive(delegate, *options->selfDriveSeed);
  }
  return app.exec();
}
