#pragma once

#include "CloudDriveClient.h"

#include <QUrl>

// A WebDAV drive (Nextcloud, ownCloud, any WebDAV server) below a base
// address: items are named by their paths below it ("" for the top folder,
// "Notes/B/page.json"); PROPFIND lists, MKCOL makes a folder, PUT uploads,
// GET downloads, DELETE deletes. With a user name, requests carry basic
// authentication.
class WebDavClient : public CloudDriveClient {
  Q_OBJECT
public:
  explicit WebDavClient(QUrl baseAddress, QObject *parent = nullptr);
  void setAccount(const QString &user, const QString &password);

  QString rootId() const override { return {}; }
  // Any server answers without an account; one that needs it fails each request.
  bool isSignedIn() const override { return true; }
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

private:
  QString decodedPath(const QString &id, bool folder) const;
  QNetworkRequest requestFor(const QString &id, bool folder) const;
  static QString child(const QString &parentId, const QString &name);

  QUrl base;
  QByteArray authorization;
};
