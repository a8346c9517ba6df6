/*
 * Serves raw HTTP answers to local test clients. serve gathers a request's bytes on its socket
 * until the headers end and records the path. It then answers at once or, while holding, queues
 * the socket until releaseOne or releaseAll. Each answer is written as stored and the connection
 * is then closed.
 */
#include "PictureServer.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QTcpSocket>

PictureServer::PictureServer() {
  // No port is given, so the system picks a free one, and address reads it back.
  m_server.listen(QHostAddress::LocalHost);
  connect(&m_server, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
      // Parenting the socket to the server deletes it with the server if the client is still
      // connected.
      socket->setParent(this);
      connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
      // When a socket is deleted, its QPointer in m_held becomes null, which releaseOne skips.
      connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  });
}

QUrl PictureServer::address(const QString &path) const {
  return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void PictureServer::setAnswer(const QString &path, const QByteArray &rawAnswer) {
  m_answers.insert(path.toUtf8(), rawAnswer);
}

void PictureServer::releaseOne() {
  // Skips nulls left by clients that gave up, and stops after answering the first live socket.
  while (!m_held.isEmpty()) {
    if (QTcpSocket *socket = m_held.takeFirst()) {
      answer(socket);
      return;
    }
  }
}

void PictureServer::releaseAll() {
  m_holding = false;
  while (!m_held.isEmpty())
    releaseOne();
}

// Requests carry no body, so the request is whole once its headers are.
void PictureServer::serve(QTcpSocket *socket) {
  // Partial bytes wait in a dynamic property on the socket until the blank line after the headers
  // arrives.
  const QByteArray data = socket->property("pending").toByteArray() + socket->readAll();
  if (!data.contains("\r\n\r\n")) {
    socket->setProperty("pending", data);
    return;
  }
  // A request line such as "GET /p HTTP/1.1" split on spaces gives the path at index 1; value(1)
  // returns empty if it is missing.
  const QByteArray path = data.left(data.indexOf("\r\n")).split(' ').value(1);
  m_paths.append(path);
  socket->setProperty("path", path);
  if (m_holding)
    m_held.append(socket);
  else
    answer(socket);
}

void PictureServer::answer(QTcpSocket *socket) {
  const QByteArray path = socket->property("path").toByteArray();
  // Paths without a set answer get a 404.
  socket->write(m_answers.value(path, answer("no such picture", 404, "text/plain")));
  socket->disconnectFromHost();
}

QByteArray PictureServer::answer(const QByteArray &body, int status,
                                 const QByteArray &contentType) {
  return "HTTP/1.1 " + QByteArray::number(status) + " Answer\r\nContent-Type: " + contentType +
         "\r\nContent-Length: " + QByteArray::number(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

QByteArray PictureServer::truncatedAnswer(const QByteArray &body) {
  // Removes the second half of the body while keeping the full Content-Length. For a 100-byte
  // body, 50 bytes are cut and 100 are still announced.
  return answer(body, 200, "image/png").chopped(body.size() - body.size() / 2);
}

QByteArray PictureServer::png(const QColor &color, const QSize &size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}
