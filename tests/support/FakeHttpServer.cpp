/*
 * Serves canned HTTP answers on localhost to client tests. Each connection's readyRead runs serve,
 * which buffers bytes in the socket's "pending" property until the headers and the Content-Length
 * body are complete. It then records the request, writes one answer chosen by path or the default,
 * and closes the connection. On disconnect the socket's "answered" flag is added to the count that
 * waitForAnswers polls, while waitForRequests polls the recorded list.
 */
#include "FakeHttpServer.h"

#include <QTcpSocket>
#include <QTest>

FakeHttpServer::FakeHttpServer(QByteArray answerBody, int status)
    : answer(std::move(answerBody)), status(status) {
  // Port 0 is the default, so the system picks a free port; address() reads it back.
  server.listen(QHostAddress::LocalHost);
  connect(&server, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket *socket = server.nextPendingConnection()) {
      connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
      connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        // The bool adds 1 only for connections that got a full answer; one closed earlier adds 0.
        answered += socket->property("answered").toBool();
        socket->deleteLater();
      });
    }
  });
}

QUrl FakeHttpServer::address() const {
  return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()));
}

void FakeHttpServer::answerPath(const QByteArray &path, QByteArray body, int pathStatus,
                                QByteArray type) {
  pathAnswers.insert(path, {std::move(body), pathStatus, std::move(type)});
}

bool FakeHttpServer::waitForRequests(int n, int timeoutMs) {
  // qWaitFor runs the event loop until the count is reached and gives false on timeout.
  return QTest::qWaitFor([&] { return received.size() >= n; }, timeoutMs);
}

bool FakeHttpServer::waitForAnswers(int n, int timeoutMs) {
  return QTest::qWaitFor([&] { return answered >= n; }, timeoutMs);
}

// Waits for the whole request (headers, then Content-Length bytes) before
// recording it and answering.
void FakeHttpServer::serve(QTcpSocket *socket) {
  QByteArray data = socket->property("pending").toByteArray() + socket->readAll();
  const qsizetype headerEnd = data.indexOf("\r\n\r\n");
  if (headerEnd < 0) {
    socket->setProperty("pending", data);
    return;
  }
  Request request;
  // Split on '\n' only; the '\r' left on each line is trimmed away. Names are lower-cased so that
  // lookups such as "content-length" match any case, and lines without a colon after a name are
  // skipped.
  const QList<QByteArray> lines = data.left(headerEnd).split('\n');
  const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
  request.method = requestLine.value(0);
  request.target = requestLine.value(1);
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const qsizetype colon = lines[i].indexOf(':');
    if (colon > 0)
      request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                             lines[i].mid(colon + 1).trimmed());
  }
  request.body = data.mid(headerEnd + 4);
  // A missing Content-Length counts as 0, so the request is complete at the blank line; a shorter
  // body waits for more bytes.
  if (request.body.size() < request.headers.value("content-length").toLongLong()) {
    socket->setProperty("pending", data);
    return;
  }
  socket->setProperty("pending", QByteArray());
  received.append(request);
  const auto [body, code, type] =
      pathAnswers.value(request.target.split('?').first(), {answer, status, "application/json"});
  socket->write("HTTP/1.1 " + QByteArray::number(code) + " Answer\r\nContent-Type: " + type +
                "\r\nContent-Length: " + QByteArray::number(body.size()) +
                "\r\nConnection: close\r\n\r\n" + body);
  socket->setProperty("answered", true);
  // With Connection: close and this disconnect, each connection carries exactly one request.
  socket->disconnectFromHost();
}
