#pragma once

#include <QByteArray>
#include <QString>

// A request or access token of an OAuth 1.0 service; a default token has every
// field empty. A value; any thread.
class QNOAuthToken {
public:
  QNOAuthToken() = default;
  QNOAuthToken(const QString &key, const QString &secret) : key(key), secret(secret) {}

  // The fields "oauth_token", "oauth_token_secret" and "oauth_session_handle"
  // of a form-encoded token answer; other names are ignored, missing ones stay
  // empty.
  static QNOAuthToken fromHTTPResponseBody(const QByteArray &body);

  // Both key and secret are there: a token that can sign.
  bool isComplete() const { return !key.isEmpty() && !secret.isEmpty(); }

  QString key;
  QString secret;
  QString sessionHandle;
};
