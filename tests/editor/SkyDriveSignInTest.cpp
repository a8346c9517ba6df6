#include "FakeHttpServer.h"
#include "FakeSkyDrive.h"
#include "FirstSignInPage.h"
#include "QuillTest.h"
#include "SyncSettingsScreen.h"

#include "common/CredentialFile.h"
#include "common/Localization.h"
#include "common/QNAlertCenter.h"
#include "common/QNAlertView.h"
#include "common/QNButton.h"
#include "common/SceneWidgetOverlay.h"
#include "editor/SkyDriveSignIn.h"
#include "social/SignInPanel.h"
#include "sync/CloudDriveClient.h"
#include "sync/SyncDefaults.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {
// The editor over a home whose Quill.ini names the fake drive and its sign-in, with the run's
// sync manager and the sign-in the app gives it.
struct Screen : SyncSettingsScreen {
  explicit Screen(const FakeSkyDrive &drive)
      : SyncSettingsScreen(
            {{QStringLiteral("Sync"), true},
             {QStringLiteral("SyncDrive"), QStringLiteral("SkyDrive")},
             {QStringLiteral("SyncAddress"), drive.address().toString()},
             {QStringLiteral("SyncAuthorizeAddress"), drive.authorizeAddress().toString()},
             {QStringLiteral("SyncTokenAddress"), drive.tokenAddress().toString()},
             {QStringLiteral("SyncClientId"), QStringLiteral("0123456789abcdef")}}) {}

  // The question on screen once it has popped in, or null.
  QNAlertView *question() {
    clock.advance(600);
    for (QNAlertView *alert : QNAlertCenter::sharedQNAlertCenter().alerts())
      if (alert->type() == QNAlertTypeConfirm)
        return alert;
    return nullptr;
  }
  int questions() const {
    const QList<QNAlertView *> alerts = QNAlertCenter::sharedQNAlertCenter().alerts();
    return int(std::count_if(alerts.cbegin(), alerts.cend(), [](const QNAlertView *alert) {
      return alert->type() == QNAlertTypeConfirm;
    }));
  }
  // The sign-in panel once its page has loaded and popped in, or null.
  SignInPanel *signInPage(const FakeSkyDrive &drive) {
    if (!QTest::qWaitFor([&] { return shown<SignInPanel>() != nullptr; }, 10000))
      return nullptr;
    SignInPanel *panel = shown<SignInPanel>();
    clock.advance(600);
    const auto served = [&] {
      return std::any_of(drive.log().cbegin(), drive.log().cend(), [](const QString &line) {
        return line.startsWith(QLatin1String("GET /oauth20_authorize.srf?"));
      });
    };
    if (!QTest::qWaitFor([&] { return served() && !panel->isLoading(); }, 10000) ||
        !QTest::qWaitFor([&] { return panel->overlay()->isLive(); }, 10000))
      return nullptr;
    return panel;
  }
  // The sign-in panel has faded out and gone (the clock runs on while waiting).
  bool signInGone() {
    return QTest::qWaitFor([&] {
      clock.advance(50);
      return shown<SignInPanel>() == nullptr;
    });
  }
};
} // namespace

// The SkyDrive sign-in a sync asks for, through the editor's scene, against a fake drive and
// its sign-in on 127.0.0.1; the user's clicks in the page are played by the test.
class SkyDriveSignInTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { QVERIFY(showFirstSignInPage()); }
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  // Each sync start without a sign-in asks once; a closed page, a refusal and an answer
  // without a code keep nothing and ask again; the code is exchanged for a token that is
  // kept and used, and the notebook reaches the drive.
  void signInAsAPersonDoes() {
    FakeSkyDrive drive;
    Screen e(drive);
    QVERIFY(e.putPageFile("a page"));

    // What the app does at start: the manager, then its sign-in.
    QuillTest::expectLogLine("no keychain, credentials kept in a file");
    QuillSyncManager *sync = QuillSyncManager::sharedQuillSyncManager();
    QVERIFY(sync);
    QVERIFY(SkyDriveSignIn::attach(sync, SyncDefaults::read()));
    CloudDriveClient *client = sync->cloudClient();
    // No question while the keychain is being read.
    QVERIFY(client->isSigningIn());
    sync->startSync();
    QCOMPARE(e.questions(), 0);
    QTRY_VERIFY(!client->isSigningIn());
    QVERIFY(!client->isSignedIn());

    // Sync starts ask once at a time; CANCEL, and the next start asks again.
    sync->addBook(e.book->identifier());
    sync->startSync();
    QNAlertView *question = e.question();
    QVERIFY(question);
    QCOMPARE(e.questions(), 1);
    QCOMPARE(question->title(), localizedString(QStringLiteral("TIP")));
    QCOMPARE(question->tip(), QStringLiteral("要使用同步功能请先登陆SkyDrive"));
    QuillTest::keepSnapshot(e.render(), QStringLiteral("sync-skydrive-question"));
    e.tap(question->cancelBtn());
    e.clock.advance(400);
    QCOMPARE(e.questions(), 0);
    sync->startSync();
    QVERIFY(e.question());

    // The page closed, refused and answered without a code: a failed sign-in each time.
    for (const QString &way :
         {QStringLiteral("close"), QStringLiteral("deny"), QStringLiteral("nocode")}) {
      question = e.question();
      QVERIFY2(question, qPrintable(way));
      e.tap(question->confirmBtn());
      QVERIFY(client->isSigningIn());
      SignInPanel *panel = e.signInPage(drive);
      QVERIFY2(panel, qPrintable(way));
      const QUrlQuery asked(panel->webView()->url());
      QCOMPARE(asked.queryItemValue(QStringLiteral("client_id")),
               QStringLiteral("0123456789abcdef"));
      QCOMPARE(asked.queryItemValue(QStringLiteral("scope"), QUrl::FullyDecoded),
               QStringLiteral("wl.signin wl.basic wl.skydrive wl.offline_access "
                              "wl.skydrive_update"));
      // While the page is up a sync start asks nothing.
      sync->startSync();
      QCOMPARE(e.questions(), 0);
      if (way == QLatin1String("close")) {
        QuillTest::keepSnapshot(e.view.grab().toImage(), QStringLiteral("sync-skydrive-sign-in"));
        e.tap(panel->closeButton());
      } else {
        QuillTest::expectLogLine("sign-in answer refused");
        panel->webView()->page()->runJavaScript(
            QStringLiteral("document.getElementById('%1').click()").arg(way));
      }
      QVERIFY2(e.signInGone(), qPrintable(way));
      QVERIFY(noticeShown(QStringLiteral("Login Failed")));
      QVERIFY(!client->isSigningIn());
      QVERIFY(!client->isSignedIn());
      QVERIFY(drive.issuedToken().isEmpty());
      QVERIFY(!QFile::exists(CredentialFile::path()) ||
              !fileBytes(CredentialFile::path()).contains("t0ken"));
      e.clock.advance(1500);
      sync->startSync();
    }

    // Allowed: the code becomes a token, kept in the keychain only, and the notebook syncs.
    question = e.question();
    QVERIFY(question);
    e.tap(question->confirmBtn());
    SignInPanel *panel = e.signInPage(drive);
    QVERIFY(panel);
    QuillTest::expectLogLine("no keychain, credentials kept in a file");
    panel->webView()->page()->runJavaScript(
        QStringLiteral("document.getElementById('allow').click()"));
    QVERIFY(e.signInGone());
    QTRY_VERIFY(client->isSignedIn());
    QVERIFY(!client->isSigningIn());
    QVERIFY(!drive.issuedToken().isEmpty());
    QVERIFY(drive.log().contains(QStringLiteral("POST /oauth20_token.srf")));
    QVERIFY(fileBytes(CredentialFile::path()).contains(drive.issuedToken().toUtf8()));
    QVERIFY(!fileBytes(UserDefaults::standardPath()).contains(drive.issuedToken().toUtf8()));
    QTRY_COMPARE_WITH_TIMEOUT(drive.filesBelow(QStringLiteral("Notes/") + e.book->identifier())
                                  .value(QStringLiteral("page.json")),
                              QByteArray("a page"), 30000);
    QCOMPARE(e.questions(), 0);
  }
};

QUILL_TEST(SkyDriveSignInTest)
#include "SkyDriveSignInTest.moc"
