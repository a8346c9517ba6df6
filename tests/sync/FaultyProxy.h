#pragma once

#include <QObject>
#include <QTcpServer>
#include <QUrl>
#include <functional>

class QTcpSocket;

// A TCP proxy on 127.0.0.1 in front of an HTTP server that injects faults
// request by request (a request is what the client sends after the last
// answer bytes): a 500 answer, the connection dropped part-way through the
// upload, no answer at all (the client's timeout ends it), an answer cut
// short; offline, it refuses connections. The port stays the same.
class FaultyProxy : public QObject {
  Q_OBJECT
public:
  enum class Fault { None, ServerError, DropUpload, Silence, CutAnswer };

  FaultyProxy(quint16 upstreamPort, std::function<Fault()> nextFault);
  ~FaultyProxy() override;
  QUrl address() const;
  void setOffline(bool offline);
  void setFaults(std::function<Fault()> nextFault) { faults = std::move(nextFault); }
  int faultsInjected() const { return injected; }

private:
  void accept();
  void fromClient(QTcpSocket *client);

  QTcpServer server;
  quint16 port = 0;
  quint16 upstream;
  std::function<Fault()> faults;
  int injected = 0;
};
