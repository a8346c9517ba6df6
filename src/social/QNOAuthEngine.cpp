/*
 * Drives the three legs of an OAuth 1.0 login for one service and keeps the resulting access token
 * in a credential store. Construction starts an asynchronous read of the stored token, and its
 * answer sets m_restored and emits restored(). The token calls are built as HttpCall values so
 * loadToken() can run them off the main thread. The caller then feeds the parsed tokens back
 * through setRequestToken() and setAccessToken(). The request token lives only between those two
 * steps: authorizationPage(), accessTokenCall() and acceptsCallback() read it, and
 * setAccessToken() clears it.
 */
#include "QNOAuthEngine.h"

#include "common/CredentialStore.h"
#include "common/DiagnosticLog.h"

#include <QUrlQuery>

namespace {
const QString kAccount = QStringLiteral("OAuth");
const QString kUserId = QStringLiteral("OAuthUserID");
const QString kTokenKey = QStringLiteral("OAuthAccessToken");
const QString kTokenSecret = QStringLiteral("OAuthAccessSecret");
// Timeout for both token calls: 20 seconds.
constexpr int kTokenTimeoutMs = 20000;
} // namespace

// serviceName() reads m_consumer and m_serviceFormat, which are declared, and so initialised,
// before m_store.
QNOAuthEngine::QNOAuthEngine(const QNOAuthConsumer &consumer, const Endpoints &endpoints,
                             const QString &serviceFormat, QObject *parent)
    : QObject(parent), m_consumer(consumer), m_endpoints(endpoints), m_serviceFormat(serviceFormat),
      m_store(new CredentialStore(serviceName(), this)) {
  readAuthorizeDataFromKeychain();
}

QNOAuthEngine::~QNOAuthEngine() = default;

HttpCall QNOAuthEngine::requestTokenCall() const {
  // No token is passed, so this leg is signed with the consumer credentials alone and its header
  // has no oauth_token.
  return QNOAuthRequest(m_endpoints.requestURL.toString(), m_consumer, {}, {}, "POST")
      .call(kTokenTimeoutMs);
}

HttpCall QNOAuthEngine::accessTokenCall() const {
  // Signed with the request token held, so a sign-in must have called setRequestToken() first.
  return QNOAuthRequest(m_endpoints.accessURL.toString(), m_consumer, m_requestToken, {}, "POST")
      .call(kTokenTimeoutMs);
}

// Static and blocking, so it can run on a worker with a copied call and no engine.
QNOAuthToken QNOAuthEngine::loadToken(const HttpCall &call) {
  const HttpCall::Answer answer = call.run();
  if (!answer.succeeded()) {
    QUILL_LOG_ERROR("token request failed", call.url.host(), answer.status, answer.error);
    return {};
  }
  // A body without oauth_token or oauth_token_secret parses to empty fields, which the check below
  // rejects.
  const QNOAuthToken token = QNOAuthToken::fromHTTPResponseBody(answer.body);
  if (!token.isComplete()) {
    QUILL_LOG_ERROR("token answer incomplete", call.url.host(), answer.status,
                    QStringLiteral("no token key or secret"));
    return {};
  }
  return token;
}

bool QNOAuthEngine::setRequestToken(const QNOAuthToken &token) {
  // A token with an empty key is replaced by a default one, so a failed first leg leaves no stale
  // request token behind.
  m_requestToken = token.key.isEmpty() ? QNOAuthToken() : token;
  return !token.key.isEmpty();
}

QUrl QNOAuthEngine::authorizationPage() const {
  QUrl page = m_endpoints.authorizeURL;
  const QString query = page.query(QUrl::FullyEncoded);
  // Appends to any query the authorize URL already has: "?x=1" becomes "?x=1&oauth_token=<key>".
  // The key is encoded here, and StrictMode takes the encoded text as it is.
  page.setQuery((query.isEmpty() ? query : query + QLatin1Char('&')) +
                    QStringLiteral("oauth_token=") +
                    QString::fromLatin1(OAuthSignature::percentEncode(m_requestToken.key)),
                QUrl::StrictMode);
  return page;
}

bool QNOAuthEngine::acceptsCallback(const QUrl &redirect) const {
  const QUrl &callback = m_endpoints.authorizeCallbackURL;
  // With no request token held, every redirect is refused, so an empty oauth_token can never match
  // an empty key. Any query other than oauth_token is not compared.
  if (m_requestToken.key.isEmpty() || redirect.scheme() != callback.scheme() ||
      redirect.host() != callback.host() || redirect.port() != callback.port() ||
      redirect.path() != callback.path())
    return false;
  return QUrlQuery(redirect).queryItemValue(QStringLiteral("oauth_token"), QUrl::FullyDecoded) ==
         m_requestToken.key;
}

bool QNOAuthEngine::setAccessToken(const QNOAuthToken &token) {
  if (!token.isComplete())
    return false;
  m_accessToken = token;
  // Clearing the request token makes acceptsCallback() refuse redirects until the next sign-in.
  m_requestToken = {};
  saveAuthorizeDataToKeychain();
  return true;
}

void QNOAuthEngine::logOut(std::function<void()> removed) {
  // Cleared at once, so isLogined() is false before the store answers. The store's success flag is
  // ignored.
  m_accessToken = {};
  m_store->remove(kAccount, [removed](bool) {
    if (removed)
      removed();
  });
}

void QNOAuthEngine::readAuthorizeDataFromKeychain() {
  // A token with only one of its two values is dropped below, so a partial entry reads as signed
  // out.
  m_store->read(kAccount, [this](const CredentialStore::Entry &entry) {
    // A login made meanwhile is newer than the stored one.
    if (!isLogined())
      m_accessToken =
          QNOAuthToken(entry.value(kTokenKey).toString(), entry.value(kTokenSecret).toString());
    if (!m_accessToken.isComplete())
      m_accessToken = {};
    m_restored = true;
    Q_EMIT restored();
  });
}

void QNOAuthEngine::saveAuthorizeDataToKeychain() {
  // The user id is always written empty.
  m_store->write(
      kAccount,
      {{kUserId, QString()}, {kTokenKey, m_accessToken.key}, {kTokenSecret, m_accessToken.secret}});
}
