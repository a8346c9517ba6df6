#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// Web pages for the browser's tests on 127.0.0.1: each path answers with its
// own content type and body; a path marked as hanging is never answered (its
// connection stays open), as a page that never finishes loading. Unknown
// paths answer 404. Records the Referer of every request by path.
class PageServer : public QObject {
  Q_OBJECT
public:
  PageServer();

  void serve(const QByteArray &path, const QByteArray &type, const QByteArray &body);
  void hang(const QByteArray &path) { m_hanging.append(path); }
  QUrl address(const QByteArray &path) const;
  QByteArray refererOf(const QByteArray &path) const { return m_referers.value(path); }

private:
  void answer(QTcpSocket *socket);

  QTcpServer m_server;
  QMap<QByteArray, std::pair<QByteArray, QByteArray>> m_pages;
  QList<QByteArray> m_hanging;
  QMap<QByteArray, QByteArray> m_referers;
};
