/*
 * Tests the OAuth 1.0 client in QNOAuthEngine and QNTwitterEngine against FakeHttpServer instances
 * on 127.0.0.1. SignatureCheck recomputes each request's signature from the consumer secret and
 * the token secret expected at that step. Each test runs in a fresh temporary home, so the
 * credential file starts absent, and engines come from engineOn, which waits for the stored login
 * to be read before any call. Token calls are built by the engine and run through loadToken. Their
 * result goes back through setRequestToken or setAccessToken, which report whether the answer held
 * a usable token.
 */
#include "FakeHttpServer.h"
#include "QuillTest.h"
#include "SignatureCheck.h"
#include "common/CredentialFile.h"
#include "common/FolderPaths.h"
#include "social/QNTwitterEngine.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Shared by every engine here and by SignatureCheck, so a request signed with any other secret
// fails the check.
const QString kConsumerSecret = QStringLiteral("Cs3cretCs3cretCs3cretCs3cretCs3cretCs3cre");

// Ten seconds for the asynchronous read of the stored login; false if it never finishes.
bool waitRestored(QNOAuthEngine &engine) {
  return QTest::qWaitFor([&] { return engine.isRestored(); }, 10000);
}
} // namespace

// The Twitter client against fake services on 127.0.0.1 that check every
// signature; logins are kept in the credential file (no session bus here).
class TwitterClientTest : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> home;

  SocialSettings settingsOn(const QUrl &host, const QUrl &upload = {}) {
    SocialSettings settings;
    settings.twitterAPIHost = host;
    // An empty upload URL sends uploads to the API host, so one FakeHttpServer can serve both.
    settings.twitterUploadHost = upload.isEmpty() ? host : upload;
    // The rows of callbackIsChecked are built around this exact scheme, host, port and path.
    settings.twitterCallbackURL = QUrl(QStringLiteral("http://127.0.0.1:47816/en/callback"));
    settings.twitterConsumerSecret = kConsumerSecret;
    return settings;
  }

  // An engine whose stored login has been read (the first in a test logs that
  // there is no keychain).
  std::unique_ptr<QNTwitterEngine> engineOn(const QUrl &host, bool firstInTest = false,
                                            const QUrl &upload = {}) {
    // Registers the expected no-keychain log line before the engine is built, since an unexpected
    // log line fails the test.
    if (firstInTest)
      QuillTest::expectLogLine("no keychain, credentials kept in a file");
    auto engine = std::make_unique<QNTwitterEngine>(settingsOn(host, upload));
    if (!waitRestored(*engine))
      qFatal("stored login never read");
    return engine;
  }

  std::unique_ptr<QNTwitterEngine> loggedInEngine(const QUrl &host, const QUrl &upload = {}) {
    // Always counted as the test's first engine; the token secret "ats" stored here is what the
    // status tests check signatures against.
    auto engine = engineOn(host, true, upload);
    engine->setAccessToken({QStringLiteral("at"), QStringLiteral("ats")});
    return engine;
  }

private Q_SLOTS:
  void init() {
    QuillTest::failOnUnexpectedWarnings();
    // A new directory per test keeps one test's credential file from being read by the next.
    home = std::make_unique<QTemporaryDir>();
    setHomeFolder(home->path());
  }
  // Deleting the directory removes whatever credential file the test wrote.
  void cleanup() { home.reset(); }

  // Request token, the authorisation page, the callback and the access token, each token
  // call signed with the secrets known at that step; the login outlives the engine and
  // goes at sign-out.
  void threeLeggedLogin() {
    // The request token comes back percent-encoded: rt%2F1 decodes to rt/1, which the engine must
    // encode again wherever it sends it.
    FakeHttpServer requestService("oauth_token=rt%2F1&oauth_token_secret=rts");
    FakeHttpServer accessService("oauth_token=at&oauth_token_secret=ats&oauth_session_handle=h");
    QNOAuthEngine::Endpoints endpoints{
        requestService.address().resolved(QUrl(QStringLiteral("/oauth/request_token"))),
        QUrl(QStringLiteral("https://auth.example/oauth/authorize")),
        accessService.address().resolved(QUrl(QStringLiteral("/oauth/access_token"))),
        QUrl(QStringLiteral("http://127.0.0.1:47816/en/callback"))};
    QuillTest::expectLogLine("no keychain, credentials kept in a file");
    QNOAuthEngine engine({QStringLiteral("ck"), kConsumerSecret}, endpoints);
    QVERIFY(waitRestored(engine));
    QVERIFY(!engine.isLogined());

    QVERIFY(engine.setRequestToken(QNOAuthEngine::loadToken(engine.requestTokenCall())));
    QCOMPARE(requestService.requests().size(), 1);
    // The first leg has no token yet, so it is signed with the consumer secret and an empty token
    // secret and names no oauth_token.
    QVERIFY(SignatureCheck::signedCorrectly(requestService.requests()[0], requestService.address(),
                                            kConsumerSecret, {}));
    QVERIFY(!requestService.requests()[0].headers.value("authorization").contains("oauth_token="));
    // The held rt/1 is encoded again as rt%2F1 in the authorisation page's query.
    QCOMPARE(engine.authorizationPage().toString(),
             QStringLiteral("https://auth.example/oauth/authorize?oauth_token=rt%2F1"));
    QVERIFY(engine.acceptsCallback(
        QUrl(QStringLiteral("http://127.0.0.1:47816/en/callback?oauth_token=rt%2F1"))));

    // The second leg is signed with the request token secret rts and names the request token in
    // its Authorization header.
    QVERIFY(engine.setAccessToken(QNOAuthEngine::loadToken(engine.accessTokenCall())));
    QVERIFY(SignatureCheck::signedCorrectly(accessService.requests()[0], accessService.address(),
                                            kConsumerSecret, QStringLiteral("rts")));
    QVERIFY(accessService.requests()[0]
                .headers.value("authorization")
                .contains("oauth_token=\"rt%2F1\""));
    QVERIFY(engine.isLogined());

    QuillTest::expectLogLine("no keychain, credentials kept in a file");
    // A second engine with the same consumer key reads the login back from the credential file.
    QNOAuthEngine again({QStringLiteral("ck"), kConsumerSecret}, endpoints);
    QVERIFY(waitRestored(again));
    QCOMPARE(again.accessToken().key, QStringLiteral("at"));
    QCOMPARE(again.accessToken().secret, QStringLiteral("ats"));
    QFile stored(CredentialFile::path());
    QVERIFY(stored.open(QIODevice::ReadOnly));
    // The file entry is named after the consumer key ck.
    QVERIFY(stored.readAll().contains("OAUTH_ck_ServiceName"));

    // isLogined turns false straight away, and an engine built afterwards finds no stored login.
    again.logOut();
    QVERIFY(!again.isLogined());
    QuillTest::expectLogLine("no keychain, credentials kept in a file");
    QNOAuthEngine afterSignOut({QStringLiteral("ck"), kConsumerSecret}, endpoints);
    QVERIFY(waitRestored(afterSignOut));
    QVERIFY(!afterSignOut.isLogined());
  }

  // Only a redirect to the callback itself, carrying the request token held, is the answer.
  void callbackIsChecked_data() {
    // Each rejected row departs from the accepted URL in one way: the token missing or different,
    // or another host, port, path or scheme.
    QTest::addColumn<QString>("redirect");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("callback with the token")
        << "http://127.0.0.1:47816/en/callback?oauth_token=rt&oauth_verifier=v" << true;
    QTest::newRow("no token") << "http://127.0.0.1:47816/en/callback" << false;
    QTest::newRow("another token") << "http://127.0.0.1:47816/en/callback?oauth_token=x" << false;
    QTest::newRow("another host") << "http://evil.example:47816/en/callback?oauth_token=rt"
                                  << false;
    QTest::newRow("another port") << "http://127.0.0.1:47817/en/callback?oauth_token=rt" << false;
    QTest::newRow("another path") << "http://127.0.0.1:47816/en/callbacks?oauth_token=rt" << false;
    QTest::newRow("another scheme")
        << "https://127.0.0.1:47816/en/callback?oauth_token=rt" << false;
  }
  void callbackIsChecked() {
    QFETCH(QString, redirect);
    QFETCH(bool, accepted);
    auto engine = engineOn(QUrl(QStringLiteral("http://127.0.0.1:1")), true);
    // With no request token held, even a well-formed callback is refused.
    QVERIFY(!engine->acceptsCallback(QUrl(redirect))); // no request token yet
    engine->setRequestToken({QStringLiteral("rt"), QStringLiteral("rts")});
    QCOMPARE(engine->acceptsCallback(QUrl(redirect)), accepted);
  }

  // A token service that fails, answers a page or half a token leaves the engine signed
  // out with nothing stored.
  void badTokenAnswers_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("logged");
    // The 500 row carries a complete token body, so only the status can make it fail.
    QTest::newRow("500") << QByteArray("oauth_token=a&oauth_token_secret=b") << 500
                         << "token request failed";
    QTest::newRow("html") << QByteArray("<html><body>Over capacity</body></html>") << 200
                          << "token answer incomplete";
    QTest::newRow("no secret") << QByteArray("oauth_token=a") << 200 << "token answer incomplete";
    QTest::newRow("garbage") << QByteArray("\x01\xff=&&==") << 200 << "token answer incomplete";
  }
  void badTokenAnswers() {
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, logged);
    FakeHttpServer service(body, status);
    auto engine = engineOn(service.address(), true);
    // The access-token call needs a request token; the test then checks that it survives the
    // failed exchange.
    engine->setRequestToken({QStringLiteral("rt"), QStringLiteral("rts")});
    QuillTest::expectLogLine(logged.toLatin1());
    QVERIFY(!engine->setAccessToken(QNOAuthEngine::loadToken(engine->accessTokenCall())));
    QVERIFY(!engine->isLogined());
    QCOMPARE(engine->requestToken().key, QStringLiteral("rt"));
    QVERIFY(!QFile::exists(CredentialFile::path()));
  }

  // A service that takes the request and never answers fails the call at its time-out.
  void silentServiceTimesOut() {
    // Accepts connections but never answers, so only the call's time-out can end the request.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    auto engine =
        engineOn(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort())), true);
    HttpCall call = engine->requestTokenCall();
    // 300 ms keeps the test short; running out of time fails the call and logs like any failed
    // request.
    call.timeoutMs = 300;
    QuillTest::expectLogLine("token request failed");
    QVERIFY(!engine->setRequestToken(QNOAuthEngine::loadToken(call)));
  }

  // Without a picture: a signed form POST of "status"; with one: a multipart POST to the
  // upload host with "status" and the JPEG as "media[]", its parts left out of the signature.
  void statusUpdates() {
    FakeHttpServer api(R"({"text":"hi"})");
    FakeHttpServer upload(R"({"text":"hi"})");
    auto engine = loggedInEngine(api.address(), upload.address());
    // The form body must encode spaces, +, & and @: space becomes %20, + becomes %2B, & becomes
    // %26 and @ becomes %40, as the expected body shows.
    const QString text = QStringLiteral("Hello + you & me @QuillNote ");
    QVERIFY(QNTwitterEngine::readStatusAnswer(engine->statusCall(text, {}).run()).sent);
    // value(0) gives an empty Request instead of failing when no request arrived.
    const FakeHttpServer::Request plain = api.requests().value(0);
    QCOMPARE(plain.method, QByteArray("POST"));
    QCOMPARE(plain.target, QByteArray("/1/statuses/update.json"));
    QCOMPARE(plain.body, QByteArray("status=Hello%20%2B%20you%20%26%20me%20%40QuillNote%20"));
    // Signed with the access token secret ats that loggedInEngine stored.
    QVERIFY(SignatureCheck::signedCorrectly(plain, api.address(), kConsumerSecret,
                                            QStringLiteral("ats")));

    const QByteArray jpeg("\xff\xd8\xff\xe0 picture bytes \xff\xd9", 22);
    // A picture switches the call to the upload host and its update_with_media path.
    QVERIFY(QNTwitterEngine::readStatusAnswer(engine->statusCall(text, jpeg).run()).sent);
    const FakeHttpServer::Request withPicture = upload.requests().value(0);
    QCOMPARE(withPicture.target, QByteArray("/1/statuses/update_with_media.json"));
    QCOMPARE(withPicture.headers.value("content-type"),
             QByteArray("multipart/form-data; boundary=0xKhTmLbOuNdArY"));
    // Two parts in order: status as UTF-8 text, then the picture as octet-stream under media[].
    // Each part opens with the boundary, and the body ends with the boundary followed by two
    // dashes.
    QCOMPARE(withPicture.body,
             "--0xKhTmLbOuNdArY\r\nContent-Disposition: form-data; name=\"status\"\r\n\r\n" +
                 text.toUtf8() +
                 "\r\n--0xKhTmLbOuNdArY\r\nContent-Disposition: form-data; "
                 "name=\"media[]\"\r\nContent-Type: application/octet-stream\r\n\r\n" +
                 jpeg + "\r\n--0xKhTmLbOuNdArY--\r\n");
    QVERIFY(SignatureCheck::signedCorrectly(withPicture, upload.address(), kConsumerSecret,
                                            QStringLiteral("ats")));
  }

  // The service's answer read as the outcome the user is told.
  void statusAnswers_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("serverError");
    // The rows expect serverError only when the body holds an error text; a body that is no JSON
    // gives an empty one.
    QTest::newRow("text") << QByteArray(R"({"text":"hi","id":1})") << 200 << true << QString();
    QTest::newRow("error") << QByteArray(R"({"error":"Status is a duplicate."})") << 403 << false
                           << "Status is a duplicate.";
    QTest::newRow("garbage") << QByteArray("<html>oops") << 200 << false << QString();
    // A text answer with status 500 still counts as not sent, so the status is checked as well as
    // the body.
    QTest::newRow("text with 500") << QByteArray(R"({"text":"hi"})") << 500 << false << QString();
  }
  void statusAnswers() {
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(bool, sent);
    QFETCH(QString, serverError);
    FakeHttpServer api(body, status);
    auto engine = loggedInEngine(api.address());
    const auto outcome =
        QNTwitterEngine::readStatusAnswer(engine->statusCall(QStringLiteral("hi"), {}).run());
    QCOMPARE(outcome.sent, sent);
    QCOMPARE(outcome.serverError, serverError);
  }

  // A stored login without both token values is no login.
  void corruptStoredLoginIsSignedOut() {
    // A throwaway engine supplies the service name; the entry holds OAuthAccessToken as a number
    // and no secret at all.
    QVERIFY(CredentialFile::setEntry(
        QNTwitterEngine(settingsOn(QUrl(QStringLiteral("http://127.0.0.1:1")))).serviceName(),
        QStringLiteral("OAuth"), {{QStringLiteral("OAuthAccessToken"), 7}}));
    auto engine = engineOn(QUrl(QStringLiteral("http://127.0.0.1:1")), true);
    QVERIFY(!engine->isLogined());
    // The bad entry yields no access token key at all, not a partial one.
    QVERIFY(engine->accessToken().key.isEmpty());
  }
};

QUILL_TEST(TwitterClientTest)
#include "TwitterClientTest.moc"
