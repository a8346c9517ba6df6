/*
 * Checks OAuth 1.0 HMAC-SHA1 signing at two levels. The first is OAuthSignature's functions, which
 * decode parameter pairs, build the signature base string and sign it. The second is
 * QNOAuthRequest, which assembles the same pieces from an address, a consumer, a token and
 * parameters. Fixing the nonce and timestamp on the Twitter example makes its signature
 * reproducible. The other tests check which parameters are signed for GET and multipart requests,
 * that nonces and timestamps are fresh, and how token answers are parsed.
 */
#include "social/OAuthSignature.h"
#include "QuillTest.h"
#include "social/QNOAuthRequest.h"

#include <QTest>

namespace {
// The expected base string is the method, the address without its query, and the sorted
// parameters, each encoded and then joined by &; that is why values show up encoded twice, as in
// %2520 for a space.
const char *kTwitterBase =
    "POST&https%3A%2F%2Fapi.twitter.com%2F1.1%2Fstatuses%2Fupdate.json&include_entities%3Dtrue%"
    "26oauth_consumer_key%3Dxvz1evFS4wEEPTGEFPHBog%26oauth_nonce%"
    "3DkYjzVBB8Y0ZFabxSWbWovY3uYSQ2pTgmZeNu2VS4cg%26oauth_signature_method%3DHMAC-SHA1%26oauth_"
    "timestamp%3D1318622958%26oauth_token%3D379629081-TrCcUDmFiGpMDrEGElAFRpVFFO2IwXVlP3tqZFKd%"
    "26oauth_version%3D1.0%26status%3DHello%2520Ladies%2520%252B%2520Gentlemen%252C%2520a%"
    "2520signed%2520OAuth%2520request%2521";
// Shared by the table row and twitterExample() so that both sign with the same keys.
const char *kTwitterConsumerSecret = "kAzPIfP79Ty20p7aeg5IA8N2EOpkZ0VliBBeS8T7aCc";
const char *kTwitterTokenSecret = "LsukesMgRwP8rfpOu3erTl4C94tRXMEQjU6YOh0gV";
const char *kTwitterSignature = "hCtSmYh+iHYCEqBWrE7C7hYmtUk=";

// Twitter's request-signing example as this client builds it.
QNOAuthRequest twitterExample() {
  // The token is given as key and secret; since the method is POST, status becomes the form body.
  QNOAuthRequest request(
      QStringLiteral("https://api.twitter.com/1.1/statuses/update.json?include_entities=true"),
      {QStringLiteral("xvz1evFS4wEEPTGEFPHBog"), QString::fromLatin1(kTwitterConsumerSecret)},
      {QStringLiteral("379629081-TrCcUDmFiGpMDrEGElAFRpVFFO2IwXVlP3tqZFKd"),
       QString::fromLatin1(kTwitterTokenSecret)},
      {{QStringLiteral("status"),
        QStringLiteral("Hello Ladies + Gentlemen, a signed OAuth request!")}},
      "POST");
  // These replace the fresh nonce and timestamp the constructor makes; without them the signature
  // could not match the expected one.
  request.setNonce(QStringLiteral("kYjzVBB8Y0ZFabxSWbWovY3uYSQ2pTgmZeNu2VS4cg"));
  request.setTimestamp(QStringLiteral("1318622958"));
  return request;
}
} // namespace

class OAuthSignatureTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  // Published examples, each request given by its address, form body and OAuth
  // parameters: Twitter's "Creating a signature" and those of RFC 5849 (1.2 and 3.4.1).
  void publishedExamples_data() {
    // An empty base or signature skips that comparison: the 3.4.1 row gives no signature, and the
    // 1.2 rows give no base.
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QByteArray>("formBody");
    QTest::addColumn<QByteArray>("oauth");
    QTest::addColumn<QString>("consumerSecret");
    QTest::addColumn<QString>("tokenSecret");
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<QByteArray>("signature");
    QTest::newRow("twitter")
        << QByteArray("POST")
        << QStringLiteral("https://api.twitter.com/1.1/statuses/update.json?include_entities=true")
        << QByteArray(
               "status=Hello%20Ladies%20%2B%20Gentlemen%2C%20a%20signed%20OAuth%20request%21")
        << QByteArray("oauth_consumer_key=xvz1evFS4wEEPTGEFPHBog&oauth_nonce="
                      "kYjzVBB8Y0ZFabxSWbWovY3uYSQ2pTgmZeNu2VS4cg&oauth_signature_method=HMAC-"
                      "SHA1&oauth_timestamp=1318622958&oauth_token=370773112-"
                      "GmHxMAgYyLbNEtIKZeRNFsMKPR9EyMZeS9weJAEb&oauth_version=1.0")
        << QString::fromLatin1(kTwitterConsumerSecret) << QString::fromLatin1(kTwitterTokenSecret)
        << QByteArray(kTwitterBase) << QByteArray(kTwitterSignature);
    // This row covers encoded query keys, the empty value c@=, the key c2 with no value, and
    // a3=2+q, whose '+' appears in the base as 2%2520q, a space.
    QTest::newRow("rfc5849 3.4.1")
        << QByteArray("POST")
        << QStringLiteral("http://example.com/request?b5=%3D%253D&a3=a&c%40=&a2=r%20b")
        << QByteArray("c2&a3=2+q")
        << QByteArray("oauth_consumer_key=9djdj82h48djs9d2&oauth_token=kkg2d1bg8f75shh5&oauth_"
                      "signature_method=HMAC-SHA1&oauth_timestamp=137131201&oauth_nonce=7d8f3e4a")
        << QString() << QString()
        << QByteArray("POST&http%3A%2F%2Fexample.com%2Frequest&a2%3Dr%2520b%26a3%3D2%2520q%26a3%"
                      "3Da%26b5%3D%253D%25253D%26c%2540%3D%26c2%3D%26oauth_consumer_key%"
                      "3D9djdj82h48djs9d2%26oauth_nonce%3D7d8f3e4a%26oauth_signature_method%"
                      "3DHMAC-SHA1%26oauth_timestamp%3D137131201%26oauth_token%3Dkkg2d1bg8f75shh5")
        << QByteArray();
    // No token secret and no base are given here; only the signature is compared.
    QTest::newRow("rfc5849 1.2 temporary credentials")
        << QByteArray("POST") << QStringLiteral("https://photos.example.net/initiate")
        << QByteArray()
        << QByteArray("oauth_consumer_key=dpf43f3p2l4k3l03&oauth_signature_method=HMAC-SHA1&"
                      "oauth_timestamp=137131200&oauth_nonce=wIjqoS&oauth_callback=http%3A%2F%"
                      "2Fprinter.example.com%2Fready")
        << QStringLiteral("kd94hf93k423kf44") << QString() << QByteArray()
        << QByteArray("74KNZJeDHnMBp0EMJ9ZHt/XKycU=");
    // With a token secret, both secrets go into the signature.
    QTest::newRow("rfc5849 1.2 token credentials")
        << QByteArray("POST") << QStringLiteral("https://photos.example.net/token") << QByteArray()
        << QByteArray("oauth_consumer_key=dpf43f3p2l4k3l03&oauth_token=hh8y41x9cueuliin&oauth_"
                      "signature_method=HMAC-SHA1&oauth_timestamp=137131201&oauth_nonce="
                      "walatlh&oauth_verifier=hfdp7dh39dks9884")
        << QStringLiteral("kd94hf93k423kf44") << QStringLiteral("hdhd0244k9j7ao03") << QByteArray()
        << QByteArray("gKgrFCywp7rO0OXSjdot/IHF7IU=");
    // For a GET, the parameters come only from the query and the OAuth list.
    QTest::newRow("rfc5849 1.2 protected resource")
        << QByteArray("GET")
        << QStringLiteral("http://photos.example.net/photos?file=vacation.jpg&size=original")
        << QByteArray()
        << QByteArray("oauth_consumer_key=dpf43f3p2l4k3l03&oauth_token=nnpp935s01sl7vtp&oauth_"
                      "signature_method=HMAC-SHA1&oauth_timestamp=137131202&oauth_nonce=chapoH")
        << QStringLiteral("kd94hf93k423kf44") << QStringLiteral("pfkkdhi9sl3r4s00") << QByteArray()
        << QByteArray("MdpQcU8iPSUjWoN/UDMsK2sui9I=");
  }
  void publishedExamples() {
    QFETCH(QByteArray, method);
    QFETCH(QString, url);
    QFETCH(QByteArray, formBody);
    QFETCH(QByteArray, oauth);
    QFETCH(QString, consumerSecret);
    QFETCH(QString, tokenSecret);
    QFETCH(QByteArray, base);
    QFETCH(QByteArray, signature);
    const QUrl address(url);
    // The three sources are concatenated; only the form body is decoded with true, which turns
    // "2+q" into "2 q" as the 3.4.1 base expects.
    const OAuthSignature::Parameters params =
        OAuthSignature::decodePairs(address.query(QUrl::FullyEncoded).toLatin1(), false) +
        OAuthSignature::decodePairs(formBody, true) + OAuthSignature::decodePairs(oauth, false);
    // The full address goes in; the expected bases carry no query in their address part, and they
    // list the query parameters sorted among the rest.
    const QByteArray built = OAuthSignature::baseString(method, address, params);
    if (!base.isEmpty())
      QCOMPARE(built, base);
    if (!signature.isEmpty())
      QCOMPARE(OAuthSignature::sign(built, consumerSecret, tokenSecret), signature);
  }

  // The request built from its parameters signs as the published example does, and its
  // header carries the signature percent-encoded in the header's order.
  void requestSignsTwitterExample() {
    // Form values are percent-encoded with %20 for a space, never '+', and with ! as %21.
    const QNOAuthRequest request = twitterExample();
    QCOMPARE(
        request.postData(),
        QByteArray("status=Hello%20Ladies%20%2B%20Gentlemen%2C%20a%20signed%20OAuth%20request%21"));
    QCOMPARE(request.signatureBaseString(), QByteArray(kTwitterBase));
    QCOMPARE(request.signature(), QByteArray(kTwitterSignature));
    // realm comes first and empty; the header percent-encodes the signature's + and =, unlike
    // signature().
    QCOMPARE(request.authorizationHeader(),
             QByteArray("OAuth realm=\"\", oauth_consumer_key=\"xvz1evFS4wEEPTGEFPHBog\", "
                        "oauth_token=\"379629081-TrCcUDmFiGpMDrEGElAFRpVFFO2IwXVlP3tqZFKd\", "
                        "oauth_signature_method=\"HMAC-SHA1\", "
                        "oauth_signature=\"hCtSmYh%2BiHYCEqBWrE7C7hYmtUk%3D\", "
                        "oauth_timestamp=\"1318622958\", "
                        "oauth_nonce=\"kYjzVBB8Y0ZFabxSWbWovY3uYSQ2pTgmZeNu2VS4cg\", "
                        "oauth_version=\"1.0\""));
  }

  // A GET's parameters travel in the query and are signed from it; a multipart body's
  // parts are never signed; a request without a token key names no token.
  void signedParametersFollowTheBody() {
    // The empty token ({}) below means the header names no oauth_token.
    const QNOAuthConsumer consumer{QStringLiteral("key"), QStringLiteral("secret")};
    const QNOAuthRequest get(QStringLiteral("https://h.example/list"), consumer, {},
                             {{QStringLiteral("q"), QStringLiteral("a b&c=d?")}}, "GET");
    // For a GET the parameters move into the query, with & = ? encoded so they stay one value.
    QCOMPARE(get.url().query(QUrl::FullyEncoded), QStringLiteral("q=a%20b%26c%3Dd%3F"));
    QVERIFY(get.postData().isEmpty());
    QVERIFY(get.signedParameters().contains({QStringLiteral("q"), QStringLiteral("a b&c=d?")}));
    // In the base string the query value is encoded a second time: %20 becomes %2520.
    QVERIFY(get.signatureBaseString().contains("q%3Da%2520b%2526c%253Dd%253F"));
    QVERIFY(!get.authorizationHeader().contains("oauth_token"));

    const QNOAuthRequest multipart(QStringLiteral("https://h.example/up"), consumer,
                                   {QStringLiteral("t"), QStringLiteral("s")},
                                   {{QStringLiteral("status"), QStringLiteral("hi")}}, "POST",
                                   QNOAuthRequest::MultipartFormBody);
    // Six means only the OAuth parameters are signed (consumer key, token, signature method,
    // timestamp, nonce and version), not status.
    QCOMPARE(multipart.signedParameters().size(), 6);
    QVERIFY(!multipart.signatureBaseString().contains("status"));
  }

  // A nonce is a fresh UUID, a timestamp the current Unix time.
  void nonceAndTimestampAreFresh() {
    const QNOAuthConsumer consumer{QStringLiteral("k"), QStringLiteral("s")};
    const QNOAuthRequest first(QStringLiteral("https://h.example/"), consumer, {}, {}, "POST");
    const QNOAuthRequest second(QStringLiteral("https://h.example/"), consumer, {}, {}, "POST");
    // A missing name yields an empty string, so the size check below would fail.
    const auto valueOf = [](const QNOAuthRequest &request, const QString &name) {
      for (const auto &[key, value] : request.signedParameters())
        if (key == name)
          return value;
      return QString();
    };
    const QString nonce = valueOf(first, QStringLiteral("oauth_nonce"));
    // 36 characters is the length of a UUID's hyphenated text without braces.
    QCOMPARE(nonce.size(), 36);
    QVERIFY(nonce != valueOf(second, QStringLiteral("oauth_nonce")));
    // Allows 2 s between building the request and reading the clock.
    QVERIFY(qAbs(valueOf(first, QStringLiteral("oauth_timestamp")).toLongLong() -
                 QDateTime::currentSecsSinceEpoch()) <= 2);
  }

  // The token answer's three fields, percent-decoded; a missing secret leaves the token
  // unable to sign.
  void tokenFromAnswer() {
    // Unknown fields such as other=x are ignored, and values are percent-decoded: ab%2Fc gives
    // ab/c.
    const QNOAuthToken token = QNOAuthToken::fromHTTPResponseBody(
        "oauth_token=ab%2Fc&oauth_token_secret=s%3Dt&oauth_session_handle=h&other=x");
    QCOMPARE(token.key, QStringLiteral("ab/c"));
    QCOMPARE(token.secret, QStringLiteral("s=t"));
    QCOMPARE(token.sessionHandle, QStringLiteral("h"));
    QVERIFY(token.isComplete());
    // Completeness needs both a key and a secret; an HTML error page yields neither.
    QVERIFY(!QNOAuthToken::fromHTTPResponseBody("oauth_token=only").isComplete());
    QVERIFY(!QNOAuthToken::fromHTTPResponseBody("<html>error</html>").isComplete());
  }
};

QUILL_TEST(OAuthSignatureTest)
#include "OAuthSignatureTest.moc"
