#pragma once

#include "HttpCall.h"
#include "MultipartBody.h"
#include "OAuthSignature.h"
#include "QNOAuthConsumer.h"
#include "QNOAuthToken.h"

#include <QMap>

// A request signed with OAuth 1.0 HMAC-SHA1. The body is built when the
// request is made: a form body (type 1, text parameters only), a multipart
// body (type 2, texts, pictures and data) or none (GET, DELETE or any other
// type). A GET's parameters go into the address's query instead. Signed are
// the OAuth parameters, the address's query and a form body's fields (never
// multipart parts). The nonce is a fresh UUID and the timestamp the current
// Unix time unless set. A value; any thread.
class QNOAuthRequest {
public:
  enum PostDataType { NoBody = 0, FormBody = 1, MultipartFormBody = 2 };
  using Parameters = MultipartBody::Fields;

  QNOAuthRequest(const QString &url, const QNOAuthConsumer &consumer, const QNOAuthToken &token,
                 const Parameters &params, const QByteArray &httpMethod,
                 int postDataType = FormBody, const QString &realm = {});

  void setOAuthParameter(const QString &name, const QString &value);
  void setNonce(const QString &nonce) { m_nonce = nonce; }
  void setTimestamp(const QString &timestamp) { m_timestamp = timestamp; }

  QUrl url() const { return m_url; }
  QByteArray httpMethod() const { return m_method; }
  QByteArray postData() const { return m_postData; }
  QByteArray contentType() const { return m_contentType; }

  OAuthSignature::Parameters signedParameters() const;
  QByteArray signatureBaseString() const;
  QByteArray signature() const;
  QByteArray authorizationHeader() const;
  // The request with its "Authorization" header, ready to run.
  HttpCall call(int timeoutMs = 20000) const;

private:
  QUrl m_url;
  QNOAuthConsumer m_consumer;
  QNOAuthToken m_token;
  QString m_realm;
  QByteArray m_method;
  QByteArray m_postData;
  QByteArray m_contentType;
  QString m_nonce;
  QString m_timestamp;
  QMap<QString, QString> m_extraOAuthParameters;
};
