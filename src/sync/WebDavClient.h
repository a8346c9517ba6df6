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
  // Made without an account, for a server that needs none.
  explicit WebDavClient(QUrl baseAddress, QObject *parent = nullptr);
  // An empty user: no account needed.
  void setAccount(const QString &user, const QString &password);
  // The account is not known (yet): not signed in until setAccount.
  void signOut();
  QUrl baseAddress() const { return base; }
  void setBaseAddress(const QUrl &address) { base = address; }
  // Asks the server for its top folder (PROPFIND, Depth 0) with the account:
  // succeeds only when it answers as a WebDAV server that let the account in.
  void checkAccount(QObject *receiver, Handler handler);

  QString rootId() const override { return {}; }
  // An account is known (or none is needed) and the address is http(s); a
  // server that refuses the account fails each request.
  bool isSignedIn() const override;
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
  bool hasAccount = true;
};
