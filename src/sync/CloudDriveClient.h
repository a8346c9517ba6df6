#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// The cloud drive behind the sync: six operations on items named by their
// cloud identifiers, each answering once, later, on this object's thread, and
// only while the receiver (the context object) lives. Listings, created
// folders and uploaded files are answered as entry dictionaries with "id",
// "name", "type" ("folder" or "file") and "updated_time"
// ("yyyy-MM-ddTHH:mm:ss+0000"), files also with their "size" in bytes where
// the drive gives it; a listing as {"data": [entries]}. What an
// answer holds comes from the network: readers check every field.
class CloudDriveClient : public QObject {
  Q_OBJECT
public:
  struct Answer {
    bool succeeded = false;
    QVariant result; // parsed JSON: listing, folder or file entry
    QByteArray data; // download: the file's bytes, complete
    QString error;   // failure: what went wrong, for the log
    QVariantMap context;
  };
  using Handler = std::function<void(const Answer &)>;

  explicit CloudDriveClient(QObject *parent = nullptr);

  // The identifier of the drive's top folder.
  virtual QString rootId() const = 0;
  virtual bool isSignedIn() const = 0;
  // A sign-in is under way (a stored one being checked, or the user's) from
  // beginSignIn until finishSignIn, which tells whether it left the client
  // signed in.
  bool isSigningIn() const { return signingIn; }
  void beginSignIn() { signingIn = true; }
  void finishSignIn(bool succeeded);

  // The entries of a folder.
  virtual void list(const QString &folderId, const QVariantMap &context, QObject *receiver,
                    Handler handler) = 0;
  // body: "name", "description", "type" of the new folder.
  virtual void createFolder(const QString &parentId, const QVariantMap &body,
                            const QVariantMap &context, QObject *receiver, Handler handler) = 0;
  // Stores the local file's bytes as name in the folder, replacing a file of that name.
  virtual void upload(const QString &folderId, const QString &name, const QString &localPath,
                      const QVariantMap &context, QObject *receiver, Handler handler) = 0;
  virtual void download(const QString &fileId, const QVariantMap &context, QObject *receiver,
                        Handler handler) = 0;
  virtual void remove(const QString &itemId, const QVariantMap &context, QObject *receiver,
                      Handler handler) = 0;

  // No answer waits longer than this for the next bytes (milliseconds).
  void setTransferTimeout(int milliseconds) { transferTimeout = milliseconds; }

Q_SIGNALS:
  void signInFinished(bool succeeded);

protected:
  using Parse = std::function<bool(QNetworkReply *reply, Answer &answer)>;
  // Sends the request and answers once the reply is complete: a network error,
  // an HTTP status outside 200..299, a body shorter than its Content-Length or
  // a failed parse is a failure.
  void send(QNetworkReply *reply, const QVariantMap &context, QObject *receiver, Handler handler,
            Parse parse);
  // A reply property: HTTP statuses beyond 200..299 that count as success (a
  // QVariantList of ints), such as "already there" for a folder creation.
  static const char *const acceptedStatus;
  static bool keepBytes(QNetworkReply *, Answer &) { return true; }
  QNetworkRequest request(const QUrl &url) const;
  // The drive refused the credentials the request carried (HTTP 401).
  virtual void credentialsRefused(const QNetworkRequest &) {}
  // The local file opened for reading, or null after answering the failure.
  QFile *openForUpload(const QString &localPath, const QVariantMap &context, QObject *receiver,
                       const Handler &handler);
  QNetworkAccessManager &network();

private:
  QNetworkAccessManager *manager = nullptr;
  int transferTimeout = 30000;
  bool signingIn = false;
};
