#pragma once

#include "QNWeiboError.h"
#include "SocialSettings.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

class CredentialStore;
class QNWeiboEngineDelegate;
class QNWeiboRequest;
class QNetworkAccessManager;

// The Weibo client's connection: the OAuth 2.0 authorisation-code login,
// the login kept in the credential store under "WB_<app key>_WeiBoServiceName"
// (account "WeiBoLogin", values "WeiBoUserID", "WeiBoAccessToken" and
// "WeiBoExpireTime", the Unix time written with "%lf"), and the calls now
// running. Every engine reads the stored login when it is made, so all share
// one; restored() tells when that read has answered. A login whose expiry
// has passed is forgotten and removed from the store the first time it is
// looked at. A call answered with the error "invalid_access_token" or
// "expired_token" logs out.
//
// Calls run on the engine's network access, made on first use, and report on
// the main thread. After a login "kQNWeiboEngineLoginedNotification" is posted
// with the engine as object. Main thread.
class QNWeiboEngine : public QObject {
  Q_OBJECT
public:
  static inline const QString kLoginedNotification =
      QStringLiteral("kQNWeiboEngineLoginedNotification");
  static inline const QString kLoginRequestIdentifier = QStringLiteral("kLoginRequestIdentifier");
  // The code the authorisation page redirects with when the user refuses.
  static inline const QString kRefusedCode = QStringLiteral("21330");

  explicit QNWeiboEngine(const SocialSettings &settings, QObject *parent = nullptr);
  ~QNWeiboEngine() override;

  const SocialSettings &settings() const { return m_settings; }
  QString appKey() const { return m_settings.weiboAppKey; }
  QString appSecret() const { return m_settings.weiboAppSecret; }
  QString redirectURI() const { return m_settings.weiboRedirectURI; }
  QString serviceName() const;
  QString userID() const { return m_userID; }
  double expireTime() const { return m_expireTime; }
  bool isRestored() const { return m_restored; }

  // User id and token held and the token not expired.
  bool isLogined();
  // The token, only while logged in; empty otherwise.
  QString accessToken();
  // True when the expiry has passed; a login held then is forgotten and its
  // stored copy removed.
  bool isAuthorizeExpired();

  // The API base's "/2/" followed by method.
  QUrl apiURL(const QString &method) const;
  // The page where the user allows Quill: "/oauth2/authorize" on the OAuth host.
  QUrl authorizeURL() const;
  // The value of the "code" query item of an address the login page is sent
  // to, or empty when it carries none.
  static QString authorizeCode(const QUrl &address);
  // Trades the code for a token ("/oauth2/access_token" on the OAuth host):
  // the delegate then hears engineDidLogIn, or engineDidFailToLogIn with
  // error 101 / "203".
  void requestAccessTokenWithAuthorizeCode(const QString &code);
  // Forgets the login, removes the stored one, and then (later, on the main
  // thread) tells the delegate engineDidLogOut.
  void logOut();

  // Starts request (null: nothing).
  void addRequest(QNWeiboRequest *request);
  void cancelAllRequest();
  // Cancels every running call with that identifier; each reports error 204.
  void cancelRequestWithIdentifier(const QString &identifier);
  QList<QNWeiboRequest *> requestsWithIdentifer(const QString &identifier) const;
  QNetworkAccessManager *network();

  QNWeiboEngineDelegate *delegate() const { return m_delegate; }
  // A delegate is not owned; it clears itself before it goes. A new delegate
  // of an engine that is logged in hears engineAlreadyLoggedIn at once (or,
  // before the stored login is read, as soon as it is).
  void setDelegate(QNWeiboEngineDelegate *delegate);

Q_SIGNALS:
  void restored();
  // A code could not be traded for a login (sent with engineDidFailToLogIn).
  void loginFailed(const QNWeiboError &error);

private:
  void loginFinished(const QVariantMap &result);
  void failLogin();
  void saveAuthorizeDataToKeychain();
  void deleteAuthorizeDataInKeychain();

  SocialSettings m_settings;
  QString m_userID;
  QString m_accessToken;
  double m_expireTime = 0;
  CredentialStore *m_store;
  bool m_restored = false;
  QNWeiboEngineDelegate *m_delegate = nullptr;
  QList<QPointer<QNWeiboRequest>> m_requests;
  QNetworkAccessManager *m_network = nullptr;
};
