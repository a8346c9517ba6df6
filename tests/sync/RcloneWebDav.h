#pragma once

#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

// A real WebDAV server from Debian (rclone's "serve webdav") on 127.0.0.1,
// serving a folder of its own, started with the object and stopped with it.
// Given a user, it lets in only that account (basic authentication).
class RcloneWebDav {
public:
  explicit RcloneWebDav(const QString &user = {}, const QString &password = {});
  ~RcloneWebDav();
  bool isReady() const { return ready; }
  QUrl address() const;
  quint16 port() const { return portNumber; }
  // The folder the server shows.
  QString folder() const { return served.path(); }

private:
  QTemporaryDir served;
  QProcess process;
  quint16 portNumber = 0;
  bool ready = false;
};
