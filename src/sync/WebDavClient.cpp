/*
 * Implements the WebDAV drive on top of CloudDriveClient. Identifiers are paths below the base
 * address, and decodedPath and requestFor turn them into request URLs while adding the basic
 * authorisation header. Listing and the account check send PROPFIND and read the multistatus body
 * through WebDavListing. Folder creation and upload make up the entry themselves, and download and
 * delete keep the raw bytes. Sign-in state is the authorization header together with the
 * hasAccount flag, set by setAccount and cleared by signOut.
 */
#include "WebDavClient.h"

#include "WebDavListing.h"

#include <QDateTime>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
// Asks only for the three properties WebDavListing reads: resource type, modification date and
// content length.
const QByteArray propfindBody = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                                "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:resourcetype/>"
                                "<d:getlastmodified/><d:getcontentlength/></d:prop></d:propfind>";

// What the server answers to PUT and MKCOL carries no entry: the drive's own is made.
QVariantMap madeEntry(const QString &id, const QString &name, const QString &type,
                      qint64 size = -1) {
  // The time is the client's current UTC time rather than the server's, in the same format the
  // listing uses; the default size of -1 leaves the size key out, as for folders.
  QVariantMap entry{
      {QStringLiteral("id"), id},
      {QStringLiteral("name"), name},
      {QStringLiteral("type"), type},
      {QStringLiteral("updated_time"),
       QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss+0000"))}};
  if (size >= 0)
    entry.insert(QStringLiteral("size"), size);
  return entry;
}
} // namespace

WebDavClient::WebDavClient(QUrl baseAddress, QObject *parent)
    : CloudDriveClient(parent), base(std::move(baseAddress)) {}

void WebDavClient::setAccount(const QString &user, const QString &password) {
  // An empty user sends no header at all but still counts as an account. For user "a" and password
  // "b" the header is "Basic YTpi", the Base64 of "a:b".
  authorization = user.isEmpty()
                      ? QByteArray()
                      : "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64();
  hasAccount = true;
}

void WebDavClient::signOut() {
  authorization.clear();
  hasAccount = false;
}

bool WebDavClient::isSignedIn() const {
  return hasAccount && base.isValid() &&
         (base.scheme() == QLatin1String("http") || base.scheme() == QLatin1String("https"));
}

void WebDavClient::checkAccount(QObject *receiver, Handler handler) {
  // An empty id with folder set asks for the base folder itself, with a trailing slash; Depth 0
  // limits the answer to that one resource.
  QNetworkRequest request = requestFor({}, true);
  request.setRawHeader("Depth", "0");
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/xml"));
  send(network().sendCustomRequest(request, "PROPFIND", propfindBody), {}, receiver,
       std::move(handler), [](QNetworkReply *reply, Answer &answer) {
         // 207 Multi-Status with a well-formed body: a web page answering 200 is no drive.
         return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 207 &&
                WebDavListing::entries(answer.data, QStringLiteral("/"), {}).has_value();
       });
}

// At the top the parent id is empty and the child id is the bare name, so ids never start with a
// slash: child("", "Notes") is "Notes", and child("Notes", "B") is "Notes/B".
QString WebDavClient::child(const QString &parentId, const QString &name) {
  return parentId.isEmpty() ? name : parentId + QLatin1Char('/') + name;
}

// With base path "/dav" and id "Notes/B" this gives "/dav/Notes/B", and with folder set
// "/dav/Notes/B/". An empty id gives "/dav/".
QString WebDavClient::decodedPath(const QString &id, bool folder) const {
  QString path = base.path(QUrl::FullyDecoded);
  if (!path.endsWith(QLatin1Char('/')))
    path += QLatin1Char('/');
  path += id;
  if (folder && !path.endsWith(QLatin1Char('/')))
    path += QLatin1Char('/');
  return path;
}

QNetworkRequest WebDavClient::requestFor(const QString &id, bool folder) const {
  QUrl url = base;
  // DecodedMode leaves percent-encoding of spaces and other characters in names to QUrl.
  url.setPath(decodedPath(id, folder), QUrl::DecodedMode);
  QNetworkRequest request = this->request(url);
  if (!authorization.isEmpty())
    request.setRawHeader("Authorization", authorization);
  return request;
}

void WebDavClient::list(const QString &folderId, const QVariantMap &context, QObject *receiver,
                        Handler handler) {
  QNetworkRequest request = requestFor(folderId, true);
  request.setRawHeader("Depth", "1");
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/xml"));
  // The same decoded folder path goes to WebDavListing, which cuts each child's name out of its
  // href by removing this prefix.
  const QString folderPath = decodedPath(folderId, true);
  send(network().sendCustomRequest(request, "PROPFIND", propfindBody), context, receiver,
       std::move(handler), [folderPath, folderId](QNetworkReply *, Answer &answer) {
         const std::optional<QVariantList> entries =
             WebDavListing::entries(answer.data, folderPath, folderId);
         if (entries)
           answer.result = QVariantMap{{QStringLiteral("data"), *entries}};
         return entries.has_value();
       });
}

void WebDavClient::createFolder(const QString &parentId, const QVariantMap &body,
                                const QVariantMap &context, QObject *receiver, Handler handler) {
  const QString name = body.value(QStringLiteral("name")).toString();
  const QString id = child(parentId, name);
  // MKCOL goes to the folder's URL with a trailing slash; the name comes from the body's "name"
  // value.
  QNetworkReply *reply = network().sendCustomRequest(requestFor(id, true), "MKCOL");
  // 405: the folder is there already (made by a request whose answer was lost).
  reply->setProperty(acceptedStatus, QVariantList{405});
  // MKCOL returns no entry, so any accepted status, 405 included, yields a freshly made folder
  // entry.
  send(reply, context, receiver, std::move(handler), [id, name](QNetworkReply *, Answer &answer) {
    answer.result = madeEntry(id, name, QStringLiteral("folder"));
    return true;
  });
}

void WebDavClient::upload(const QString &folderId, const QString &name, const QString &localPath,
                          const QVariantMap &context, QObject *receiver, Handler handler) {
  QFile *file = openForUpload(localPath, context, receiver, handler);
  if (!file)
    return;
  QNetworkRequest request = requestFor(child(folderId, name), false);
  request.setHeader(QNetworkRequest::ContentTypeHeader,
                    QByteArrayLiteral("application/octet-stream"));
  QNetworkReply *reply = network().put(request, file);
  // The reply owns the file, which keeps it open for the upload and frees it afterwards.
  file->setParent(reply);
  const QString id = child(folderId, name);
  // The size is taken from the open local file before the upload finishes, for the entry that is
  // made up.
  const qint64 size = file->size();
  send(reply, context, receiver, std::move(handler),
       [id, name, size](QNetworkReply *, Answer &answer) {
         answer.result = madeEntry(id, name, QStringLiteral("file"), size);
         return true;
       });
}

void WebDavClient::download(const QString &fileId, const QVariantMap &context, QObject *receiver,
                            Handler handler) {
  send(network().get(requestFor(fileId, false)), context, receiver, std::move(handler), keepBytes);
}

void WebDavClient::remove(const QString &itemId, const QVariantMap &context, QObject *receiver,
                          Handler handler) {
  QNetworkReply *reply = network().deleteResource(requestFor(itemId, false));
  // 404 counts as success: the item is already gone, which is what was asked for.
  reply->setProperty(acceptedStatus, QVariantList{404});
  send(reply, context, receiver, std::move(handler), keepBytes);
}
