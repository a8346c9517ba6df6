#include "EditorScreen.h"
#include "FakeHttpServer.h"
#include "FirstSignInPage.h"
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
#include "common/SceneWidgetOverlay.h"
#include "common/ViewHelpers.h"
#include "editor/EditMenuBar.h"
#include "editor/NotePageController.h"
#include "editor/NotePageView.h"
#include "editor/PhotoWidget.h"
#include "social/FBShareViewController.h"
#include "social/ShareController.h"
#include "social/ShareText.h"
#include "social/SignInPanel.h"
#include "social/SocialSettings.h"
#include "social/TwitterShareViewController.h"

#include <QDesktopServices>
#include <QDir>
#include <QGraphicsTextItem>
#include <QPainter>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {
const QString kConsumerSecret = QStringLiteral("Qu1llN0teTw1tterC0nsumerS3cretF0rSh4r1ng5");

struct OwnHome {
  QTemporaryDir home;
  ManualAnimationDriver clock;
};

// The editor in the app's scene with the social services on a fake server;
// the callback addresses keep their built-in values (never loaded).
struct Screen : OwnHome, EditorScreen {
  explicit Screen(const QUrl &service) : EditorScreen(home.path()) {
    QDir().mkpath(libraryPathWithName(QStringLiteral("Preferences")));
    QSettings defaults(libraryPathWithName(QStringLiteral("Preferences/Quill.ini")),
                       QSettings::IniFormat);
    for (const char *key :
         {"twitterAPIHost", "twitterUploadHost", "facebookDialogHost", "facebookAPIHost"})
      defaults.setValue(QLatin1String(key), service.toString());
  }

  // Opens the share menu from the share button and chooses row.
  void chooseFromMenu(int row) {
    tap(editor->item(NotePageController::kShareTag));
    clock.advance(500);
    ShareController *menu = shown<ShareController>();
    QVERIFY(menu);
    QCOMPARE(menu->sources().size(), 10);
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

  // The sign-in panel once its page has loaded and popped in, or null.
  SignInPanel *signInPage() {
    if (!QTest::qWaitFor([&] { return shown<SignInPanel>() != nullptr; }, 10000))
      return nullptr;
    SignInPanel *panel = shown<SignInPanel>();
    clock.advance(600);
    if (!QTest::qWaitFor([&] { return panel->overlay()->isLive(); }, 10000))
      return nullptr;
    return panel;
  }
  // Runs script in the sign-in page, as the user's click would.
  static void click(SignInPanel *panel, const QString &id) {
    panel->webView()->page()->runJavaScript(
        QStringLiteral("document.getElementById('%1').click()").arg(id));
  }
  // The sign-in panel has faded out and gone (the clock runs on while waiting).
  bool signInGone() {
    return QTest::qWaitFor([&] {
      clock.advance(50);
      return shown<SignInPanel>() == nullptr;
    });
  }
};

// The service's authorisation page: each link sends the user to an address.
QByteArray authorizePage(const QMap<QString, QString> &links) {
  QByteArray page = "<!DOCTYPE html><html><head><title>Authorize Quill</title></head><body>"
                    "<h1>Authorize Quill?</h1>";
  for (auto link = links.begin(); link != links.end(); ++link)
    page += "<p><a id=\"" + link.key().toUtf8() + "\" href=\"" + link.value().toUtf8() + "\">" +
            link.key().toUtf8() + "</a></p>";
  return page + "</body></html>";
}

// The request the service received for path, or an empty one.
FakeHttpServer::Request requestFor(const FakeHttpServer &service, const QByteArray &path) {
  for (const FakeHttpServer::Request &request : service.requests())
    if (request.target.split('?').first() == path)
      return request;
  return {};
}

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
  void initTestCase() { QVERIFY(showFirstSignInPage()); }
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

  // With a picture the text box ends above it (100 points high, 220 without); a long text
  // scrolls inside the box to the line being typed and never runs over the picture or the
  // count below.
  void composerTextMakesRoomForThePicture_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<qreal>("height");
    QTest::newRow("page picture") << 3 << 100.0;
    QTest::newRow("no picture") << 2 << 220.0;
  }
  void composerTextMakesRoomForThePicture() {
    QFETCH(int, row);
    QFETCH(qreal, height);
    FakeHttpServer service("{}");
    Screen screen(service.address());
    auto *composer = screen.tweetFromMenu(row);
    QVERIFY(composer);
    QCOMPARE(composer->textViewFrame(), QRectF(30, 53, 334, height));
    QStringList lines;
    for (int i = 0; i < 30; ++i)
      lines.append(QStringLiteral("line %1").arg(i));
    composer->setContentText(lines.join(QLatin1Char('\n')));
    composer->textView()->setFocus();
    QTextCursor end = composer->textView()->textCursor();
    end.movePosition(QTextCursor::End);
    composer->textView()->setTextCursor(end);
    QTest::keyClick(screen.view.viewport(), Qt::Key_Return);
    QTest::keyClicks(screen.view.viewport(), QStringLiteral("WWWWWWWW"));
    QVERIFY(composer->contentText().endsWith(QStringLiteral("\nWWWWWWWW")));

    // Dark text pixels (the panel drawn at twice its size) in a band of the box.
    const QImage panel = imageFromView(composer);
    QuillTest::keepSnapshot(panel, QStringLiteral("composer-long-text-%1").arg(row));
    const auto textIn = [&panel](const QRectF &band) {
      int dark = 0;
      for (int x = int(2 * band.left()); x < int(2 * band.right()); ++x)
        for (int y = int(2 * band.top()); y < int(2 * band.bottom()); ++y)
          dark += qGray(panel.pixel(x, y)) < 110;
      return dark;
    };
    const qreal bottom = 53 + height;
    // The typed line is the box's last one: "WWWWWWWW" at its left, just above its end.
    QVERIFY(textIn(QRectF(34, bottom - 22, 90, 20)) > 40);
    // Nothing of the text below the box, beside the picture or over the count.
    QCOMPARE(textIn(QRectF(130, bottom + 2, 230, 276 - bottom - 4)), 0);
    screen.tap(composer->cancelButton());
    screen.clock.advance(400);
  }

  // Signed out: the request token, the authorisation page in the sign-in panel over the
  // composer, the user's allow sends it to the callback address, which is not loaded; the
  // access token, then the status with the page as JPEG "media[]"; the login is kept for the
  // next share.
  void tweetSignsInFirst() {
    FakeHttpServer service(R"({"text":"posted"})");
    service.answerPath("/oauth/request_token", "oauth_token=rt&oauth_token_secret=rts");
    service.answerPath(
        "/oauth/authorize",
        authorizePage({{QStringLiteral("allow"),
                        QStringLiteral("https://quill-notes.example/en/"
                                       "callback?oauth_token=rt&oauth_verifier=v")}}),
        200, "text/html");
    service.answerPath("/oauth/access_token", "oauth_token=at&oauth_token_secret=ats");
    Screen screen(service.address());
    auto *composer = screen.tweetFromMenu(3);
    QVERIFY(composer);
    QPointer<TwitterShareViewController> alive(composer);
    QuillTest::expectLogLine("no keychain, credentials kept in a file");
    screen.tap(composer->okButton());
    SignInPanel *panel = screen.signInPage();
    QVERIFY(panel);
    QCOMPARE(requestFor(service, "/oauth/authorize").target,
             QByteArray("/oauth/authorize?oauth_token=rt"));
    QCOMPARE(panel->webView()->title(), QStringLiteral("Authorize Quill"));
    QVERIFY(opened.isEmpty());
    // The live page lies over the composer, inside the panel's frame, below its close button.
    const QRect page = panel->overlay()->widget()->geometry();
    const auto onScreen = [&](const QGraphicsItem *item) {
      return screen.view.mapFromScene(item->sceneBoundingRect()).boundingRect();
    };
    QVERIFY(page.contains(onScreen(composer)));
    QVERIFY(onScreen(panel).contains(page.adjusted(-20, -20, 20, 20)));
    QVERIFY(!page.intersects(onScreen(panel->closeButton())));
    // The service's page shows: its heading's dark pixels arrive with a frame or two.
    QImage shownPage;
    QVERIFY(QTest::qWaitFor([&] {
      shownPage = panel->overlay()->widget()->grab().toImage();
      for (int y = 0; y < shownPage.height() / 4; ++y)
        for (int x = 0; x < shownPage.width() / 2; ++x)
          if (qGray(shownPage.pixel(x, y)) < 60)
            return true;
      return false;
    }));
    QImage shot = screen.render();
    QPainter(&shot).drawImage(page.topLeft(), shownPage);
    QuillTest::keepSnapshot(shot, QStringLiteral("sign-in-page"));

    Screen::click(panel, QStringLiteral("allow"));
    QVERIFY(screen.signInGone());
    QVERIFY(QTest::qWaitFor([&] { return alertSays(QStringLiteral("Send Succeed")); }, 10000));
    const FakeHttpServer::Request access = requestFor(service, "/oauth/access_token");
    QVERIFY(SignatureCheck::signedCorrectly(access, service.address(), kConsumerSecret,
                                            QStringLiteral("rts")));
    const FakeHttpServer::Request status =
        requestFor(service, "/1/statuses/update_with_media.json");
    QVERIFY(status.body.contains("name=\"media[]\"\r\nContent-Type: application/octet-stream"
                                 "\r\n\r\n\xff\xd8"));
    QVERIFY(SignatureCheck::signedCorrectly(status, service.address(), kConsumerSecret,
                                            QStringLiteral("ats")));
    screen.clock.advance(1500);
    QVERIFY(QTest::qWaitFor([&] { return !alive; }));

    // The next tweet goes out at once with the stored login.
    const qsizetype before = service.requests().size();
    auto *next = screen.tweetFromMenu(2);
    QVERIFY(next);
    QuillTest::expectLogLine("no keychain, credentials kept in a file");
    screen.tap(next->okButton());
    QVERIFY(service.waitForRequests(int(before) + 1, 10000));
    QCOMPARE(service.requests().value(before).target, QByteArray("/1/statuses/update.json"));
    QVERIFY(QTest::qWaitFor([&] { return alertSays(QStringLiteral("Send Succeed")); }));
    QCOMPARE(screen.shown<SignInPanel>(), nullptr);
    screen.clock.advance(1500);
    QVERIFY(QTest::qWaitFor([&] { return screen.shown<TwitterShareViewController>() == nullptr; }));

    // Signing out from the menu removes the stored login.
    screen.tap(screen.editor->item(NotePageController::kShareTag));
    screen.clock.advance(500);
    ShareController *menu = screen.shown<ShareController>();
    QVERIFY(menu);
    QuillTest::expectLogLine("no keychain, credentials kept in a file");
    screen.input.click(menu->mapToScene(menu->rowRect(8).center())); // "Sign Out Of Twitter"
    QVERIFY(QTest::qWaitFor([&] { return alertSays(QStringLiteral("Signed Out")); }));
    QFile stored(CredentialFile::path());
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QVERIFY(!stored.readAll().contains("ats"));
  }

  // An answer that is not the one expected is not loaded and not taken: "Login Failed", the
  // composer stays and its OK starts a new sign-in.
  void refusedAnswers_data() {
    QTest::addColumn<QString>("answer");
    QTest::newRow("no token") << "https://quill-notes.example/en/callback?denied=rt";
    QTest::newRow("another token") << "https://quill-notes.example/en/callback?oauth_token=x";
    QTest::newRow("another host") << "https://evil.example/en/callback?oauth_token=rt";
    QTest::newRow("another path") << "https://quill-notes.example/elsewhere?oauth_token=rt";
  }
  void refusedAnswers() {
    QFETCH(QString, answer);
    FakeHttpServer service(R"({"text":"posted"})");
    service.answerPath("/oauth/request_token", "oauth_token=rt&oauth_token_secret=rts");
    service.answerPath("/oauth/authorize", authorizePage({{QStringLiteral("allow"), answer}}), 200,
                       "text/html");
    Screen screen(service.address());
    auto *composer = screen.tweetFromMenu(2);
    QVERIFY(composer);
    QuillTest::expectLogLine("no keychain, credentials kept in a file");
    screen.tap(composer->okButton());
    SignInPanel *panel = screen.signInPage();
    QVERIFY(panel);
    QuillTest::expectLogLine("sign-in answer refused");
    Screen::click(panel, QStringLiteral("allow"));
    QVERIFY(QTest::qWaitFor([&] { return alertSays(QStringLiteral("Login Failed")); }));
    QVERIFY(screen.signInGone());
    QCOMPARE(requestFor(service, "/oauth/access_token").method, QByteArray());
    QVERIFY(!QFile::exists(CredentialFile::path()));
    QCOMPARE(screen.shown<TwitterShareViewController>(), composer);

    screen.clock.advance(1500);
    screen.tap(composer->okButton());
    panel = screen.signInPage();
    QVERIFY(panel);
    screen.tap(panel->closeButton());
    QVERIFY(screen.signInGone());
    QCOMPARE(screen.shown<TwitterShareViewController>(), composer);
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

  // A token service that fails, or a sign-in page that fails to load, ends in "Login Failed" with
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
    QuillTest::expectLogLine("sign-in page failed");
    screen.tap(facebook->okButton());
    QVERIFY(QTest::qWaitFor([&] { return alertSays(QStringLiteral("Login Failed")); }, 10000));
    QCOMPARE(requestFor(service, "/dialog/oauth").method, QByteArray("GET"));
    QVERIFY(screen.signInGone());
    QCOMPARE(screen.shown<FBShareViewController>(), facebook);
    QVERIFY(!QFile::exists(CredentialFile::path()));
  }

  // Facebook: the login dialog in the sign-in panel sends the token back in the redirect
  // address's fragment, then the page goes as PNG to "photos.upload" with the token.
  void facebookPageShare() {
    FakeHttpServer service(R"({"pid":"1"})");
    service.answerPath("/dialog/oauth",
                       "<html><body><script>location.replace('https://quill-notes.example/fb/"
                       "success#access_token=tok&expires_in=3600')</script></body></html>",
                       200, "text/html");
    Screen screen(service.address());
    auto *composer = screen.postFromMenu(5);
    QVERIFY(composer);
    QuillTest::expectLogLine("no keychain, credentials kept in a file");
    screen.tap(composer->okButton());
    QVERIFY(QTest::qWaitFor([&] { return alertSays(QStringLiteral("Send Succeed")); }, 10000));
    QVERIFY(screen.signInGone());
    QVERIFY(opened.isEmpty());
    const FakeHttpServer::Request upload = requestFor(service, "/method/photos.upload");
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
