/*
 * Serves pages over HTTP on localhost for the browser tests. The constructor listens on a free
 * port and, for each incoming socket, calls answer whenever data arrives. answer waits for the
 * full request header and takes the path from the request line. It records any Referer, then
 * writes the stored page or a 404 and closes the connection; paths passed to hang get no reply.
 */
#include "PageServer.h"

#include <QTcpSocket>

PageServer::PageServer() {
  m_server.listen(QHostAddress::LocalHost);
  connect(&m_server, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
      socket->setParent(this);
      connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
    }
  });
}

void PageServer::serve(const QByteArray &path, const QByteArray &type, const QByteArray &body) {
  m_pages.insert(path, {type, body});
}

QUrl PageServer::address(const QByteArray &path) const {
  return QUrl(QStringLiteral("http://127.0.0.1:%1%2")
                  .arg(m_server.serverPort())
                  .arg(QString::fromLatin1(path)));
}

void PageServer::answer(QTcpSocket *socket) {
  // Peeked rather than read, so a header split across several reads stays buffered until its blank
  // line arrives.
  const QByteArray request = socket->peek(64 * 1024);
  if (!request.contains("\r\n\r\n"))
    return;
  socket->readAll();
  const QList<QByteArray> lines = request.split('\n');
  // The request line "GET /a?x=1 HTTP/1.1" yields the path /a, with the query dropped.
  const QByteArray path = lines.first().split(' ').value(1).split('?').first();
  for (const QByteArray &line : lines) {
    if (line.toLower().startsWith("referer:"))
      m_referers.insert(path, line.mid(8).trimmed());
  }
  if (m_hanging.contains(path))
    return;
  const auto page = m_pages.value(path, {"text/plain", "not found"});
  const QByteArray status = m_pages.contains(path) ? "200 OK" : "404 Not Found";
  socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + page.first +
                "\r\nContent-Length: " + QByteArray::number(page.second.size()) +
                "\r\nConnection: close\r\n\r\n" + page.second);
  socket->disconnectFromHost();
}
