#pragma once

#include "HttpCall.h"
#include "QNOAuthConsumer.h"
#include "QNOAuthRequest.h"
#include "QNOAuthToken.h"

#include <QObject>

#include <QUrl>
#include <functional>

class CredentialStore;

// The three-legged OAuth 1.0 client of one service: request token, the user's
// authorisation in a web page, access token. The access token is kept in the
// credential store under serviceName() (account "OAuth", values
// "OAuthUserID", "OAuthAccessToken", "OAuthAccessSecret") and read back when
// the engine is made; restored() tells when that read has answered. A stored
// entry without both token values reads as signed out.
//
// The token requests are values (requestTokenCall(), accessTokenCall()) run
// by loadToken() on a worker; their results are handed back on the main
// thread. Main thread otherwise.
class QNOAuthEngine : public QObject {
  Q_OBJECT
public:
  struct Endpoints {
    QUrl requestURL;
    QUrl authorizeURL;
    QUrl accessURL;
    QUrl authorizeCallbackURL;
  };

  // serviceFormat holds "%1" for the consumer key.
  QNOAuthEngine(const QNOAuthConsumer &consumer, const Endpoints &endpoints,
                const QString &serviceFormat = QStringLiteral("OAUTH_%1_ServiceName"),
                QObject *parent = nullptr);
  ~QNOAuthEngine() override;

  QString serviceName() const { return m_serviceFormat.arg(m_consumer.key); }
  const Endpoints &endpoints() const { return m_endpoints; }
  const QNOAuthConsumer &consumer() const { return m_consumer; }
  const QNOAuthToken &requestToken() const { return m_requestToken; }
  const QNOAuthToken &accessToken() const { return m_accessToken; }
  bool isRestored() const { return m_restored; }
  bool isLogined() const { return m_accessToken.isComplete(); }

  HttpCall requestTokenCall() const;
  HttpCall accessTokenCall() const;
  // Runs a token call (blocking; off the main thread); an empty token, with a
  // log line, when it failed or the answer lacks the token's fields.
  static QNOAuthToken loadToken(const HttpCall &call);

  // Keeps a request token with a key; false (and none kept) otherwise.
  bool setRequestToken(const QNOAuthToken &token);
  // The authorisation page for the request token held.
  QUrl authorizationPage() const;
  // Whether a redirect is the service's answer for the request token held:
  // the callback's scheme, host, port and path, carrying that token.
  bool acceptsCallback(const QUrl &redirect) const;
  // Keeps and stores a complete access token; an incomplete one changes
  // nothing and gives false.
  bool setAccessToken(const QNOAuthToken &token);
  // Forgets the access token and removes the stored login; removed runs once
  // the store has answered (the engine must live until then).
  void logOut(std::function<void()> removed = {});

Q_SIGNALS:
  void restored();

private:
  void readAuthorizeDataFromKeychain();
  void saveAuthorizeDataToKeychain();

  QNOAuthConsumer m_consumer;
  Endpoints m_endpoints;
  QString m_serviceFormat;
  QNOAuthToken m_requestToken;
  QNOAuthToken m_accessToken;
  CredentialStore *m_store;
  bool m_restored = false;
};
