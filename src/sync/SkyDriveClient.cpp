/*
 * Speaks the SkyDrive REST protocol on top of CloudDriveClient's shared request machinery. Every
 * operation builds its request through authorized, which joins an item identifier onto the base
 * address and adds the bearer token. The reply then goes to send together with a reader that
 * either parses a JSON object or keeps the raw bytes. The access token is the only sign-in state,
 * and credentialsRefused clears it when the server rejects the token a request carried.
 * signInAddress is static and needs no instance.
 */
#include "SkyDriveClient.h"

#include "common/DiagnosticLog.h"

#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

namespace {
// Reader for JSON answers: the result is the top-level object as a map, and a body that is not a
// JSON object gives a null result and returns false.
bool parseJson(QNetworkReply *, CloudDriveClient::Answer &answer) {
  const QJsonDocument document = QJsonDocument::fromJson(answer.data);
  answer.result = document.isObject() ? QVariant(document.object().toVariantMap()) : QVariant();
  return document.isObject();
}

// Percent-encodes every character outside the unreserved set except those in keep. Identifiers
// pass "/!" so that "me/skydrive" keeps its slash, while file names pass nothing, so a "/" inside
// a name becomes %2F.
QString encoded(const QString &text, const QByteArray &keep = {}) {
  return QString::fromLatin1(QUrl::toPercentEncoding(text, keep));
}
} // namespace

const QStringList SkyDriveClient::scopes{
    QStringLiteral("wl.signin"), QStringLiteral("wl.basic"), QStringLiteral("wl.skydrive"),
    QStringLiteral("wl.offline_access"), QStringLiteral("wl.skydrive_update")};

SkyDriveClient::SkyDriveClient(QUrl baseAddress, QObject *parent)
    : CloudDriveClient(parent), base(std::move(baseAddress)) {}

QUrl SkyDriveClient::signInAddress(const QUrl &authorizeAddress, const QString &clientId,
                                   const QUrl &redirectAddress) {
  QUrl address = authorizeAddress;
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("client_id"), clientId);
  query.addQueryItem(QStringLiteral("scope"), scopes.join(QLatin1Char(' ')));
  query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
  query.addQueryItem(QStringLiteral("redirect_uri"), redirectAddress.toString());
  address.setQuery(query);
  return address;
}

QString SkyDriveClient::rootId() const {
  return QStringLiteral("me/skydrive");
}

// Joins path to the base address's encoded path with exactly one slash between them: base path
// "/v5.0" and path "me/skydrive/files" give "/v5.0/me/skydrive/files". TolerantMode keeps the
// percent escapes already made by encoded.
QNetworkRequest SkyDriveClient::authorized(const QString &path, const QString &query) const {
  QUrl url = base;
  QString basePath = base.path(QUrl::FullyEncoded);
  if (!basePath.endsWith(QLatin1Char('/')))
    basePath += QLatin1Char('/');
  url.setPath(basePath + path, QUrl::TolerantMode);
  if (!query.isEmpty())
    url.setQuery(query);
  QNetworkRequest request = this->request(url);
  request.setRawHeader("Authorization", "Bearer " + accessToken.toUtf8());
  return request;
}

// Clears the token only when the refused request carried the current one. A 401 for a request sent
// before a newer token arrived therefore leaves that newer token in place.
void SkyDriveClient::credentialsRefused(const QNetworkRequest &request) {
  if (accessToken.isEmpty() ||
      request.rawHeader("Authorization") != "Bearer " + accessToken.toUtf8())
    return;
  QUILL_LOG_ERROR("SkyDrive refused the access token", "sync", 401, base.toString());
  accessToken.clear();
}

void SkyDriveClient::list(const QString &folderId, const QVariantMap &context, QObject *receiver,
                          Handler handler) {
  send(network().get(authorized(encoded(folderId, "/!") + QStringLiteral("/files"))), context,
       receiver, std::move(handler), parseJson);
}

void SkyDriveClient::createFolder(const QString &parentId, const QVariantMap &body,
                                  const QVariantMap &context, QObject *receiver, Handler handler) {
  QNetworkRequest request = authorized(encoded(parentId, "/!"));
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
  send(network().post(request, QJsonDocument(QJsonObject::fromVariantMap(body)).toJson()), context,
       receiver, std::move(handler), parseJson);
}

void SkyDriveClient::upload(const QString &folderId, const QString &name, const QString &localPath,
                            const QVariantMap &context, QObject *receiver, Handler handler) {
  // A null file means the local file could not be opened for upload, and no request is sent.
  QFile *file = openForUpload(localPath, context, receiver, handler);
  if (!file)
    return;
  // The name is encoded on its own, after the identifier, so that it stays a single path segment;
  // overwrite=true asks the server to replace a file of the same name.
  QNetworkRequest request =
      authorized(encoded(folderId, "/!") + QStringLiteral("/files/") + encoded(name),
                 QStringLiteral("overwrite=true"));
  request.setHeader(QNetworkRequest::ContentTypeHeader,
                    QByteArrayLiteral("application/octet-stream"));
  QNetworkReply *reply = network().put(request, file);
  // Parenting the file to the reply keeps the device alive for the whole upload and frees it
  // together with the reply.
  file->setParent(reply);
  send(reply, context, receiver, std::move(handler), parseJson);
}

void SkyDriveClient::download(const QString &fileId, const QVariantMap &context, QObject *receiver,
                              Handler handler) {
  // A file's content is returned as raw bytes (keepBytes) rather than being parsed as JSON.
  send(network().get(authorized(encoded(fileId, "/!") + QStringLiteral("/content"))), context,
       receiver, std::move(handler), keepBytes);
}

void SkyDriveClient::remove(const QString &itemId, const QVariantMap &context, QObject *receiver,
                            Handler handler) {
  QNetworkReply *reply = network().deleteResource(authorized(encoded(itemId, "/!")));
  // Already gone (a repeat after an answer that never arrived) is what was asked for.
  reply->setProperty(acceptedStatus, QVariantList{404});
  send(reply, context, receiver, std::move(handler), keepBytes);
}
