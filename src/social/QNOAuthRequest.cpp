/*
 * Builds one OAuth 1.0 signed HTTP request. The constructor fixes the method, address, body and
 * content type, and everything else is derived from those fields on demand. signedParameters()
 * gathers the OAuth fields, the extra OAuth parameters, the query pairs and a form body's pairs;
 * signature() signs their base string, and authorizationHeader() lists the same OAuth fields with
 * that signature. call() packs the result into an HttpCall. Nonce and timestamp are fixed at
 * construction, so repeated headers share them unless setNonce() or setTimestamp() change them.
 */
#include "QNOAuthRequest.h"

#include <QDateTime>
#include <QUrlQuery>
#include <QUuid>

namespace {
using OAuthSignature::percentEncode;

// Only QString values are written, so byte-array fields such as pictures never reach a form body
// or query. Pairs keep the order of params, and an empty value still gives "name=".
QByteArray formPairs(const QNOAuthRequest::Parameters &params) {
  QByteArrayList pairs;
  for (const auto &[name, value] : params) {
    if (value.typeId() == QMetaType::QString)
      pairs.append(percentEncode(name) + '=' + percentEncode(value.toString()));
  }
  return pairs.join('&');
}

QByteArray quoted(const QString &name, const QString &value) {
  return percentEncode(name) + "=\"" + percentEncode(value) + '"';
}
} // namespace

QNOAuthRequest::QNOAuthRequest(const QString &url, const QNOAuthConsumer &consumer,
                               const QNOAuthToken &token, const Parameters &params,
                               const QByteArray &httpMethod, int postDataType, const QString &realm)
    : m_url(url), m_consumer(consumer), m_token(token), m_realm(realm),
      m_method(httpMethod.toUpper()),
      m_nonce(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()),
      m_timestamp(QString::number(QDateTime::currentSecsSinceEpoch())) {
  // The method is already upper-cased, so "get" counts as GET here.
  const bool bodiless = m_method == "GET" || m_method == "DELETE";
  if (m_method == "GET" && !params.isEmpty()) {
    // Parameters are appended to any existing query: "?a=1" with {b: "2"} becomes "?a=1&b=2".
    const QByteArray query = m_url.query(QUrl::FullyEncoded).toLatin1();
    m_url.setQuery(QString::fromLatin1((query.isEmpty() ? query : query + '&') + formPairs(params)),
                   QUrl::StrictMode);
  }
  if (bodiless)
    return;
  // Any other postDataType, NoBody included, leaves body and content type empty, so call() sends
  // no Content-Type.
  if (postDataType == FormBody) {
    m_postData = formPairs(params);
    m_contentType = "application/x-www-form-urlencoded";
  } else if (postDataType == MultipartFormBody) {
    m_postData = MultipartBody::build(params);
    m_contentType = MultipartBody::contentType();
  }
}

void QNOAuthRequest::setOAuthParameter(const QString &name, const QString &value) {
  // An empty name or value is ignored, and a repeated name replaces the earlier value.
  if (!name.isEmpty() && !value.isEmpty())
    m_extraOAuthParameters.insert(name, value);
}

OAuthSignature::Parameters QNOAuthRequest::signedParameters() const {
  OAuthSignature::Parameters params{
      {QStringLiteral("oauth_consumer_key"), m_consumer.key},
      {QStringLiteral("oauth_signature_method"), QStringLiteral("HMAC-SHA1")},
      {QStringLiteral("oauth_timestamp"), m_timestamp},
      {QStringLiteral("oauth_nonce"), m_nonce},
      {QStringLiteral("oauth_version"), QStringLiteral("1.0")},
  };
  // oauth_token is signed only when a token key exists, which matches authorizationHeader().
  if (!m_token.key.isEmpty())
    params.append({QStringLiteral("oauth_token"), m_token.key});
  for (auto extra = m_extraOAuthParameters.cbegin(); extra != m_extraOAuthParameters.cend();
       ++extra)
    params.append({extra.key(), extra.value()});
  // The query is signed whatever the method; a multipart body never is.
  params += OAuthSignature::decodePairs(m_url.query(QUrl::FullyEncoded).toLatin1(), false);
  // Only a form body's pairs are signed, because a multipart body's content type differs.
  if (m_contentType.startsWith("application/x-www-form-urlencoded"))
    params += OAuthSignature::decodePairs(m_postData, true);
  return params;
}

QByteArray QNOAuthRequest::signatureBaseString() const {
  return OAuthSignature::baseString(m_method, m_url, signedParameters());
}

QByteArray QNOAuthRequest::signature() const {
  return OAuthSignature::sign(signatureBaseString(), m_consumer.secret, m_token.secret);
}

QByteArray QNOAuthRequest::authorizationHeader() const {
  // realm is always present, as realm="" when none was given.
  QByteArray header = "OAuth " + quoted(QStringLiteral("realm"), m_realm) + ", " +
                      quoted(QStringLiteral("oauth_consumer_key"), m_consumer.key) + ", ";
  if (!m_token.key.isEmpty())
    header += quoted(QStringLiteral("oauth_token"), m_token.key) + ", ";
  // The signature is recomputed on each call. Timestamp and nonce are written without
  // percent-encoding.
  header += quoted(QStringLiteral("oauth_signature_method"), QStringLiteral("HMAC-SHA1")) + ", " +
            quoted(QStringLiteral("oauth_signature"), QString::fromLatin1(signature())) + ", " +
            "oauth_timestamp=\"" + m_timestamp.toUtf8() + "\", oauth_nonce=\"" + m_nonce.toUtf8() +
            "\", oauth_version=\"1.0\"";
  // Extras follow QMap order, sorted by name, after the standard fields.
  for (auto extra = m_extraOAuthParameters.cbegin(); extra != m_extraOAuthParameters.cend();
       ++extra)
    header += ", " + quoted(extra.key(), extra.value());
  return header;
}

HttpCall QNOAuthRequest::call(int timeoutMs) const {
  HttpCall call;
  call.url = m_url;
  call.method = m_method;
  call.body = m_postData;
  call.timeoutMs = timeoutMs;
  // The header is built from the current nonce and timestamp, so setters must run before call().
  call.headers.append({"Authorization", authorizationHeader()});
  if (!m_contentType.isEmpty())
    call.headers.append({"Content-Type", m_contentType});
  return call;
}
