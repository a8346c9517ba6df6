/*
 * Drives the application's start and its life afterwards. didFinishLaunchingWithOptions runs the
 * steps in order: notes install, sync attach, page recovery, excerpt sources, analytics and
 * service addresses, the window with its navigation and shelf, the choice of what follows the
 * splash, the reachability hookup, the update check, and push registration. Push messages and
 * hand-overs from a second start arrive through a local PushChannel, and the unread badge is shown
 * in the window title. Alerts requested before the window exists, or from other threads, are
 * queued to the event loop. Window and application state changes are turned into background and
 * terminate notifications.
 */
#include "AppDelegate.h"

#include "shell/AppVersion.h"
#include "shell/DeviceToken.h"
#include "shell/LaunchOptions.h"
#include "shell/NotesInstaller.h"
#include "shell/PushChannel.h"
#include "shell/PushMessage.h"
#include "shell/PushRegistrationClient.h"
#include "shell/QNNavigationController.h"
#include "shell/QNWindow.h"
#include "shell/Reachability.h"
#include "shell/UpdateSchedule.h"
#include "shell/UserDefaults.h"

#include "editor/SkyDriveSignIn.h"
#include "excerpt/ExcerptSources.h"
#include "pdf/PdfImport.h"
#include "shelf/MyNotesViewController.h"
#include "social/SocialSettings.h"
#include "social/TwitterSource.h"
#include "social/WeiboExcerptSource.h"
#include "store/NoteBookManager.h"
#include "store/PageRecovery.h"
#include "store/StoredDictionary.h"
#include "sync/QuillSyncManager.h"

#include "common/ApplicationNotifications.h"
#include "common/DiagnosticLog.h"
#include "common/FolderPaths.h"
#include "common/Localization.h"
#include "common/NotificationCenter.h"
#include "common/QNAlertCenter.h"
#include "common/QNAlertView.h"
#include "common/URLHelpers.h"
#include "common/UsageAnalytics.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {
// The analytics key issued for this application.
const QString analyticsAppKey = QStringLiteral("5d331efb0c81b641bcf55180");

// A non-empty command-line address wins; otherwise the stored string under key is turned into an
// address by LaunchOptions::serviceAddress.
QUrl configuredAddress(const QUrl &fromCommandLine, const UserDefaults &defaults, const char *key) {
  if (!fromCommandLine.isEmpty())
    return fromCommandLine;
  return LaunchOptions::serviceAddress(defaults.stringForKey(QLatin1String(key)));
}
} // namespace

// The channel and the registration client are children of this object and are connected here,
// before launch finishes.
AppDelegate::AppDelegate(QObject *parent)
    : QObject(parent), pushChannel(new PushChannel(this)),
      registration(new PushRegistrationClient(this)) {
  connect(pushChannel, &PushChannel::messageReceived, this,
          &AppDelegate::didReceiveRemoteNotification);
  connect(pushChannel, &PushChannel::startReceived, this, &AppDelegate::didReceiveStart);
  // Posted on the reading thread, possibly before the window is up: shown
  // from the event loop.
  unreadableFiles = NotificationObservation(
      QuillUnreadableFileKeptNotification, nullptr, [this](const Notification &notification) {
        // The path is copied out by value, because the queued lambda runs after this callback
        // returns.
        const QString kept = notification.userInfo.value(kKeptPath).toString();
        QMetaObject::invokeMethod(
            this, [this, kept] { noticeUnreadableFile(kept); }, Qt::QueuedConnection);
      });
  // Each return to the active state clears the badge through applicationDidBecomeActive.
  connect(qApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
              applicationDidBecomeActive();
          });
}

AppDelegate::~AppDelegate() = default;

bool AppDelegate::didFinishLaunchingWithOptions(const LaunchOptions &options) {
  // The defaults come first: the installer, the service addresses and the update check all read
  // them.
  defaults = std::make_unique<UserDefaults>();
  NotesInstaller(*defaults).installForVersion(bundleVersionNumber(bundleVersionText()));
  // Made before any page is saved (recovered pages too), so that every file-change notice of
  // the run is mirrored; stays null while "Sync" is off. A SkyDrive drive not signed in asks
  // for its sign-in as a sync starts.
  SkyDriveSignIn::attach(QuillSyncManager::sharedQuillSyncManager(), SyncDefaults::read());
  // Runs before the window exists, which is why recoverPages queues its alert.
  recoverPages();
  addExcerptSource(twitterSource());
  if (SocialSettings::fromDefaults().weiboReader)
    addExcerptSource(weiboExcerptSource());

  UsageAnalytics &analytics = UsageAnalytics::shared();
  analytics.setLogFile(libraryPathWithName(QStringLiteral("Caches/analytics.jsonl")));
  analytics.startWithAppKey(analyticsAppKey, 0, QString());
  analytics.setUpdateCheckAddress(
      configuredAddress(options.updateCheckAddress, *defaults, "updateCheckAddress"));
  registration->setServiceAddress(
      configuredAddress(options.pushServiceAddress, *defaults, "pushServiceAddress"));

  mainWindow = std::make_unique<QNWindow>();
  root = new MyNotesViewController;
  navigation = new QNNavigationController(root);
  mainWindow->setRootViewController(navigation);
  // A PDF import yields 0 on success (the first notebook) or -1. Otherwise the 1-based
  // openNotebook becomes an index: 3 gives 2, and 0 or less gives a negative index, which opens
  // nothing.
  const int openIndex =
      options.importPdfPath.isEmpty() ? options.openNotebook - 1 : importPdf(options.importPdfPath);
  // With an index, the notebook opens once the splash ends. Without one, the splash end re-emits
  // as firstScreenShown directly.
  if (openIndex >= 0) {
    connect(root, &MyNotesViewController::splashFinished, this,
            [this, openIndex] { openNotebookAtStart(openIndex); });
  } else {
    connect(root, &MyNotesViewController::splashFinished, this, &AppDelegate::firstScreenShown);
  }
  // The appear calls bracket the window becoming visible, so the navigation sees the will-appear
  // before the window shows and the did-appear after it.
  navigation->viewWillAppear(false);
  mainWindow->makeKeyAndVisible();
  navigation->viewDidAppear(false);
  // Needs mainWindow, because it installs an event filter on the window.
  watchApplicationState();
  // A start that only writes a picture of the first screen shows it settled;
  // one that drives itself gets to work at once.
  if (options.screenshotPath.isEmpty() && !options.selfDriveSeed)
    root->beginSplash();
  else
    root->skipSplash();

  launchReachabilityDetect();

  // Seconds since the epoch, compared with the stored float that updateInfo writes.
  const double now = double(QDateTime::currentSecsSinceEpoch());
  if (isUpdateCheckDue(defaults->floatForKey(QStringLiteral("lastUpdateDate")), now)) {
    analytics.checkUpdate(bundleVersionText(),
                          [self = QPointer<AppDelegate>(this)](const QVariantMap &info) {
                            if (self)
                              self->updateInfo(info);
                          });
  }

  setApplicationIconBadgeNumber(0);
  registerForRemoteNotifications();
  return true;
}

QNAlertView *AppDelegate::alertView() const {
  return messageAlert;
}

// Only connects here. The queued, single-shot connection makes the monitor once, on the event-loop
// pass after the first firstScreenShown.
void AppDelegate::launchReachabilityDetect() {
  // The system's network backend takes a while to load (D-Bus); not before the first screen.
  connect(
      this, &AppDelegate::firstScreenShown, this,
      [this] { reachabilityMonitor = std::make_unique<Reachability>(); },
      Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

// Acts only when "update" is true and "path" is an http or https address. Only then is
// lastUpdateDate stored, so a refused page leaves the check due again. "%@" in the message is
// replaced by the version.
void AppDelegate::updateInfo(const QVariantMap &info) {
  if (!info.value(QStringLiteral("update")).toBool())
    return;
  const QUrl page(info.value(QStringLiteral("path")).toString());
  if (!isWebAddress(page)) {
    QUILL_LOG_ERROR("update check: download page refused", "url", 0,
                    "not an http or https address: " + page.toString());
    return;
  }
  defaults->setFloat(QStringLiteral("lastUpdateDate"), float(QDateTime::currentSecsSinceEpoch()));
  defaults->synchronize();
  const QString message =
      localizedString(QStringLiteral("New Version Comfirm"))
          .replace(QStringLiteral("%@"), info.value(QStringLiteral("version")).toString());
  // The answer may come from anywhere; the alert is always made on this thread.
  QMetaObject::invokeMethod(
      this, [title = localizedString(QStringLiteral("New Version Detected")), message, page] {
        QNAlertView::alertWithTitle(title, message, QNAlertTypeConfirm,
                                    [page] { QDesktopServices::openUrl(page); });
      });
}

// The system's push service is replaced by the local channel: registering
// means listening on it, and the token is this installation's own.
void AppDelegate::registerForRemoteNotifications() {
  // The server name and the token both derive from the home folder, so each home listens on its
  // own name. A failure is only logged.
  QString error;
  if (pushChannel->listen(PushChannel::serverNameForHome(homeFolder()), &error))
    didRegisterForRemoteNotificationsWithDeviceToken(deviceTokenForHome(homeFolder()));
  else
    didFailToRegisterForRemoteNotificationsWithError(error);
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &token) {
  registerPushToken(deviceTokenDescription(token));
}

void AppDelegate::registerPushToken(const QString &text) {
  registration->registerPushToken(text);
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(const QString &error) {
  QUILL_LOG_ERROR("push registration", "push channel", 0, error);
}

void AppDelegate::didReceiveRemoteNotification(const QVariantMap &payload) {
  const PushMessage message = PushMessage::fromPayload(payload);
  UsageAnalytics::shared().event(QStringLiteral("pushOpen"),
                                 {{QStringLiteral("message"), message.text}});
  // Subtracts the message's count; setApplicationIconBadgeNumber clamps at 0. For example, a badge
  // of 3 with a message badge of 1 gives 2, and a message badge of 5 gives 0.
  setApplicationIconBadgeNumber(badge - message.badge);
  // Dismisses any earlier message alert before showing the new one, so at most one is held in
  // messageAlert.
  if (messageAlert)
    QNAlertCenter::sharedQNAlertCenter().dismissAlert(messageAlert, false);
  messageAlert = new QNAlertView(QString(), message.text, QNAlertTypeMessage);
  messageAlert->show();
}

void AppDelegate::didReceiveStart(const QStringList &arguments) {
  qInfo("start: handed over by another start on this home (%s); raising the window",
        qPrintable(arguments.join(QLatin1Char(' '))));
  // A hand-over that arrives before launch has made the window is only logged.
  if (!mainWindow)
    return;
  if (mainWindow->isMinimized())
    mainWindow->showNormal();
  mainWindow->raise();
  mainWindow->activateWindow();
}

void AppDelegate::recoverPages() {
  const qsizetype recovered = PageRecovery::recoverAll().size();
  // Nothing was recovered, so no alert. Otherwise "%d" in the text becomes the count.
  if (recovered == 0)
    return;
  QMetaObject::invokeMethod(
      this,
      [recovered] {
        QNAlertView::alertWithTitle(QString(),
                                    localizedString(QStringLiteral("PAGES RECOVERED"))
                                        .replace(QStringLiteral("%d"), QString::number(recovered)),
                                    QNAlertTypeMessage);
      },
      Qt::QueuedConnection);
}

void AppDelegate::noticeUnreadableFile(const QString &keptPath) {
  // Without a copy nothing was rebuilt over the file; the log line tells why.
  if (unreadableFileNoticed || keptPath.isEmpty())
    return;
  unreadableFileNoticed = true;
  QNAlertView::alertWithTitle(QString(),
                              localizedString(QStringLiteral("UNREADABLE FILE KEPT"))
                                  .replace(QStringLiteral("%@"), keptPath),
                              QNAlertTypeMessage);
}

void AppDelegate::applicationDidBecomeActive() {
  setApplicationIconBadgeNumber(0);
}

void AppDelegate::setApplicationIconBadgeNumber(int number) {
  // Negative counts clamp to 0. Before the window exists only the number is kept; the title shows
  // "Quill (n)" when n is positive.
  badge = std::max(0, number);
  if (mainWindow)
    mainWindow->setWindowTitle(badge > 0 ? QStringLiteral("Quill (%1)").arg(badge)
                                         : QStringLiteral("Quill"));
}

void AppDelegate::watchApplicationState() {
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState state) {
    // Hidden and suspended both count as entering the background.
    if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended)
      NotificationCenter::defaultCenter().postNotification(
          kApplicationDidEnterBackgroundNotification);
  });
  connect(qApp, &QCoreApplication::aboutToQuit, this, [] {
    NotificationCenter::defaultCenter().postNotification(kApplicationWillTerminateNotification);
  });
  mainWindow->installEventFilter(this);
}

bool AppDelegate::eventFilter(QObject *watched, QEvent *event) {
  // A minimised window is the desktop's way of leaving the app.
  if (event->type() == QEvent::WindowStateChange && watched == mainWindow.get() &&
      mainWindow->isMinimized())
    NotificationCenter::defaultCenter().postNotification(
        kApplicationDidEnterBackgroundNotification);
  // Never consumes the event; it only observes minimising.
  return QObject::eventFilter(watched, event);
}

int AppDelegate::importPdf(const QString &path) {
  QString error;
  // Success returns 0 so the caller opens the first notebook. A failure goes to stderr at once,
  // and its alert waits for the event loop.
  if (PdfImport::importFile(path, &error))
    return 0;
  std::fprintf(stderr, "quill: %s: %s\n", qPrintable(path), qPrintable(error));
  QMetaObject::invokeMethod(
      this,
      [error] {
        QNAlertView::alertWithTitle(localizedString(QStringLiteral("Import PDF")), error,
                                    QNAlertTypeConfirm, {});
      },
      Qt::QueuedConnection);
  return -1;
}

void AppDelegate::openNotebookAtStart(int index) {
  // Out of range: logs the 1-based number and still emits firstScreenShown, so work waiting for
  // the first screen, such as reachability, still starts.
  if (index >= NoteBookManager::sharedNoteBookManager().count()) {
    QUILL_LOG_ERROR("start: no such notebook on the shelf", "notebook", index + 1, QString());
    Q_EMIT firstScreenShown();
    return;
  }
  // Single-shot: the first screen change after selecting the book counts as the first screen
  // shown.
  connect(navigation, &QNNavigationController::screenChanged, this, &AppDelegate::firstScreenShown,
          Qt::SingleShotConnection);
  root->shelfViewDidSelectBook(root->bookShelf(), index);
  // Opened at start, the notebook is simply there: no push from the shelf to watch.
  navigation->finishTransition();
}
