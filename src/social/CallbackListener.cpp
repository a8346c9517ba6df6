/*
 * Serves a sign-in callback on localhost with a QTcpServer. Each connection's bytes build up in a
 * "head" property on its socket until the blank line that ends the request head. Each complete
 * head gets kPage and the socket closes; a GET's target, joined with the Host header, is emitted
 * as redirected.
 */
#include "CallbackListener.h"

#include "common/DiagnosticLog.h"

#include <QTcpSocket>

namespace {
const QByteArray kPage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><script>"
    "if (location.hash.length > 1)"
    " location.replace(location.pathname + '?' + location.hash.substring(1));"
    "</script></head><body><p>You can close this page and go back to Quill.</p></body></html>";
constexpr qsizetype kMaxRequestHead = 16384;
} // namespace

CallbackListener::CallbackListener(QObject *parent) : QObject(parent) {
  connect(&m_server, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
      connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
      // Each socket deletes itself once it disconnects.
      connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  });
}

bool CallbackListener::listen(const QUrl &callback) {
  if (callback.scheme() != QLatin1String("http") || callback.host() != QLatin1String("127.0.0.1")) {
    QUILL_LOG_ERROR("callback address not served", "sign-in", 0, callback.toString());
    return false;
  }
  // A second call on a server that is already listening succeeds without checking the port again.
  if (m_server.isListening())
    return true;
  // A callback without a port listens on 80.
  if (!m_server.listen(QHostAddress::LocalHost, quint16(callback.port(80)))) {
    QUILL_LOG_ERROR("callback address not served", "sign-in", m_server.serverError(),
                    m_server.errorString());
    return false;
  }
  return true;
}

// Only the request line matters; the rest of the request is read and dropped.
void CallbackListener::serve(QTcpSocket *socket) {
  // The partial head is kept on the socket between readyRead calls.
  QByteArray head = socket->property("head").toByteArray() + socket->readAll();
  if (!head.contains("\r\n\r\n")) {
    // A head past 16384 bytes that still has no blank line aborts the connection.
    if (head.size() > kMaxRequestHead)
      socket->abort();
    else
      socket->setProperty("head", head);
    return;
  }
  const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
  // Every complete request gets the page, including those that are not reported.
  socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                QByteArray::number(kPage.size()) + "\r\nConnection: close\r\n\r\n" + kPage);
  socket->disconnectFromHost();
  // Only a GET whose target starts with / is reported.
  if (requestLine.value(0) != "GET" || !requestLine.value(1).startsWith('/'))
    return;
  // The address is the one the browser asked for: a page that reached us by
  // another host name is told apart by the engine.
  QByteArray host;
  // Header names match in any case, and the last Host line wins.
  for (const QByteArray &line : head.left(head.indexOf("\r\n\r\n")).split('\n')) {
    if (line.toLower().startsWith("host:"))
      host = line.mid(5).trimmed();
  }
  QUrl address(QStringLiteral("http://") + QString::fromLatin1(host), QUrl::StrictMode);
  if (!address.isValid() || address.host().isEmpty())
    return;
  const QByteArray target = requestLine.value(1);
  const qsizetype question = target.indexOf('?');
  address.setPath(QString::fromLatin1(question < 0 ? target : target.left(question)),
                  QUrl::StrictMode);
  if (question >= 0)
    address.setQuery(QString::fromLatin1(target.mid(question + 1)), QUrl::StrictMode);
  Q_EMIT redirected(address);
}
