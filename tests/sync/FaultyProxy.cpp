/*
 * Relays each client connection to its own upstream socket and asks the fault callback once per
 * request. A new request starts when the client sends after the previous answer began to come
 * back. State lives on the client socket as dynamic properties: its upstream socket, the chosen
 * fault, and whether an answer has been seen. fromClient forwards client data, answers 500, drops
 * the upload or swallows it; the lambda in accept relays upstream data and can cut it short.
 */
#include "FaultyProxy.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace {
const char *const kUpstream = "upstream";
const char *const kFault = "fault";
const char *const kAnswered = "answered";
} // namespace

FaultyProxy::FaultyProxy(quint16 upstreamPort, std::function<Fault()> nextFault)
    : upstream(upstreamPort), faults(std::move(nextFault)) {
  server.listen(QHostAddress::LocalHost);
  // The port is kept so that setOffline can listen on the same one again.
  port = server.serverPort();
  connect(&server, &QTcpServer::newConnection, this, &FaultyProxy::accept);
}

FaultyProxy::~FaultyProxy() = default;

QUrl FaultyProxy::address() const {
  return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
}

void FaultyProxy::setOffline(bool offline) {
  // Closing stops new connections only; connections already accepted carry on.
  if (offline)
    server.close();
  else if (!server.isListening())
    server.listen(QHostAddress::LocalHost, port);
}

void FaultyProxy::accept() {
  while (QTcpSocket *client = server.nextPendingConnection()) {
    client->setParent(this);
    // The upstream socket is a child of the client, so it is deleted together with it.
    auto *up = new QTcpSocket(client);
    client->setProperty(kUpstream, QVariant::fromValue<QObject *>(up));
    // Starts as answered, so the client's first bytes count as a new request.
    client->setProperty(kAnswered, true);
    connect(client, &QTcpSocket::readyRead, this, [this, client] { fromClient(client); });
    connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    connect(up, &QTcpSocket::readyRead, client, [client, up] {
      QByteArray data = up->readAll();
      if (client->state() != QAbstractSocket::ConnectedState)
        return;
      // Sends half of the first chunk that arrives and aborts: 200 bytes from upstream give the
      // client 100.
      if (client->property(kFault).toInt() == int(Fault::CutAnswer)) {
        client->write(data.left(data.size() / 2));
        client->flush();
        client->abort();
        return;
      }
      client->setProperty(kAnswered, true);
      client->write(data);
    });
    connect(up, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
    connect(up, &QTcpSocket::errorOccurred, client, [client] { client->disconnectFromHost(); });
    up->connectToHost(QHostAddress::LocalHost, upstream);
  }
}

void FaultyProxy::fromClient(QTcpSocket *client) {
  auto *up = qobject_cast<QTcpSocket *>(client->property(kUpstream).value<QObject *>());
  const QByteArray data = client->readAll();
  if (client->state() != QAbstractSocket::ConnectedState)
    return;
  if (client->property(kAnswered).toBool()) {
    // A new request: decide its fate.
    client->setProperty(kAnswered, false);
    const Fault fault = faults ? faults() : Fault::None;
    client->setProperty(kFault, int(fault));
    injected += fault != Fault::None;
  }
  // Later chunks of the same request keep the fault decided for its first chunk.
  switch (Fault(client->property(kFault).toInt())) {
  case Fault::None:
  case Fault::CutAnswer:
    if (up->state() == QAbstractSocket::UnconnectedState)
      client->abort();
    else
      up->write(data);
    return;
  case Fault::ServerError:
    client->write("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: "
                  "close\r\n\r\n");
    client->disconnectFromHost();
    return;
  case Fault::DropUpload:
    // Half of the chunk goes upstream, then both sides are cut, so the server sees a truncated
    // upload.
    if (up->state() == QAbstractSocket::ConnectedState)
      up->write(data.left(data.size() / 2));
    up->flush();
    up->abort();
    client->abort();
    return;
  case Fault::Silence:
    // A hung server ends the connection at last; until then whatever comes is swallowed.
    if (!client->property("silenced").toBool()) {
      client->setProperty("silenced", true);
      // The abort comes 3 seconds after the first swallowed chunk; later chunks start no new
      // timer.
      QTimer::singleShot(3000, client, [client] { client->abort(); });
    }
    return;
  }
}
