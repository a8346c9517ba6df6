#pragma once

#include "CloudDriveClient.h"

#include <QUrl>

// The SkyDrive REST protocol against a configurable base address: items are
// named by identifiers ("me/skydrive" for the top folder); GET <id>/files
// lists, POST <id> makes a folder, PUT <id>/files/<name>?overwrite=true
// uploads, GET <id>/content downloads, DELETE <id> deletes. Requests carry the
// signed-in account's access token as a bearer token.
class SkyDriveClient : public CloudDriveClient {
  Q_OBJECT
public:
  // The permissions the sign-in asks for, in this order.
  static const QStringList scopes;

  SkyDriveClient(QUrl baseAddress, QObject *parent = nullptr);
  void setAccessToken(const QString &token) { accessToken = token; }
  // Where the interactive sign-in starts: the authorisation page with the
  // client identifier, the scopes and the address to return to.
  static QUrl signInAddress(const QUrl &authorizeAddress, const QString &clientId,
                            const QUrl &redirectAddress);

  QString rootId() const override;
  bool isSignedIn() const override { return !accessToken.isEmpty(); }
  void list(const QString &folderId, const QVariantMap &context, QObject *receiver,
            Handler handler) override;
  void createFolder(const QString &parentId, const QVariantMap &body, const QVariantMap &context,
                    QObject *receiver, Handler handler) override;
  void upload(const QString &folderId, const QString &name, const QString &localPath,
              const QVariantMap &context, QObject *receiver, Handler handler) override;
  void download(const QString &fileId, const QVariantMap &context, QObject *receiver,
                Handler handler) override;
  void remove(const QString &itemId, const QVariantMap &context, QObject *receiver,
              Handler handler) override;

protected:
  // An expired or revoked token signs the client out, unless a newer one has come since.
  void credentialsRefused(const QNetworkRequest &request) override;

private:
  QNetworkRequest authorized(const QString &path, const QString &query = {}) const;

  QUrl base;
  QString accessToken;
};
