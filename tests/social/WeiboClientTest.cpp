/*
 * Tests the Weibo client (QNWeiboEngine, QNWeiboRequest and the WeiboUlti helpers) against
 * FakeHttpServer instances standing in for the OAuth and API hosts. init gives each test function
 * a new temporary home and default SocialSettings. The tests set the host fields before they
 * create engines through WeiboTestLogin, because an engine takes the settings when it is made. run
 * hands a request to an engine and blocks until the request reports. RecordingDelegate appends one
 * word per delegate callback, so both the order and the count of callbacks can be compared.
 */
#include "FakeHttpServer.h"
#include "QuillTest.h"
#include "WeiboTestLogin.h"
#include "common/FolderPaths.h"
#include "common/NotificationCenter.h"
#include "social/QNWeiboEngine.h"
#include "social/QNWeiboEngineDelegate.h"
#include "social/QNWeiboRequest.h"
#include "social/WeiboUlti.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

namespace {
// Records what an engine tells its delegate.
struct RecordingDelegate : QNWeiboEngineDelegate {
  // One word per callback, in the order the callbacks came.
  QStringList heard;
  // Holds the error from the most recent failed login.
  QNWeiboError loginError;
  void engineAlreadyLoggedIn(QNWeiboEngine *) override { heard << "already"; }
  void engineDidLogIn(QNWeiboEngine *) override { heard << "login"; }
  void engineDidFailToLogIn(QNWeiboEngine *, const QNWeiboError &error) override {
    heard << "failed";
    loginError = error;
  }
  void engineDidLogOut(QNWeiboEngine *) override { heard << "logout"; }
};

// What one request reported.
struct Outcome {
  // result is filled only on success. failed is set only by didFailWithError. reported is set by
  // either signal.
  QVariantMap result;
  QNWeiboError error;
  bool failed = false;
  bool reported = false;
};

QString query(const FakeHttpServer::Request &request, const QString &name) {
  const QByteArray target = request.target;
  return QUrlQuery(QString::fromLatin1(target.mid(target.indexOf('?') + 1)))
      .queryItemValue(name, QUrl::FullyDecoded);
}
} // namespace

// The Weibo client: its address and form encoding, the authorisation-code
// login against a fake OAuth host, the stored login and its expiry, and the
// API calls' results, errors, cancels and the rejected token.
class WeiboClientTest : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> home;
  // Reset in init; the host and key fields are set per test before any engine is made.
  SocialSettings settings;

  std::unique_ptr<QNWeiboEngine> engine() { return WeiboTestLogin::engine(settings); }
  // expiresIn is in seconds and is passed on to WeiboTestLogin.
  std::unique_ptr<QNWeiboEngine> loggedIn(int expiresIn = 3600) {
    return WeiboTestLogin::loggedIn(settings, expiresIn);
  }

  // The record sits behind a shared_ptr that the lambdas capture by value, so a signal emitted
  // after run returns still writes to live memory. If neither signal arrives within 5 s, the run
  // stops with qFatal.
  static Outcome run(QNWeiboEngine &engine, QNWeiboRequest *request) {
    auto outcome = std::make_shared<Outcome>();
    QObject::connect(request, &QNWeiboRequest::didFinishLoadingWithResult,
                     [outcome](QNWeiboRequest *request, const QVariantMap &result) {
                       // A success must report the same map that the request keeps as its
                       // requestResult.
                       if (request->requestResult() != result)
                         qFatal("the request keeps another result than it reports");
                       outcome->result = result;
                       outcome->reported = true;
                     });
    QObject::connect(request, &QNWeiboRequest::didFailWithError,
                     [outcome](QNWeiboRequest *, const QNWeiboError &error) {
                       outcome->error = error;
                       outcome->failed = outcome->reported = true;
                     });
    engine.addRequest(request);
    if (!QTest::qWaitFor([&] { return outcome->reported; }, 5000))
      qFatal("request never reported");
    return *outcome;
  }

private Q_SLOTS:
  void init() {
    QuillTest::failOnUnexpectedWarnings();
    home = std::make_unique<QTemporaryDir>();
    setHomeFolder(home->path());
    settings = SocialSettings();
  }
  void cleanup() { home.reset(); }

  void encoding_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");
    // Letters, digits and "-_." are kept. A space becomes %20 rather than "+", "~" becomes %7E,
    // and text is sent as UTF-8 bytes, so "微" gives %E5%BE%AE.
    QTest::newRow("kept") << "aZ09-_."
                          << "aZ09-_.";
    QTest::newRow("space and tilde") << "a b~c"
                                     << "a%20b%7Ec";
    QTest::newRow("reserved") << "a=b&c/d?e+f"
                              << "a%3Db%26c%2Fd%3Fe%2Bf";
    QTest::newRow("chinese") << QStringLiteral("微博") << "%E5%BE%AE%E5%8D%9A";
    QTest::newRow("empty") << ""
                           << "";
  }
  void encoding() {
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    QCOMPARE(WeiboUlti::WBUrlEncodeString(text), encoded);
  }

  // Strings only, in order; GET appends with "?" or "&", other methods keep the base.
  void addresses_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("address");
    QTest::newRow("get") << "http://h/2/a.json"
                         << "GET"
                         << "http://h/2/a.json?b=x%20y&a=1~";
    QTest::newRow("get with query") << "http://h/2/a.json?z=1"
                                    << "GET"
                                    << "http://h/2/a.json?z=1&b=x%20y&a=1~";
    QTest::newRow("post") << "http://h/2/a.json"
                          << "POST"
                          << "http://h/2/a.json";
  }
  void addresses() {
    QFETCH(QString, base);
    QFETCH(QString, method);
    QFETCH(QString, address);
    // "n" and "l" are not strings and are dropped. "b" comes before "a" because insertion order is
    // kept, not name order.
    const WeiboParams params{{"b", QStringLiteral("x y")},
                             {"n", 5},
                             {"a", QStringLiteral("1~")},
                             {"l", QVariantList{1}}};
    QCOMPARE(WeiboUlti::WBRequestURLWithBaseURL(base, params, method),
             address.replace("1~", "1%7E"));
    QCOMPARE(WeiboUlti::WBParamstringWithDictionary(params), QStringLiteral("b=x%20y&a=1%7E"));
  }

  void authorizeAddress() {
    // Port 9 only appears in the built URL; this test sends no request.
    settings.weiboOAuthHost = QUrl(QStringLiteral("http://127.0.0.1:9/"));
    settings.weiboAppKey = QStringLiteral("1234567890");
    QCOMPARE(engine()->authorizeURL().toString(QUrl::FullyEncoded),
             QStringLiteral("http://127.0.0.1:9/oauth2/authorize?client_id=1234567890&"
                            "response_type=code&redirect_uri=https%3A%2F%2Fquill-notes.example%"
                            "2Fweibo%2Fsuccess&display=mobile"));
    // The code value is decoded, so "ab%2Bc" gives "ab+c". The second URL has "code=1" only inside
    // its path and no code query item, so the result is empty.
    QCOMPARE(QNWeiboEngine::authorizeCode(QUrl("http://?code=ab%2Bc&state=1")), "ab+c");
    QCOMPARE(QNWeiboEngine::authorizeCode(QUrl("http://x/qrcode=1?response_type=code")), "");
  }

  // The code is traded for a token by a form POST; the login is kept with its expiry,
  // the delegate hears it and the notification goes out.
  void logIn() {
    // uid comes as a JSON number; the engine must give it back from userID as the text
    // "1234567890123".
    FakeHttpServer oauth(R"({"access_token":"t~1","uid":1234567890123,"expires_in":7200})");
    settings.weiboOAuthHost = oauth.address();
    settings.weiboAppKey = QStringLiteral("1234567890");
    settings.weiboAppSecret = QStringLiteral("s3cret");
    auto client = engine();
    RecordingDelegate delegate;
    client->setDelegate(&delegate);
    int posted = 0;
    NotificationObservation observation(QNWeiboEngine::kLoginedNotification, client.get(),
                                        [&](const Notification &) { ++posted; });
    // Seconds since the epoch, so expireTime can be checked to be about before + 7200, within 2 s.
    const double before = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    client->requestAccessTokenWithAuthorizeCode(QStringLiteral("the code"));
    QVERIFY(QTest::qWaitFor([&] { return posted == 1; }, 5000));
    const FakeHttpServer::Request sent = oauth.requests().value(0);
    QCOMPARE(sent.method, QByteArray("POST"));
    QCOMPARE(sent.target, QByteArray("/oauth2/access_token"));
    // The code "the code" is sent form-encoded as "the%20code", after the fixed fields in this
    // order.
    QCOMPARE(sent.body, QByteArray("client_id=1234567890&client_secret=s3cret&grant_type="
                                   "authorization_code&redirect_uri=https%3A%2F%2Fquill-notes."
                                   "example%2Fweibo%2Fsuccess&code=the%20code"));
    QCOMPARE(delegate.heard, QStringList{"login"});
    QVERIFY(client->isLogined());
    QCOMPARE(client->userID(), QStringLiteral("1234567890123"));
    QCOMPARE(client->accessToken(), QStringLiteral("t~1"));
    QVERIFY(qAbs(client->expireTime() - before - 7200) < 2);
    // The delegate is removed before it goes out of scope, so the engine keeps no pointer to it.
    client->setDelegate(nullptr);
    oauth.waitForAnswers(1);

    // Another engine reads the same login, and a new delegate hears it is logged in.
    auto again = engine();
    QCOMPARE(again->accessToken(), QStringLiteral("t~1"));
    RecordingDelegate other;
    again->setDelegate(&other);
    // Setting a delegate on an engine that already has a login calls engineAlreadyLoggedIn before
    // setDelegate returns.
    QCOMPARE(other.heard, QStringList{"already"});
    again->setDelegate(nullptr);
  }

  // Answers without a token or user id, errors and no answer at all fail the login with
  // 101 / "203" and keep the user logged out.
  void loginFailures_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    // A missing uid, a missing token, a token of the wrong type, a refusal with status 400, HTML
    // with 500 and truncated JSON all fail the same way.
    QTest::newRow("no uid") << QByteArray(R"({"access_token":"t","expires_in":10})") << 200;
    QTest::newRow("no token") << QByteArray(R"({"uid":"1"})") << 200;
    QTest::newRow("token of wrong type") << QByteArray(R"({"access_token":[1],"uid":"1"})") << 200;
    QTest::newRow("refused") << QByteArray(R"({"error":"invalid_grant","error_code":21325})")
                             << 400;
    QTest::newRow("html") << QByteArray("<html>busy</html>") << 500;
    QTest::newRow("truncated") << QByteArray("{\"access_token\":\"t\",\"ui") << 200;
  }
  void loginFailures() {
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    FakeHttpServer oauth(body, status);
    settings.weiboOAuthHost = oauth.address();
    auto client = engine();
    RecordingDelegate delegate;
    client->setDelegate(&delegate);
    // Announced before the request, since the line is logged while the request runs.
    QuillTest::expectLogLine("Weibo login failed");
    client->requestAccessTokenWithAuthorizeCode(QStringLiteral("c"));
    // The test waits for the first callback, then checks that it was the only one and that it was
    // "failed".
    QVERIFY(QTest::qWaitFor([&] { return !delegate.heard.isEmpty(); }, 5000));
    QCOMPARE(delegate.heard, QStringList{"failed"});
    QCOMPARE(delegate.loginError.code, 101);
    QCOMPARE(delegate.loginError.userInfo.value("WeiBoSDKErrorCodeKey").toString(), "203");
    QVERIFY(!client->isLogined());
    client->setDelegate(nullptr);
  }

  // A login whose expiry has passed reads as logged out and is removed from the store.
  void expiredLogin() {
    // The login expires after 1 s; the 2.1 s wait goes past that with room to spare.
    auto client = loggedIn(1);
    QVERIFY(client->isLogined());
    QTest::qWait(2100);
    // An engine made after the expiry reads as logged out, with an empty token and an empty user
    // id.
    auto later = engine();
    QVERIFY(!later->isLogined());
    QVERIFY(later->accessToken().isEmpty());
    QVERIFY(later->userID().isEmpty());
    QTest::qWait(100);
    // Made after a short wait, this engine finds no stored login at all, so expireTime is 0.
    auto fresh = engine();
    QCOMPARE(fresh->expireTime(), 0.0);
  }

  // Calls carry the token (GET in the query, POST in the form body) and hand back the
  // body and its JSON.
  void calls() {
    // The body has an error_code but no "error" field, and the status is 200; the result must
    // carry no error.
    FakeHttpServer api(R"({"statuses":[],"error_code":200})");
    settings.weiboAPIHost = api.address();
    // The login from WeiboTestLogin has the token "tok en", whose space appears as %20 in the
    // query and in the form.
    auto client = loggedIn();
    Outcome get =
        run(*client, QNWeiboRequest::apiRequestWithMethod(
                         *client, QStringLiteral("statuses/mentions.json"), QStringLiteral("GET"),
                         {{"page", QStringLiteral("1")}}, QStringLiteral("g"), true));
    QVERIFY(!get.failed);
    QVERIFY(!get.result.contains(QNWeiboRequest::kResultError));
    QCOMPARE(get.result.value(QNWeiboRequest::kResultJsonData).toMap().value("statuses"),
             QVariant(QVariantList()));
    // For a GET, the parameters come first in the query and access_token is appended after them.
    QCOMPARE(api.requests().value(0).target,
             QByteArray("/2/statuses/mentions.json?page=1&access_token=tok%20en"));

    // For a POST, the parameters and the token go into the form body, and the target has no query.
    Outcome post = run(*client, QNWeiboRequest::authorizedRequestWithURL(
                                    client->apiURL(QStringLiteral("statuses/update.json")),
                                    QStringLiteral("POST"), {{"status", QStringLiteral("微博")}},
                                    QStringLiteral("p")));
    QVERIFY(!post.failed);
    QCOMPARE(api.requests().value(1).method, QByteArray("POST"));
    QCOMPARE(api.requests().value(1).target, QByteArray("/2/statuses/update.json"));
    QCOMPARE(api.requests().value(1).body,
             QByteArray("status=%E5%BE%AE%E5%8D%9A&access_token=tok%20en"));
  }

  // Bodies that are not JSON or carry the service's error come back as results with
  // the error set and the raw body kept.
  void errorAnswers_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("subCode");
    // A body that is not JSON gives code 101 with sub-code "200", whatever the status. A JSON body
    // with an "error" field, or with a non-2xx status, gives 100 and no sub-code.
    QTest::newRow("not json") << QByteArray("<html>oops</html>") << 200 << 101 << "200";
    QTest::newRow("truncated") << QByteArray("{\"statuses\":[{\"id\":1") << 200 << 101 << "200";
    QTest::newRow("api error") << QByteArray(R"({"error":"limit","error_code":10023})") << 200
                               << 100 << "";
    QTest::newRow("rate limited") << QByteArray(R"({"error":"limit","error_code":10022})") << 429
                                  << 100 << "";
    QTest::newRow("server error json") << QByteArray(R"({"statuses":[]})") << 500 << 100 << "";
    QTest::newRow("server error html") << QByteArray("<h1>500</h1>") << 500 << 101 << "200";
  }
  void errorAnswers() {
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(int, code);
    QFETCH(QString, subCode);
    FakeHttpServer api(body, status);
    settings.weiboAPIHost = api.address();
    auto client = loggedIn();
    Outcome outcome = run(*client, QNWeiboRequest::apiRequestWithMethod(
                                       *client, QStringLiteral("a.json"), QStringLiteral("GET"), {},
                                       QStringLiteral("e"), true));
    // These answers come back through didFinishLoadingWithResult, not as failures. The raw body
    // stays under kResultData, and the login is kept.
    QVERIFY(!outcome.failed);
    QCOMPARE(outcome.result.value(QNWeiboRequest::kResultData).toByteArray(), body);
    const auto error = outcome.result.value(QNWeiboRequest::kResultError).value<QNWeiboError>();
    QCOMPARE(error.domain, QStringLiteral("WeiBoSDKErrorDomain"));
    QCOMPARE(error.code, code);
    QCOMPARE(error.userInfo.value("WeiBoSDKErrorCodeKey").toString(), subCode);
    QVERIFY(client->isLogined());
  }

  // The service rejecting the token logs out: the stored login goes and the delegate
  // hears it after the result.
  void rejectedToken_data() {
    QTest::addColumn<QByteArray>("error");
    QTest::newRow("invalid") << QByteArray("invalid_access_token");
    QTest::newRow("expired") << QByteArray("expired_token");
  }
  void rejectedToken() {
    QFETCH(QByteArray, error);
    // A 401 answer naming invalid_access_token or expired_token ends the login.
    FakeHttpServer api(R"({"error":")" + error + R"(","error_code":21332})", 401);
    settings.weiboAPIHost = api.address();
    auto client = loggedIn();
    RecordingDelegate delegate;
    client->setDelegate(&delegate);
    // Setting the delegate on a logged-in engine has already added "already", so the list is
    // cleared first.
    delegate.heard.clear();
    Outcome outcome = run(*client, QNWeiboRequest::apiRequestWithMethod(
                                       *client, QStringLiteral("a.json"), QStringLiteral("GET"), {},
                                       QStringLiteral("e"), true));
    QCOMPARE(outcome.result.value(QNWeiboRequest::kResultError).value<QNWeiboError>().code, 100);
    // The engine is logged out by the time run returns. The delegate's "logout" comes later, so
    // the test waits for it.
    QVERIFY(!client->isLogined());
    QVERIFY(QTest::qWaitFor([&] { return delegate.heard == QStringList{"logout"}; }, 2000));
    client->setDelegate(nullptr);
    QTest::qWait(100);
    // A new engine finds no stored login.
    QVERIFY(!engine()->isLogined());
  }

  // Without a login an authorised call fails with 203 and sends nothing; a call that
  // needs none goes out.
  void notAuthorized() {
    FakeHttpServer api(R"({})");
    settings.weiboAPIHost = api.address();
    auto client = engine();
    // The final true marks the call as authorised. Without a login it fails with 203 before
    // anything is sent.
    Outcome outcome = run(*client, QNWeiboRequest::apiRequestWithMethod(
                                       *client, QStringLiteral("a.json"), QStringLiteral("GET"), {},
                                       QStringLiteral("e"), true));
    QVERIFY(outcome.failed);
    QCOMPARE(outcome.error.code, 203);
    QVERIFY(api.requests().isEmpty());
    QVERIFY(!run(*client,
                 QNWeiboRequest::requestWithURL(client->apiURL("b.json"), QStringLiteral("GET"), {},
                                                QStringLiteral("e")))
                 .failed);
    // requestWithURL needs no login. With no parameters it still appends "?".
    QCOMPARE(api.requests().value(0).target, QByteArray("/2/b.json?"));
  }

  // Cancelling by identifier stops every call with it (each reports 204 once) and no other.
  void cancelByIdentifier() {
    FakeHttpServer api(R"({"ok":true})");
    settings.weiboAPIHost = api.address();
    auto client = loggedIn();
    QList<QNWeiboRequest *> made;
    QStringList reports;
    // The lambdas capture reports by reference and identifier as a pointer to a string literal, so
    // both stay valid while the requests run.
    for (const char *identifier : {"load", "load", "other"}) {
      auto *request = QNWeiboRequest::apiRequestWithMethod(*client, QStringLiteral("a.json"),
                                                           QStringLiteral("GET"), {},
                                                           QString::fromLatin1(identifier), true);
      connect(request, &QNWeiboRequest::didFailWithError,
              [&reports, identifier](QNWeiboRequest *, const QNWeiboError &error) {
                reports << QStringLiteral("%1 %2").arg(identifier).arg(error.code);
              });
      connect(request, &QNWeiboRequest::didFinishLoadingWithResult,
              [&reports, identifier](QNWeiboRequest *, const QVariantMap &) {
                reports << QStringLiteral("%1 done").arg(identifier);
              });
      client->addRequest(request);
      made << request;
    }
    QCOMPARE(client->requestsWithIdentifer("load").size(), 2);
    // Cancelling reports 204 to both "load" requests before it returns and removes them from the
    // engine. "other" finishes later.
    client->cancelRequestWithIdentifier("load");
    QCOMPARE(reports, QStringList({"load 204", "load 204"}));
    QVERIFY(client->requestsWithIdentifer("load").isEmpty());
    QVERIFY(QTest::qWaitFor([&] { return reports.size() == 3; }, 5000));
    QCOMPARE(reports.last(), QStringLiteral("other done"));
    // The extra wait shows that the cancelled requests never report a second time.
    QTest::qWait(50);
    QCOMPARE(reports.size(), 3);

    // Cancelling all stops what still runs.
    auto *last = QNWeiboRequest::apiRequestWithMethod(
        *client, QStringLiteral("a.json"), QStringLiteral("GET"), {}, QStringLiteral("last"), true);
    connect(last, &QNWeiboRequest::didFailWithError,
            [&reports](QNWeiboRequest *, const QNWeiboError &error) {
              reports << QStringLiteral("last %1").arg(error.code);
            });
    client->addRequest(last);
    // The request still running gets 204 before cancelAllRequest returns.
    client->cancelAllRequest();
    QCOMPARE(reports.last(), QStringLiteral("last 204"));
  }

  // A failed connection reports the network's error.
  void noAnswer() {
    // Port 1 on the loopback address is used as an address where the connection fails. The
    // failure's domain is "QNetworkReply", and the login is kept.
    settings.weiboAPIHost = QUrl(QStringLiteral("http://127.0.0.1:1"));
    auto client = loggedIn();
    Outcome outcome = run(*client, QNWeiboRequest::apiRequestWithMethod(
                                       *client, QStringLiteral("a.json"), QStringLiteral("GET"), {},
                                       QStringLiteral("e"), true));
    QVERIFY(outcome.failed);
    QCOMPARE(outcome.error.domain, QStringLiteral("QNetworkReply"));
    QVERIFY(client->isLogined());
  }

  // logOut forgets the login at once and tells the delegate afterwards.
  void logOut() {
    auto client = loggedIn();
    RecordingDelegate delegate;
    client->setDelegate(&delegate);
    delegate.heard.clear();
    client->logOut();
    QVERIFY(!client->isLogined());
    // The login is gone at once, but the delegate has not yet heard "logout"; it hears it later
    // from the event loop.
    QVERIFY(delegate.heard.isEmpty());
    QVERIFY(QTest::qWaitFor([&] { return delegate.heard == QStringList{"logout"}; }, 2000));
    client->setDelegate(nullptr);
    QTest::qWait(100);
    // The stored login was removed too, so a new engine reads as logged out.
    QVERIFY(!engine()->isLogined());
  }
};

QUILL_TEST(WeiboClientTest)
#include "WeiboClientTest.moc"
