#pragma once

#include "HttpCall.h"
#include "SocialSettings.h"

#include <QImage>
#include <QObject>

#include <functional>

class CredentialStore;

// The Facebook client: the web login dialog (the token comes back in the
// redirect to the redirect address), the access token with its expiry kept in
// the credential store under "FB_<app id>_FBServiceName" (account "FB",
// values "FBAccessToken" and "FBExpireTime"), and the share calls, which are
// values for a worker. restored() tells when the stored login has been read.
// Main thread.
class QNFacebookEngine : public QObject {
  Q_OBJECT
public:
  explicit QNFacebookEngine(const SocialSettings &settings, QObject *parent = nullptr);
  ~QNFacebookEngine() override;

  QString appId() const { return m_settings.facebookAppId; }
  QString serviceName() const;
  QString accessToken() const { return m_accessToken; }
  double expirationDate() const { return m_expirationDate; }
  bool isRestored() const { return m_restored; }
  bool isAuthorizeExpired() const;
  bool isLogined() const { return !m_accessToken.isEmpty() && !isAuthorizeExpired(); }

  QUrl dialogURL() const;
  // A redirect to the redirect address carrying "access_token" (in its
  // fragment, else its query) logs in and stores the login: the expiry is now
  // plus "expires_in" seconds, or now when that is missing or 0. Anything
  // else is refused (false) and changes nothing.
  bool acceptRedirect(const QUrl &redirect);
  // Forgets the login and removes the stored one; removed runs once the store
  // has answered (the engine must live until then).
  void logOut(std::function<void()> removed = {});

  // With a picture, "method/photos.upload" (the picture as PNG, "caption");
  // without, "method/stream.publish" ("message"); both multipart POSTs to the
  // API host with the access token.
  HttpCall shareCall(const QString &text, const QImage &picture) const {
    return shareCall(m_settings, m_accessToken, text, picture);
  }
  // The same from values, for a worker (the picture is encoded there).
  static HttpCall shareCall(const SocialSettings &settings, const QString &accessToken,
                            const QString &text, const QImage &picture);
  const SocialSettings &settings() const { return m_settings; }
  // Sent when the call succeeded with a body that is not an error object.
  static bool readShareAnswer(const HttpCall::Answer &answer);

Q_SIGNALS:
  void restored();

private:
  SocialSettings m_settings;
  QString m_accessToken;
  double m_expirationDate = 0;
  CredentialStore *m_store;
  bool m_restored = false;
};
