/*
 * Runs rclone as a local WebDAV server over a served folder for tests, with optional basic
 * credentials. The constructor picks a free port, starts the process and waits until the port
 * accepts connections; ready records whether both happened. The destructor stops the process.
 */
#include "RcloneWebDav.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

RcloneWebDav::RcloneWebDav(const QString &user, const QString &password) {
  {
    // A throwaway server finds a free port and releases it when this block ends, so rclone can
    // bind it.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    portNumber = probe.serverPort();
  }
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.setStandardOutputFile(QProcess::nullDevice());
  QStringList arguments{QStringLiteral("serve"),
                        QStringLiteral("webdav"),
                        served.path(),
                        QStringLiteral("--addr"),
                        QStringLiteral("127.0.0.1:%1").arg(portNumber),
                        QStringLiteral("--config"),
                        QStringLiteral("/dev/null"),
                        QStringLiteral("--log-level"),
                        QStringLiteral("ERROR")};
  if (!user.isEmpty())
    arguments << QStringLiteral("--user") << user << QStringLiteral("--pass") << password;
  process.start(QStringLiteral("rclone"), arguments);
  // Each wait is up to 10 s, and the connect attempts are 200 ms each.
  ready = process.waitForStarted(10000) &&
          QTest::qWaitFor(
              [&] {
                QTcpSocket socket;
                socket.connectToHost(QHostAddress::LocalHost, portNumber);
                return socket.waitForConnected(200);
              },
              10000);
}

// Asks the process to exit, and kills it if it hasn't finished within 5 s.
RcloneWebDav::~RcloneWebDav() {
  process.terminate();
  if (!process.waitForFinished(5000))
    process.kill();
  process.waitForFinished(5000);
}

QUrl RcloneWebDav::address() const {
  return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(portNumber));
}
