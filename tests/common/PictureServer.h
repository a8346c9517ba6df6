#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QTcpServer>
#include <QUrl>

class QColor;
class QTcpSocket;

// An HTTP server on 127.0.0.1 for picture downloads: each path gets its own raw answer (status
// line, headers and body as given, so an answer can lie about its length), and while holding,
// requests are kept open until released, as a slow server keeps them.
class PictureServer : public QObject {
  Q_OBJECT
public:
  PictureServer();

  QUrl address(const QString &path) const;
  void setAnswer(const QString &path, const QByteArray &rawAnswer);
  void setHolding(bool holding) { m_holding = holding; }
  // Answers the request held longest.
  void releaseOne();
  // Stops holding and answers every held request.
  void releaseAll();

  int requestCount() const { return int(m_paths.size()); }
  int requestCount(const QString &path) const { return int(m_paths.count(path.toUtf8())); }

  // A complete answer of status and body.
  static QByteArray answer(const QByteArray &body, int status = 200,
                           const QByteArray &contentType = "image/png");
  // An answer that announces more bytes than it sends and then closes.
  static QByteArray truncatedAnswer(const QByteArray &body);
  static QByteArray png(const QColor &color, const QSize &size = {8, 8});

private:
  void serve(QTcpSocket *socket);
  void answer(QTcpSocket *socket);

  QTcpServer m_server;
  QHash<QByteArray, QByteArray> m_answers;
  QList<QByteArray> m_paths;
  QList<QPointer<QTcpSocket>> m_held; // a client that gave up leaves a null
  bool m_holding = false;
};
