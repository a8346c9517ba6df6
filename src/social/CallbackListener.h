#pragma once

#include <QObject>
#include <QTcpServer>
#include <QUrl>

// Serves a sign-in's callback address on 127.0.0.1 while the user signs in
// in the web browser: every request to the address's port is reported as the
// address the browser was sent to, and answered with a short page telling the
// user to go back to Quill. The page first moves a fragment into the query
// (browsers never send fragments), so an answer carried in a fragment
// arrives too. The address reported has the host the browser named. Main
// thread.
class CallbackListener : public QObject {
  Q_OBJECT
public:
  explicit CallbackListener(QObject *parent = nullptr);

  // Listens on 127.0.0.1 at the port of callback (false, with a log line,
  // when the port is taken or the address is not an http address on
  // 127.0.0.1).
  bool listen(const QUrl &callback);
  void close() { m_server.close(); }

Q_SIGNALS:
  void redirected(const QUrl &address);

private:
  void serve(QTcpSocket *socket);

  QTcpServer m_server;
};
