#pragma once

#include "sync/SyncDefaults.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class CredentialStore;
class QNAlertView;
class QuillSyncManager;
class SkyDriveClient;

// The SkyDrive sign-in the sync manager asks for. Each time a sync start finds
// the drive not signed in and no sign-in under way, a confirm alert asks the
// user to sign in (one at a time). OK starts the client's sign-in: the
// authorisation page in a SignInPanel over the alert centre's scene, stopped
// at the redirect address; the code it carries is exchanged for a token at the
// token address (a form POST, as OAuth 2.0's code flow has it), or a token it
// carries is taken as is. The token is kept in the keychain under the drive's
// address and the client is signed in, which restarts the sync. A closed,
// refused or failed page, or a failed exchange, ends the sign-in as failed
// with a notice and keeps nothing; the question comes back at the next sync
// start.
class SkyDriveSignIn : public QObject {
  Q_OBJECT
public:
  // Lives as the manager's child; null (nothing asked) when its drive is not SkyDrive.
  static SkyDriveSignIn *attach(QuillSyncManager *manager, const SyncDefaults &defaults);

private:
  SkyDriveSignIn(QuillSyncManager *manager, SkyDriveClient *client, SyncDefaults defaults);
  void ask();
  void signIn();
  bool takeAnswer(const QUrl &answer);
  void pageClosed(bool answered);
  void exchangeCode();
  void keep(const QString &accessToken, const QString &refreshToken);
  void fail(const QString &why);

  SkyDriveClient *m_client;
  SyncDefaults m_defaults;
  CredentialStore *m_credentials;
  QNetworkAccessManager m_network;
  QPointer<QNAlertView> m_question;
  QString m_code;
  QString m_token;
};
