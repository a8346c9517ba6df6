#include "EditorScreen.h"
#include "FakeHttpServer.h"
#include "ManualAnimationDriver.h"
#include "QuillTest.h"
#include "SignatureCheck.h"

#include "common/CredentialFile.h"
#include "common/FolderPaths.h"
#include "common/Localization.h"
#include "common/QNAlertCenter.h"
#include "common/QNAlertView.h"
#include "common/QNButton.h"
#include "common/QNSwitch.h"
#include "common/ViewHelpers.h"
#include "editor/EditMenuBar.h"
#include "editor/NotePageController.h"
#include "editor/NotePageView.h"
#include "editor/PhotoWidget.h"
#include "social/FBShareViewController.h"
#include "social/ShareController.h"
#include "social/ShareText.h"
#include "social/SocialSettings.h"
#include "social/TwitterShareViewController.h"

#include <QDesktopServices>
#include <QDir>
#include <QGraphicsTextItem>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

namespace {
const QString kConsumerSecret = QStringLiteral("Qu1llN0teTw1tterC0nsumerS3cretF0rSh4r1ng5");

quint16 freePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost);
  return probe.serverPort();
}

struct OwnHome {
  QTemporaryDir home;
  ManualAnimationDriver clock;
};

// The editor in the app's scene with the social services on a fake server:
// its hosts and callback addresses are in the home's defaults.
struct Screen : OwnHome, EditorScreen {
  explicit Screen(const QUrl &service) : EditorScreen(home.path()), callbackPort(freePort()) {
    QDir().mkpath(libraryPathWithName(QStringLiteral("Preferences")));
    QSettings defaults(libraryPathWithName(QStringLiteral("Preferences/Quill.ini")),
                       QSettings::IniFormat);
    const QString callback = QStringLiteral("http://127.0.0.1:%1").arg(callbackPort);
    defaults.setValue(QStringLiteral("twitterAPIHost"), service.toString());
    defaults.setValue(QStringLiteral("twitterUploadHost"), service.toString());
    defaults.setValue(QStringLiteral("twitterCallbackURL"),
                      callback + QStringLiteral("/en/callback"));
    defaults.setValue(QStringLiteral("facebookAPIHost"), service.toString());
    defaults.setValue(QStringLiteral("facebookRedirectURL"),
                      callback + QStringLiteral("/fb/success"));
  }

  // Opens the share menu from the share button and chooses row.
  void chooseFromMenu(int row) {
    tap(editor->item(NotePageController::kShareTag));
    clock.advance(500);
    ShareController *menu = shown<ShareController>();
    QVERIFY(menu);
    QCOMPARE(menu->sources().size(), 8);
    input.click(menu->mapToScene(menu->rowRect(row).center()));
    clock.advance(600);
  }
  TwitterShareViewController *tweetFromMenu(int row) {
    chooseFromMenu(row);
    return shown<TwitterShareViewController>();
  }
  FBShareViewController *postFromMenu(int row) {
    chooseFromMenu(row);
    return shown<FBShareViewController>();
  }

  // The browser coming back to the callback address, naming host.
  void browse(const QString &target, const QByteArray &host = {}) {
    QTcpSocket browser;
    browser.connectToHost(QHostAddress::LocalHost, callbackPort);
    QVERIFY(browser.waitForConnected(3000));
    const QByteArray named =
        host.isEmpty() ? "127.0.0.1:" + QByteArray::number(callbackPort) : host;
    browser.write("GET " + target.toLatin1() + " HTTP/1.1\r\nHost: " + named + "\r\n\r\n");
    QVERIFY(QTest::qWaitFor([&] { return browser.state() == QAbstractSocket::UnconnectedState; }));
  }

  quint16 callbackPort;
};

// The notice or alert on screen whose title or text is the localised key.
bool alertSays(const QString &key) {
  const QString text = localizedString(key);
  for (QNAlertView *alert : QNAlertCenter::sharedQNAlertCenter().alerts())
    if (alert->tip() == text || alert->title() == text)
      return true;
  return false;
}
} // namespace

// Sharing from the editor's share button as a person does it, against fake
// services on 127.0.0.1; the browser is played by the test.
class ShareFlowTest : public QObject {
  Q_OBJECT
  QList<QUrl> opened;

public Q_SLOTS:
  void openUrl(const QUrl &url) { opened.append(url); }

private Q_SLOTS:
  void init() {
    QuillTest::failOnUnexpectedWarnings();
    opened.clear();
    for (const char *scheme : {"http", "https", "file", "mailto"})
      QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "openUrl");
  }
  void cleanup() {
    for (const char *scheme : {"http", "https", "file", "mailto"})
      QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
  }

  // The menu's six entries; a page tweet carries the page's picture, counts down from
  // 140, shows -1 in red at 141 and refuses to send it.
  void tweetTooLong() {
    FakeHttpServer service("{}");
    Screen screen(service.address());
    auto *composer = screen.tweetFromMenu(3);
    QVERIFY(composer);
    QCOMPARE(screen.shown<ShareController>(), nullptr);
    QVERIFY(composer->contentText().endsWith(QStringLiteral(" @QuillNote ")));
    QVERIFY(!composer->shareImage().isNull());
    composer->setContentText(QString(140, QLatin1Char('a')));
    QCOMPARE(composer->remainingCount(), 0);
    composer->textView()->setFocus();
    QTextCursor end = composer->textView()->textCursor();
    end.movePosition(QTextCursor::End);
    composer->textView()->setTextCursor(end);
    QTest::keyClick(screen.view.viewport(), Qt::Key_B);
    QCOMPARE(composer->remainingCount(), -1);
    const QImage panel = imageFromView(composer);
    QuillTest::keepSnapshot(screen.render(), QStringLiteral("tweet-composer"));
    int red = 0;
    for (int x = 2 * 27; x < 2 * 60; ++x)
      for (int y = 2 * 280; y < 2 * 300; ++y)
        red += panel.pixelColor(x, y).red() > 200 && panel.pixelColor(x, y).green() < 80;
    QVERIFY(red > 10);
    screen.tap(composer->okButton());
    QVERIFY(alertSays(QStringLiteral("Message Too Long")));
    QVERIFY(service.requests().isEmpty());
  }

  // Signed out: the request token, the authorisation page in the browser, a stray redirect
  // refused, the callback, the access token, then the status with the page as JPEG
  // "media[]"; the login is kept for the next share.
  void tweetSignsInFirst() {
    FakeHttpServer service(R"({"text":"posted"})");
    service.answerPath("/oauth/request_token", "oauth_token=rt&oauth_token_secret=rts");
    service.answerPath("/oauth/access_token", "oauth_token=at&oauth_token_secret=ats");
    Screen screen(service.address());
    auto *composer = screen.tweetFromMenu(3);
    QVERIFY(composer);
    QPointer<TwitterShareViewController> alive(composer);
    QuillTest::expectLogLine("no keychain, credentials kept in a file");
    screen.tap(composer->okButton());
    QVERIFY(QTest::qWaitFor([&] { return !opened.isEmpty(); }));
    QCOMPARE(opened.first().path(), QStringLiteral("/oauth/authorize"));
    QCOMPARE(opened.first().query(), QStringLiteral("oauth_token=rt"));
    QVERIFY(alertSays(QStringLiteral("Signing In")));

    QuillTest::expectLogLine("sign-in redirect refused");
    screen.browse(QStringLiteral("/en/callback?oauth_token=rt"), "evil.example:80");
    QVERIFY(alertSays(QStringLiteral("Signing In")));
    screen.browse(QStringLiteral("/en/callback?oauth_token=rt"));
    QVERIFY(service.waitForRequests(3, 10000));
    QVERIFY(QTest::qWaitFor([&] { return alertSays(QStringLiteral("Send Succeed")); }, 10000));

    const FakeHttpServer::Request status = service.requests().value(2);
    QCOMPARE(status.target, QByteArray("/1/statuses/update_with_media.json"));
    QVERIFY(status.body.contains("name=\"media[]\"\r\nContent-Type: application/octet-stream"
                                 "\r\n\r\n\xff\xd8"));
    QVERIFY(SignatureCheck::signedCorrectly(status, service.address(), kConsumerSecret,
                                            QStringLiteral("ats")));
    screen.clock.advance(1500);
    QVERIFY(QTest::qWaitFor([&] { return !alive; }));

    // The next tweet goes out at once with the stored login.
    auto *next = screen.tweetFromMenu(2);
    QVERIFY(next);
    QuillTest::expectLogLine("no keychain, credentials kept in a file");
    screen.tap(next->okButton());
    QVERIFY(service.waitForRequests(4, 10000));
    QCOMPARE(service.requests().value(3).target, QByteArray("/1/statuses/update.json"));
    QVERIFY(QTest::qWaitFor([&] { return alertSays(QStringLiteral("Send Succeed")); }));
    screen.clock.advance(1500);
    QVERIFY(QTest::qWaitFor([&] { return screen.shown<TwitterShareViewController>() == nullptr; }));

    // Signing out from the menu removes the stored login.
    screen.tap(screen.editor->item(NotePageController::kShareTag));
    screen.clock.advance(500);
    ShareController *menu = screen.shown<ShareController>();
    QVERIFY(menu);
    QuillTest::expectLogLine("no keychain, credentials kept in a file");
    screen.input.click(menu->mapToScene(menu->rowRect(6).center()));
    QVERIFY(QTest::qWaitFor([&] { return alertSays(QStringLiteral("Signed Out")); }));
    QFile stored(CredentialFile::path());
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QVERIFY(!stored.readAll().contains("ats"));
  }

  // Answers that are no sent status leave the composer open with the reason.
  void tweetAnswers_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("notice");
    QTest::newRow("error") << QByteArray(R"({"error":"Status is over 140 characters."})") << 403
                           << "Status is over 140 characters.";
    QTest::newRow("garbage") << QByteArray("<html>") << 200 << "Send Failed";
    QTest::newRow("500") << QByteArray(R"({"text":"x"})") << 500 << "Send Failed";
  }
  void tweetAnswers() {
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, notice);
    FakeHttpServer service(body, status);
    Screen screen(service.address());
    const SocialSettings settings = SocialSettings::fromDefaults();
    QVERIFY(CredentialFile::setEntry(
        QStringLiteral("Twitter_%1_ServiceName").arg(settings.twitterConsumerKey),
        QStringLiteral("OAuth"),
        {{QStringLiteral("OAuthAccessToken"), QStringLiteral("at")},
         {QStringLiteral("OAuthAccessSecret"), QStringLiteral("ats")}}));
    auto *composer = screen.tweetFromMenu(2);
    QVERIFY(composer);
    QuillTest::expectLogLine("no keychain, credentials kept in a file");
    screen.tap(composer->okButton());
    QVERIFY(QTest::qWaitFor([&] { return alertSays(notice); }, 10000));
    QCOMPARE(service.requests().size(), 1);
    QCOMPARE(screen.shown<TwitterShareViewController>(), composer);
  }

  // A token service that fails, or a sign-in the user stops, ends in "Login Failed" with
  // the composer still open and nothing stored.
  void failedSignIns() {
    FakeHttpServer service("<html>busy</html>", 500);
    Screen screen(service.address());
    auto *composer = screen.tweetFromMenu(2);
    QVERIFY(composer);
    QuillTest::expectLogLine("no keychain, credentials kept in a file");
    QuillTest::expectLogLine("token request failed");
    screen.tap(composer->okButton());
    QVERIFY(QTest::qWaitFor([&] { return alertSays(QStringLiteral("Request Token Failed")); }));
    QVERIFY(alertSays(QStringLiteral("Login Failed")));
    QVERIFY(opened.isEmpty());
    QCOMPARE(screen.shown<TwitterShareViewController>(), composer);
    screen.clock.advance(1500);
    screen.tap(composer->cancelButton());
    screen.clock.advance(400);
    QVERIFY(QTest::qWaitFor([&] { return screen.shown<TwitterShareViewController>() == nullptr; }));

    auto *facebook = screen.postFromMenu(4);
    QVERIFY(facebook);
    QuillTest::expectLogLine("no keychain, credentials kept in a file");
    screen.tap(facebook->okButton());
    QVERIFY(QTest::qWaitFor([&] { return alertSays(QStringLiteral("Signing In")); }));
    QCOMPARE(opened.value(0).path(), QStringLiteral("/dialog/oauth"));
    screen.clock.advance(600);
    for (QNAlertView *alert : QNAlertCenter::sharedQNAlertCenter().alerts())
      if (alert->confirmBtn())
        screen.tap(alert->confirmBtn());
    QVERIFY(QTest::qWaitFor([&] { return alertSays(QStringLiteral("Login Failed")); }));
    QCOMPARE(screen.shown<FBShareViewController>(), facebook);
    QVERIFY(!QFile::exists(CredentialFile::path()));
  }

  // Facebook: the login dialog in the browser, the token back in the redirect, then the
  // page as PNG to "photos.upload" with the token.
  void facebookPageShare() {
    FakeHttpServer service(R"({"pid":"1"})");
    Screen screen(service.address());
    auto *composer = screen.postFromMenu(5);
    QVERIFY(composer);
    QuillTest::expectLogLine("no keychain, credentials kept in a file");
    screen.tap(composer->okButton());
    QVERIFY(QTest::qWaitFor([&] { return !opened.isEmpty(); }));
    screen.browse(QStringLiteral("/fb/success?access_token=tok&expires_in=3600"));
    QVERIFY(service.waitForRequests(1, 10000));
    QVERIFY(QTest::qWaitFor([&] { return alertSays(QStringLiteral("Send Succeed")); }, 10000));
    const FakeHttpServer::Request upload = service.requests().value(0);
    QCOMPARE(upload.target, QByteArray("/method/photos.upload"));
    QVERIFY(upload.body.contains("name=\"access_token\"\r\n\r\ntok\r\n"));
    QVERIFY(upload.body.contains("filename=\"1.png\"\r\nContent-Type: application/octet-stream"
                                 "\r\n\r\n\x89PNG"));
  }

  // A photo's own SHARE opens the Twitter composer with the photo and the short text.
  void photoShare() {
    FakeHttpServer service("{}");
    Screen screen(service.address());
    screen.tap(screen.editor->modeSwitchView());
    QImage picture(200, 150, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    auto *photo = new PhotoWidget(picture);
    photo->setCenter(QPointF(300, 400));
    screen.page()->addWidget(photo);
    screen.input.doubleClick(screen.page()->mapToScene(QPointF(300, 400)));
    EditMenuBar *menu = EditMenuBar::sharedMenu();
    QVERIFY(menu->isMenuVisible());
    screen.input.click(
        menu->itemSceneRect(int(menu->titles().indexOf(QStringLiteral("Share")))).center());
    screen.clock.advance(600);
    auto *composer = screen.shown<TwitterShareViewController>();
    QVERIFY(composer);
    QCOMPARE(composer->shareImage(), picture);
    QCOMPARE(composer->contentText(), ShareText::shortPost() + QStringLiteral(" @QuillNote "));
    menu->hideMenu();
  }

  // The page by mail: a draft with the page as JPEG named "share.jpg" goes to the mail
  // program, and the user hears it is saved there.
  void mailThePage() {
    FakeHttpServer service("{}");
    Screen screen(service.address());
    screen.tap(screen.editor->item(NotePageController::kShareTag));
    screen.clock.advance(500);
    ShareController *menu = screen.shown<ShareController>();
    QVERIFY(menu);
    QuillTest::keepSnapshot(screen.render(), QStringLiteral("share-menu"));
    screen.input.click(menu->mapToScene(menu->rowRect(1).center()));
    QVERIFY(QTest::qWaitFor([&] { return !opened.isEmpty(); }));
    QVERIFY(opened.first().isLocalFile());
    QFile draft(opened.first().toLocalFile());
    QVERIFY(draft.open(QIODevice::ReadOnly));
    const QByteArray mime = draft.readAll();
    QVERIFY(mime.contains("Content-Type: image/jpeg; name=\"share.jpg\""));
    const qsizetype start = mime.indexOf("\r\n\r\n", mime.indexOf("filename=\"share.jpg\"")) + 4;
    const QByteArray jpeg =
        QByteArray::fromBase64(mime.mid(start, mime.indexOf("--", start) - start));
    QVERIFY(jpeg.startsWith("\xff\xd8"));
    QImage picture;
    QVERIFY(picture.loadFromData(jpeg, "JPEG"));
    QVERIFY(picture.width() > 500);
    QVERIFY(alertSays(QStringLiteral("Email Saved")));
  }
};

QUILL_TEST(ShareFlowTest)
#include "ShareFlowTest.moc"
