/*
 * Runs an in-memory drive behind a loopback QTcpServer: each connection's bytes go to serve, which
 * cuts them into whole HTTP requests, logs each request line and passes it to answer. answer lets
 * answerSignIn take the authorisation page and the token exchange first, then checks the bearer
 * token and routes drive calls by method and path suffix. All calls read and change one map of
 * items keyed by identifier, each naming its parent's identifier. Item identifiers and tokens draw
 * on one shared counter.
 */
#include "FakeSkyDrive.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QUrlQuery>

namespace {
// Identifier of the top folder; idAtPath starts here, and DELETE refuses to remove it.
const QString root = QStringLiteral("me/skydrive");

void reply(QTcpSocket *socket, int status, const QByteArray &body,
           const QByteArray &type = "application/json") {
  // Sends a complete answer with Content-Length and no Connection header, so the client can reuse
  // the connection for its next request.
  socket->write("HTTP/1.1 " + QByteArray::number(status) + " Answer\r\nContent-Type: " + type +
                "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
}

// The code that the allow link carries: it is percent-encoded into the link and compared fully
// decoded at the token address.
const QString kCode = QStringLiteral("c0de+/=");

QByteArray json(const QVariantMap &value) {
  return QJsonDocument(QJsonObject::fromVariantMap(value)).toJson(QJsonDocument::Compact);
}
} // namespace

FakeSkyDrive::FakeSkyDrive() {
  // The root exists from the start with no parent, so uploads and listings can address it before
  // anything is added.
  items.insert(root, {QStringLiteral("SkyDrive"),
                      QStringLiteral("folder"),
                      {},
                      {},
                      QDateTime::currentDateTimeUtc()});
  // Listens on any free loopback port; the address methods read the port back from the server.
  server.listen(QHostAddress::LocalHost);
  connect(&server, &QTcpServer::newConnection, this, [this] {
    // Takes every pending connection; serve reads each socket on readyRead, and the socket is
    // deleted after it disconnects.
    while (QTcpSocket *socket = server.nextPendingConnection()) {
      connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
      connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  });
}

QUrl FakeSkyDrive::address() const {
  return QUrl(QStringLiteral("http://127.0.0.1:%1/v5.0").arg(server.serverPort()));
}

QUrl FakeSkyDrive::authorizeAddress() const {
  return QUrl(QStringLiteral("http://127.0.0.1:%1/oauth20_authorize.srf").arg(server.serverPort()));
}

QUrl FakeSkyDrive::tokenAddress() const {
  return QUrl(QStringLiteral("http://127.0.0.1:%1/oauth20_token.srf").arg(server.serverPort()));
}

QString FakeSkyDrive::add(const QString &parent, const QString &name, const QString &type,
                          const QByteArray &data) {
  // Folders and albums get folder.N, anything else file.N. N comes from the counter that tokens
  // also use, so the first add gives folder.1 or file.1 only if no token was issued before it.
  const bool folder = type == QLatin1String("folder") || type == QLatin1String("album");
  const QString id =
      (folder ? QStringLiteral("folder.%1") : QStringLiteral("file.%1")).arg(nextId++);
  items.insert(id, {name, type, parent, data, QDateTime::currentDateTimeUtc()});
  return id;
}

QString FakeSkyDrive::idAtPath(const QString &path) const {
  QString id = root;
  // Walks down from the root one name at a time, scanning all items for a child of the current
  // folder. With duplicate names, the last match in key order wins. An empty path gives the root
  // itself.
  for (const QString &name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    QString found;
    for (auto item = items.cbegin(); item != items.cend(); ++item)
      if (item->parent == id && item->name == name)
        found = item.key();
    if (found.isEmpty())
      return {};
    id = found;
  }
  return id;
}

QMap<QString, QByteArray> FakeSkyDrive::filesBelow(const QString &path) const {
  QMap<QString, QByteArray> files;
  // Held in a std::function so the lambda can call itself. Only items of type folder are descended
  // into; any other type, albums included, becomes an entry holding its data.
  const std::function<void(const QString &, const QString &)> walk = [&](const QString &id,
                                                                         const QString &prefix) {
    for (auto item = items.cbegin(); item != items.cend(); ++item) {
      if (item->parent != id)
        continue;
      if (item->type == QLatin1String("folder"))
        walk(item.key(), prefix + item->name + QLatin1Char('/'));
      else
        files.insert(prefix + item->name, item->data);
    }
  };
  const QString id = idAtPath(path);
  if (!id.isEmpty())
    walk(id, {});
  return files;
}

void FakeSkyDrive::craftListing(const QString &folderId, const QVariantList &entries) {
  // The folder must still exist, or its listing answers 404; the entries are sent exactly as
  // given.
  crafted.insert(folderId, entries);
}

QVariantMap FakeSkyDrive::entry(const QString &id) const {
  const Item &item = items[id];
  // The time is written in UTC with a fixed +0000 suffix.
  QVariantMap fields{{QStringLiteral("id"), id},
                     {QStringLiteral("name"), item.name},
                     {QStringLiteral("type"), item.type},
                     {QStringLiteral("updated_time"),
                      item.updated.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss+0000"))}};
  // Only non-folder types carry a size, the byte count of their data.
  if (item.type != QLatin1String("folder") && item.type != QLatin1String("album"))
    fields.insert(QStringLiteral("size"), item.data.size());
  return fields;
}

void FakeSkyDrive::removeTree(const QString &id) {
  // Removes children depth first, then the item itself. keys() is a copy, so removing items while
  // the loop runs does not disturb it.
  for (const QString &child : items.keys())
    if (items.value(child).parent == id)
      removeTree(child);
  items.remove(id);
}

// Reads whole requests (headers, then Content-Length bytes) off a kept-alive connection.
void FakeSkyDrive::serve(QTcpSocket *socket) {
  // Bytes of an unfinished request are kept on the socket as a dynamic property between readyRead
  // calls, and are put back in front of the new bytes.
  QByteArray data = socket->property("pending").toByteArray() + socket->readAll();
  for (;;) {
    const qsizetype headerEnd = data.indexOf("\r\n\r\n");
    if (headerEnd < 0)
      break;
    const QList<QByteArray> lines = data.left(headerEnd).split('\n');
    qsizetype length = 0;
    QByteArray authorization;
    for (const QByteArray &line : lines) {
      // Header names match in any case; 15 and 14 are the prefix lengths including the colon. Each
      // line still ends in a carriage return, which trimmed drops.
      if (line.toLower().startsWith("content-length:"))
        length = line.mid(15).trimmed().toLongLong();
      if (line.toLower().startsWith("authorization:"))
        authorization = line.mid(14).trimmed();
    }
    // Waits for the whole body: for example, a header ending at index 100 with Content-Length 20
    // needs 124 bytes.
    if (data.size() < headerEnd + 4 + length)
      break;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    const QByteArray body = data.mid(headerEnd + 4, length);
    // The request is removed before it is answered, so a pipelined request that follows is handled
    // in the same loop.
    data.remove(0, headerEnd + 4 + length);
    requests.append(QString::fromLatin1(requestLine.value(0) + ' ' + requestLine.value(1)));
    answer(socket, requestLine.value(0), QString::fromLatin1(requestLine.value(1)), body,
           authorization);
  }
  socket->setProperty("pending", data);
}

void FakeSkyDrive::answer(QTcpSocket *socket, const QByteArray &method, const QString &target,
                          const QByteArray &body, const QByteArray &authorization) {
  if (answerSignIn(socket, target, body))
    return;
  // Until a token is issued or required, no authorization is checked; after that, any other value,
  // including a missing header, gets 401.
  if (!token.isEmpty() && authorization != "Bearer " + token.toUtf8())
    return reply(socket, 401, "{}");
  // For example, /v5.0/folder.1/files?x loses its query and its /v5.0/ prefix, then is
  // percent-decoded to folder.1/files.
  const QString prefix = address().path() + QLatin1Char('/');
  const QString path = QUrl::fromPercentEncoding(
      target.section(QLatin1Char('?'), 0, 0).mid(prefix.size()).toLatin1());
  if (method == "GET" && path.endsWith(QLatin1String("/files"))) {
    const QString id = path.chopped(6);
    if (!items.contains(id))
      return reply(socket, 404, "{}");
    // A crafted listing replaces the folder's real children, even when it is empty.
    QVariantList entries = crafted.value(id);
    if (!crafted.contains(id))
      for (auto item = items.cbegin(); item != items.cend(); ++item)
        if (item->parent == id)
          entries.append(entry(item.key()));
    return reply(socket, 200, json({{QStringLiteral("data"), entries}}));
  }
  if (method == "GET" && path.endsWith(QLatin1String("/content"))) {
    const QString id = path.chopped(8);
    return items.contains(id) ? reply(socket, 200, items[id].data, "application/octet-stream")
                              : reply(socket, 404, "{}");
  }
  // PUT folder/files/name removes any existing child with that name first, so an upload replaces
  // the file under a new identifier and always answers 201.
  if (method == "PUT" && path.contains(QLatin1String("/files/"))) {
    const QString folder = path.section(QStringLiteral("/files/"), 0, 0);
    const QString name = path.section(QStringLiteral("/files/"), 1);
    if (!items.contains(folder))
      return reply(socket, 404, "{}");
    for (const QString &id : items.keys())
      if (items.value(id).parent == folder && items.value(id).name == name)
        items.remove(id);
    return reply(socket, 201, json(entry(add(folder, name, QStringLiteral("file"), body))));
  }
  // An existing child with the requested name is answered with 200 and its entry instead of being
  // created again.
  if (method == "POST") {
    const QString name =
        QJsonDocument::fromJson(body).object().value(QStringLiteral("name")).toString();
    if (!items.contains(path) || name.isEmpty())
      return reply(socket, 400, "{}");
    for (auto item = items.cbegin(); item != items.cend(); ++item)
      if (item->parent == path && item->name == name)
        return reply(socket, 200, json(entry(item.key())));
    return reply(socket, 201, json(entry(add(path, name, QStringLiteral("folder")))));
  }
  if (method == "DELETE") {
    if (!items.contains(path) || path == root)
      return reply(socket, 404, "{}");
    removeTree(path);
    return reply(socket, 204, {});
  }
  reply(socket, 400, "{}");
}

// True once a sign-in address has been answered; false lets answer go on to the drive.
bool FakeSkyDrive::answerSignIn(QTcpSocket *socket, const QString &target, const QByteArray &body) {
  const QUrl url(target);
  if (url.path() == authorizeAddress().path()) {
    const QString back =
        QUrlQuery(url).queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded);
    const auto link = [&](const char *id, const QString &query) {
      QUrl answer(back);
      answer.setQuery(query);
      // Ampersands in the link's query are escaped for the HTML attribute.
      return "<p><a id=\"" + QByteArray(id) + "\" href=\"" +
             answer.toString(QUrl::FullyEncoded).toUtf8().replace("&", "&amp;") + "\">" + id +
             "</a></p>";
    };
    reply(socket, 200,
          "<!DOCTYPE html><html><body><h1>Let Quill use your SkyDrive?</h1>" +
              link("allow",
                   QStringLiteral("code=") + QString::fromLatin1(QUrl::toPercentEncoding(kCode))) +
              link("deny", QStringLiteral("error=access_denied")) +
              link("nocode", QStringLiteral("state=1")) + "</body></html>",
          "text/html");
    return true;
  }
  if (url.path() != tokenAddress().path())
    return false;
  const QUrlQuery form(QString::fromUtf8(body));
  // A wrong grant type or code gets 400 invalid_grant, which still counts as answered.
  if (form.queryItemValue(QStringLiteral("grant_type")) != QLatin1String("authorization_code") ||
      form.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded) != kCode) {
    reply(socket, 400, json({{QStringLiteral("error"), QStringLiteral("invalid_grant")}}));
    return true;
  }
  // Each exchange replaces the required token, so earlier tokens stop working.
  token = QStringLiteral("t0ken-%1").arg(nextId++);
  reply(socket, 200,
        json({{QStringLiteral("access_token"), token},
              {QStringLiteral("refresh_token"), QStringLiteral("refresh-") + token},
              {QStringLiteral("token_type"), QStringLiteral("bearer")},
              {QStringLiteral("expires_in"), 3600}}));
  return true;
}
