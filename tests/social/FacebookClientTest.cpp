/*
 * Tests the Facebook engine in a fresh temporary home folder, with sharing pointed at a local
 * FakeHttpServer through facebookAPIHost. Every engine is made through engine(), which waits until
 * the stored login has been read. A second engine in the same test therefore sees what the first
 * one stored. The redirect rows and the dialog address are written against the loopback redirect
 * URL that init() sets.
 */
#include "FakeHttpServer.h"
#include "QuillTest.h"
#include "common/FolderPaths.h"
#include "social/QNFacebookEngine.h"

#include <QDateTime>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

// The Facebook client: the login dialog's address, the redirect carrying the
// token, the stored login and the share calls against a fake service.
class FacebookClientTest : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> home;
  // Reset in init() so that a host set by one test does not carry into the next; a test must
  // change it before calling engine().
  SocialSettings settings;

  // The no-keychain line is registered as expected before the engine is made, since
  // failOnUnexpectedWarnings would otherwise fail on it; if isRestored() stays false for 10 s,
  // qFatal ends the run.
  std::unique_ptr<QNFacebookEngine> engine() {
    QuillTest::expectLogLine("no keychain, credentials kept in a file");
    auto made = std::make_unique<QNFacebookEngine>(settings);
    if (!QTest::qWaitFor([&] { return made->isRestored(); }, 10000))
      qFatal("stored login never read");
    return made;
  }

private Q_SLOTS:
  // A new home folder for each test keeps logins stored by earlier tests from being restored.
  void init() {
    QuillTest::failOnUnexpectedWarnings();
    home = std::make_unique<QTemporaryDir>();
    setHomeFolder(home->path());
    settings = SocialSettings();
    settings.facebookRedirectURL = QUrl(QStringLiteral("http://127.0.0.1:47816/fb/success"));
  }
  // Runs after the test's engines, which are locals, are destroyed, and deletes whatever they
  // stored.
  void cleanup() { home.reset(); }

  void dialogAddress() {
    // redirect_uri is the init() URL fully percent-encoded, and scope is comma-joined with each
    // comma written as %2C.
    QCOMPARE(engine()->dialogURL().toString(QUrl::FullyEncoded),
             QStringLiteral("https://m.facebook.com/dialog/oauth?client_id=184736251093847&type="
                            "user_agent&redirect_uri=http%3A%2F%2F127.0.0.1%3A47816%2Ffb%"
                            "2Fsuccess&display=touch&sdk=ios&scope=user_checkins%2Cpublish_"
                            "checkins%2Coffline_access%2Cpublish_stream%2Cuser_photos%2Cphoto_"
                            "upload"));
  }

  // The token in the fragment (else the query) logs in for "expires_in" seconds, or
  // only for this moment without it; other addresses change nothing.
  void redirects_data() {
    QTest::addColumn<QString>("redirect");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("lifetime");
    // t%2B1 must come back as "t+1", so the token is percent-decoded and '+' is not read as a
    // space.
    QTest::newRow("fragment")
        << "http://127.0.0.1:47816/fb/success#access_token=t%2B1&expires_in=3600" << true << 3600;
    QTest::newRow("query") << "http://127.0.0.1:47816/fb/success?access_token=t%2B1&expires_in=60"
                           << true << 60;
    // Without expires_in the lifetime is 0: the login is stored but expires at the moment it is
    // accepted.
    QTest::newRow("no expiry") << "http://127.0.0.1:47816/fb/success#access_token=t%2B1" << true
                               << 0;
    QTest::newRow("zero expiry")
        << "http://127.0.0.1:47816/fb/success#access_token=t%2B1&expires_in=0" << true << 0;
    QTest::newRow("no token") << "http://127.0.0.1:47816/fb/success?error=access_denied" << false
                              << 0;
    // The host and path must match the configured redirect; a token on any other address is
    // ignored.
    QTest::newRow("another host") << "http://evil.example:47816/fb/success#access_token=t%2B1"
                                  << false << 0;
    QTest::newRow("another path") << "http://127.0.0.1:47816/elsewhere#access_token=t%2B1" << false
                                  << 0;
  }
  void redirects() {
    QFETCH(QString, redirect);
    QFETCH(bool, accepted);
    QFETCH(int, lifetime);
    auto client = engine();
    // Seconds as a double, matching expirationDate(); e.g. lifetime 3600 needs an expiry within 2
    // s of before + 3600.
    const double before = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    QCOMPARE(client->acceptRedirect(QUrl(redirect)), accepted);
    if (!accepted) {
      QVERIFY(client->accessToken().isEmpty());
      return;
    }
    QCOMPARE(client->accessToken(), QStringLiteral("t+1"));
    QVERIFY(qAbs(client->expirationDate() - before - lifetime) < 2);
    // The login is stored with its expiry.
    auto again = engine();
    // A second engine restores the login from the same home folder, and its expiry matches the
    // first one's to within 0.01 s.
    QCOMPARE(again->accessToken(), QStringLiteral("t+1"));
    QVERIFY(qAbs(again->expirationDate() - client->expirationDate()) < 0.01);
    // With lifetime 0 the stored expiry has already passed, so the restored engine is not logged
    // in.
    QCOMPARE(again->isLogined(), lifetime > 0);
    // The first engine also stops counting as logged in once that moment is past.
    if (lifetime == 0)
      QVERIFY(QTest::qWaitFor([&] { return !client->isLogined(); }, 2000));
    // logOut removes the stored login, so an engine built afterwards restores nothing.
    again->logOut();
    QVERIFY(!engine()->isLogined());
  }

  // A picture goes to "photos.upload" as PNG with its caption; text alone to
  // "stream.publish"; both carry the access token.
  void shareCalls() {
    // Every request gets this one answer; requests() keeps arrival order, so index 0 is the text
    // share and index 1 the picture.
    FakeHttpServer service(R"({"id":"1"})");
    settings.facebookAPIHost = service.address();
    auto client = engine();
    // expires_in=99 gives a live login, so both calls carry "tok".
    client->acceptRedirect(
        QUrl(QStringLiteral("http://127.0.0.1:47816/fb/success#access_token=tok&expires_in=99")));
    QVERIFY(
        QNFacebookEngine::readShareAnswer(client->shareCall(QStringLiteral("words"), {}).run()));
    // value() yields an empty Request if nothing arrived, so the checks fail instead of reading
    // past the list.
    const FakeHttpServer::Request text = service.requests().value(0);
    QCOMPARE(text.target, QByteArray("/method/stream.publish"));
    QVERIFY(text.body.contains("name=\"message\"\r\n\r\nwords\r\n"));
    QVERIFY(text.body.contains("name=\"access_token\"\r\n\r\ntok\r\n"));

    // Passing a picture makes shareCall use photos.upload; the part must start with the PNG
    // signature.
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(QNFacebookEngine::readShareAnswer(
        client->shareCall(QStringLiteral("caption"), picture).run()));
    const FakeHttpServer::Request upload = service.requests().value(1);
    QCOMPARE(upload.target, QByteArray("/method/photos.upload"));
    QVERIFY(upload.body.contains("name=\"caption\"\r\n\r\ncaption\r\n"));
    QVERIFY(upload.body.contains("name=\"picture\"; filename=\"1.png\"\r\n"
                                 "Content-Type: application/octet-stream\r\n\r\n\x89PNG"));
  }

  void shareAnswers_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("sent");
    // A bare post-id string counts as sent; an empty body, a 500 status or an error object does
    // not.
    QTest::newRow("post id") << QByteArray(R"("1234_5678")") << 200 << true;
    QTest::newRow("empty") << QByteArray() << 200 << false;
    QTest::newRow("server error") << QByteArray("oops") << 500 << false;
    QTest::newRow("error object") << QByteArray(R"({"error_code":190,"error_msg":"bad token"})")
                                  << 200 << false;
  }
  void shareAnswers() {
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(bool, sent);
    // The server answers every request with the row's body and HTTP status.
    FakeHttpServer service(body, status);
    settings.facebookAPIHost = service.address();
    auto client = engine();
    QCOMPARE(QNFacebookEngine::readShareAnswer(client->shareCall(QStringLiteral("w"), {}).run()),
             sent);
  }
};

QUILL_TEST(FacebookClientTest)
#include "FacebookClientTest.moc"
