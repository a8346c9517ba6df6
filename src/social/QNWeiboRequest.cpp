/*
 * Builds one call to the Weibo service, sends it and turns its reply into exactly one report. The
 * factories only build the request. start() adds the engine's token and sends the call through the
 * engine's network access. The reply's metaDataChanged signal yields didReceiveResponse at most
 * once. Its finished signal goes to handleResponseData when an HTTP status arrived, and to
 * failWith when none did. Every path ends in finishWith or failWith; both set m_finished, emit
 * their signal, then end() emits done and schedules the request's deletion, and m_finished stops a
 * second report.
 */
#include "QNWeiboRequest.h"

#include "QNWeiboEngine.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {
// The service's errors that mean the token is no good any more.
bool rejectsToken(const QVariantMap &answer) {
  // A missing "error" field reads as an empty string, so answers without one never match.
  const QString error = answer.value(QStringLiteral("error")).toString();
  return error == QLatin1String("invalid_access_token") || error == QLatin1String("expired_token");
}
} // namespace

QNWeiboRequest::QNWeiboRequest(const QUrl &url, const QString &httpMethod,
                               const WeiboParams &params, const QString &identifier,
                               bool needAuthorize)
    : m_url(url), m_httpMethod(httpMethod), m_params(params), m_identifier(identifier),
      m_needAuthorize(needAuthorize) {}

QNWeiboRequest *
QNWeiboRequest::apiRequestWithMethod(const QNWeiboEngine &engine, const QString &method,
                                     const QString &httpMethod, const WeiboParams &params,
                                     const QString &identifier, bool needAuthorize) {
  // The address is fixed now from this engine; start() takes its token from whichever engine it is
  // given.
  return new QNWeiboRequest(engine.apiURL(method), httpMethod, params, identifier, needAuthorize);
}

QNWeiboRequest *QNWeiboRequest::requestWithURL(const QUrl &url, const QString &httpMethod,
                                               const WeiboParams &params,
                                               const QString &identifier) {
  return new QNWeiboRequest(url, httpMethod, params, identifier, false);
}

QNWeiboRequest *QNWeiboRequest::authorizedRequestWithURL(const QUrl &url, const QString &httpMethod,
                                                         const WeiboParams &params,
                                                         const QString &identifier) {
  return new QNWeiboRequest(url, httpMethod, params, identifier, true);
}

QNWeiboEngine *QNWeiboRequest::weiboEngine() const {
  return m_weiboEngine;
}

void QNWeiboRequest::start(QNWeiboEngine *engine) {
  // Held as a QPointer, so handleResponseData sees null if the engine is deleted meanwhile.
  m_weiboEngine = engine;
  // A copy, so the token goes only into this send and params() keeps the caller's list.
  WeiboParams params = m_params;
  if (m_needAuthorize) {
    const QString token = engine->accessToken();
    if (token.isEmpty()) {
      // Reported from the event loop, like every other outcome.
      QTimer::singleShot(0, this, [this] {
        failWith({QNWeiboError::kDomain, QNWeiboError::NotAuthorized, {}});
      });
      return;
    }
    params.append({QStringLiteral("access_token"), token});
  }
  // The base goes in fully encoded and is parsed strictly, so existing percent escapes are kept as
  // they are.
  const QUrl address(
      WeiboUlti::WBRequestURLWithBaseURL(m_url.toString(QUrl::FullyEncoded), params, m_httpMethod),
      QUrl::StrictMode);
  QNetworkRequest request(address);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  // A transfer stalled this long is aborted; with no status yet it reaches finished as a network
  // failure.
  request.setTransferTimeout(kTimeoutMs);
  QByteArray body;
  // Compared case-sensitively: only "POST" gets a form body, and any other verb is sent with an
  // empty body.
  if (m_httpMethod == QLatin1String("POST"))
    body = WeiboUlti::WBParamstringWithDictionary(params).toUtf8();
  m_reply = engine->network()->sendCustomRequest(request, m_httpMethod.toLatin1(), body);
  // Owned by the request, so it goes with the request at the latest.
  m_reply->setParent(this);
  connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The status is invalid until headers arrive, and the signal can fire more than once.
    if (m_responded || !status.isValid())
      return;
    m_responded = true;
    Q_EMIT didReceiveResponse(this, status.toInt());
  });
  connect(m_reply, &QNetworkReply::finished, this, [this] {
    QNetworkReply *reply = m_reply;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An HTTP answer, even an error status, is the service's word; no answer is a failure.
    if (status.isValid())
      handleResponseData(status.toInt(), reply->readAll());
    else
      failWith({QStringLiteral("QNetworkReply"),
                int(reply->error()),
                {{QStringLiteral("description"), reply->errorString()}}});
    // Deleting the reply directly inside its own finished signal is not allowed.
    reply->deleteLater();
  });
}

void QNWeiboRequest::handleResponseData(int status, const QByteArray &body) {
  // The raw body is emitted before any parsing, and before the guard.
  Q_EMIT didReceiveRawData(this, body);
  if (m_finished)
    return;
  QVariantMap result{{kResultData, body}};
  QJsonParseError parse;
  const QJsonDocument document = QJsonDocument::fromJson(body, &parse);
  // A body such as "<html>" ends with only the data key and the SDK error "200".
  if (parse.error != QJsonParseError::NoError || document.isNull()) {
    result.insert(kResultError, QVariant::fromValue(QNWeiboError::sdk("200")));
    finishWith(result);
    return;
  }
  const QVariant json = document.toVariant();
  result.insert(kResultJsonData, json);
  // A JSON array gives an empty answer, so it is never an API error when its status is 2xx.
  const QVariantMap answer = document.isObject() ? json.toMap() : QVariantMap();
  const QVariant errorCode = answer.value(QStringLiteral("error_code"));
  // An error_code of 200 counts as success; any other value is an error. For example,
  // {"error_code":10} with status 200 becomes APIError.
  const bool apiError = errorCode.isValid() && errorCode.toInt() != 200;
  // A JSON object without error_code but with status 403 is still APIError, with "http_status" 403
  // in its userInfo.
  if (apiError || status < 200 || status > 299) {
    QVariantMap info = answer;
    info.insert(QStringLiteral("http_status"), status);
    result.insert(kResultError, QVariant::fromValue(QNWeiboError{QNWeiboError::kDomain,
                                                                 QNWeiboError::APIError, info}));
  }
  // The logout happens before the result is reported, whatever the status.
  if (rejectsToken(answer) && m_weiboEngine)
    m_weiboEngine->logOut();
  finishWith(result);
}

void QNWeiboRequest::cancel() {
  if (m_finished)
    return;
  if (m_reply) {
    // Disconnected first, so the finished signal sent by abort() cannot report a network failure
    // in place of 204.
    m_reply->disconnect(this);
    m_reply->abort();
    m_reply->deleteLater();
  }
  // m_reply is null when start() never sent, for example while the missing-token report is
  // pending.
  failWith({QNWeiboError::kDomain, QNWeiboError::Cancelled, {}});
}

void QNWeiboRequest::finishWith(const QVariantMap &result) {
  // There is no guard here; handleResponseData checks m_finished before it calls this.
  m_finished = true;
  // Stored before the signal, so receivers can also read it through requestResult().
  m_requestResult = result;
  Q_EMIT didFinishLoadingWithResult(this, result);
  end();
}

void QNWeiboRequest::failWith(const QNWeiboError &error) {
  if (m_finished)
    return;
  m_finished = true;
  Q_EMIT didFailWithError(this, error);
  end();
}

void QNWeiboRequest::end() {
  // Emitted after the report, so the engine drops the request only once everyone has heard.
  // deleteLater keeps the pointer usable for the rest of this turn.
  Q_EMIT done(this);
  deleteLater();
}
