/*
 * Holds the Weibo OAuth 2.0 login (user id, access token and expiry in Unix seconds) and the
 * requests running under it. The constructor reads the stored login, but a login that arrived
 * meanwhile wins. The delegate hears engineAlreadyLoggedIn from whichever comes later: that read
 * or setDelegate(). Login goes authorizeURL(), then a redirect carrying a code, then
 * requestAccessTokenWithAuthorizeCode(), and ends in loginFinished() or failLogin(). Requests are
 * parented to the engine, tracked through QPointer and dropped from m_requests on done.
 */
#include "QNWeiboEngine.h"

#include "QNWeiboEngineDelegate.h"
#include "QNWeiboError.h"
#include "QNWeiboRequest.h"
#include "WeiboJson.h"
#include "common/CredentialStore.h"
#include "common/DiagnosticLog.h"
#include "common/NotificationCenter.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QTimer>
#include <QUrlQuery>

namespace {
const QString kAccount = QStringLiteral("WeiBoLogin");
const QString kUserID = QStringLiteral("WeiBoUserID");
const QString kAccessToken = QStringLiteral("WeiBoAccessToken");
const QString kExpireTime = QStringLiteral("WeiBoExpireTime");

// Fractional seconds, compared against m_expireTime.
double now() {
  return QDateTime::currentMSecsSinceEpoch() / 1000.0;
}

} // namespace

QNWeiboEngine::QNWeiboEngine(const SocialSettings &settings, QObject *parent)
    : QObject(parent), m_settings(settings), m_store(new CredentialStore(serviceName(), this)) {
  m_store->read(kAccount, [this](const CredentialStore::Entry &entry) {
    if (m_accessToken.isEmpty()) {
      m_userID = entry.value(kUserID).toString();
      m_accessToken = entry.value(kAccessToken).toString();
      // A missing expiry reads as 0, which isAuthorizeExpired() treats as past, so that entry is
      // removed.
      m_expireTime = entry.value(kExpireTime).toString().toDouble();
    }
    m_restored = true;
    Q_EMIT restored();
    // isLogined() here may itself wipe an expired stored login.
    if (m_delegate && isLogined())
      m_delegate->engineAlreadyLoggedIn(this);
  });
}

QNWeiboEngine::~QNWeiboEngine() = default;

QString QNWeiboEngine::serviceName() const {
  return QStringLiteral("WB_") + appKey() + QStringLiteral("_WeiBoServiceName");
}

bool QNWeiboEngine::isLogined() {
  // Expiry is checked last, so its wipe can run only when both id and token are held.
  return !m_userID.isEmpty() && !m_accessToken.isEmpty() && !isAuthorizeExpired();
}

QString QNWeiboEngine::accessToken() {
  return isLogined() ? m_accessToken : QString();
}

bool QNWeiboEngine::isAuthorizeExpired() {
  // The exact expiry second still counts as valid. Once it has passed, a held login is wiped once,
  // and later calls find the fields empty.
  if (now() <= m_expireTime)
    return false;
  if (!m_userID.isEmpty() || !m_accessToken.isEmpty())
    deleteAuthorizeDataInKeychain();
  return true;
}

QUrl QNWeiboEngine::apiURL(const QString &method) const {
  // apiURL("statuses/update.json") gives "/2/statuses/update.json" on the API host.
  return SocialSettings::onHost(m_settings.weiboAPIHost, QStringLiteral("/2/") + method);
}

QUrl QNWeiboEngine::authorizeURL() const {
  const QString base =
      SocialSettings::onHost(m_settings.weiboOAuthHost, QStringLiteral("/oauth2/authorize"))
          .toString();
  const WeiboParams params{{QStringLiteral("client_id"), appKey()},
                           {QStringLiteral("response_type"), QStringLiteral("code")},
                           {QStringLiteral("redirect_uri"), redirectURI()},
                           {QStringLiteral("display"), QStringLiteral("mobile")}};
  return QUrl(WeiboUlti::WBRequestURLWithBaseURL(base, params, QStringLiteral("GET")),
              QUrl::StrictMode);
}

QString QNWeiboEngine::authorizeCode(const QUrl &address) {
  return QUrlQuery(address).queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
}

void QNWeiboEngine::requestAccessTokenWithAuthorizeCode(const QString &code) {
  const WeiboParams params{{QStringLiteral("client_id"), appKey()},
                           {QStringLiteral("client_secret"), appSecret()},
                           {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                           {QStringLiteral("redirect_uri"), redirectURI()},
                           {QStringLiteral("code"), code}};
  auto *request = QNWeiboRequest::requestWithURL(
      SocialSettings::onHost(m_settings.weiboOAuthHost, QStringLiteral("/oauth2/access_token")),
      QStringLiteral("POST"), params, kLoginRequestIdentifier);
  connect(request, &QNWeiboRequest::didFinishLoadingWithResult, this,
          [this](QNWeiboRequest *, const QVariantMap &result) { loginFinished(result); });
  connect(request, &QNWeiboRequest::didFailWithError, this,
          [this](QNWeiboRequest *, const QNWeiboError &) { failLogin(); });
  addRequest(request);
}

void QNWeiboEngine::loginFinished(const QVariantMap &result) {
  const QVariantMap answer = result.value(QNWeiboRequest::kResultJsonData).toMap();
  const QString token = WeiboJson::text(answer.value(QStringLiteral("access_token")));
  const QString uid = WeiboJson::text(answer.value(QStringLiteral("uid")));
  // The login fails on an error entry or on a missing token or uid.
  if (result.contains(QNWeiboRequest::kResultError) || token.isEmpty() || uid.isEmpty()) {
    failLogin();
    return;
  }
  m_accessToken = token;
  m_userID = uid;
  // With expires_in 3600 at now 1000.5, the expiry is 4600.5. A missing expires_in gives the
  // current time, which counts as expired within a second.
  m_expireTime = now() + double(answer.value(QStringLiteral("expires_in")).toLongLong());
  saveAuthorizeDataToKeychain();
  if (m_delegate)
    m_delegate->engineDidLogIn(this);
  NotificationCenter::defaultCenter().postNotification(kLoginedNotification, this);
}

void QNWeiboEngine::failLogin() {
  QUILL_LOG_ERROR("Weibo login failed", QNWeiboError::kDomain, QNWeiboError::SDKError, "203");
  const QNWeiboError error = QNWeiboError::sdk("203");
  if (m_delegate)
    m_delegate->engineDidFailToLogIn(this, error);
  Q_EMIT loginFailed(error);
}

void QNWeiboEngine::logOut() {
  deleteAuthorizeDataInKeychain();
  // The delegate is told on a later event-loop turn, after logOut() returns; nothing runs if the
  // engine is destroyed first.
  QTimer::singleShot(0, this, [this] {
    if (m_delegate)
      m_delegate->engineDidLogOut(this);
  });
}

void QNWeiboEngine::saveAuthorizeDataToKeychain() {
  m_store->write(kAccount, {{kUserID, m_userID},
                            {kAccessToken, m_accessToken},
                            {kExpireTime, QString::asprintf("%lf", m_expireTime)}});
}

void QNWeiboEngine::deleteAuthorizeDataInKeychain() {
  m_userID.clear();
  m_accessToken.clear();
  m_expireTime = 0;
  m_store->remove(kAccount);
}

void QNWeiboEngine::addRequest(QNWeiboRequest *request) {
  if (!request)
    return;
  // The engine becomes the request's parent, and done() removes it from the list.
  request->setParent(this);
  m_requests.append(request);
  connect(request, &QNWeiboRequest::done, this,
          [this](QNWeiboRequest *finished) { m_requests.removeAll(finished); });
  request->start(this);
}

void QNWeiboEngine::cancelAllRequest() {
  // A copy is walked because cancelling may lead to done() and removal from m_requests.
  for (const QPointer<QNWeiboRequest> &request : QList(m_requests)) {
    if (request)
      request->cancel();
  }
}

void QNWeiboEngine::cancelRequestWithIdentifier(const QString &identifier) {
  for (QNWeiboRequest *request : requestsWithIdentifer(identifier))
    request->cancel();
}

QList<QNWeiboRequest *> QNWeiboEngine::requestsWithIdentifer(const QString &identifier) const {
  QList<QNWeiboRequest *> found;
  for (const QPointer<QNWeiboRequest> &request : m_requests) {
    // Destroyed and finished requests are skipped.
    if (request && !request->isFinished() && request->identifier() == identifier)
      found.append(request);
  }
  return found;
}

QNetworkAccessManager *QNWeiboEngine::network() {
  // Created on first use, parented to the engine.
  if (!m_network)
    m_network = new QNetworkAccessManager(this);
  return m_network;
}

void QNWeiboEngine::setDelegate(QNWeiboEngineDelegate *delegate) {
  // Setting the same delegate again does not repeat engineAlreadyLoggedIn.
  if (delegate == m_delegate)
    return;
  m_delegate = delegate;
  // Before the stored login is read, the constructor's callback tells the delegate instead.
  if (m_delegate && m_restored && isLogined())
    m_delegate->engineAlreadyLoggedIn(this);
}
