#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <utility>

class QNetworkAccessManager;
class QNetworkReply;

// One HTTP exchange described by values, so that a worker thread can run it
// synchronously: no persistent connection, no credential retry, redirects
// only to addresses as safe as the first. Any thread; run() blocks it, send()
// runs it on the network manager's thread.
class HttpCall {
public:
  struct Answer {
    int status = 0;  // 0 when no answer came
    QByteArray body; // the body of any answer, even an error status
    QString error;   // empty when the exchange succeeded with a 2xx status
    bool succeeded() const { return error.isEmpty(); }
  };

  QUrl url;
  QByteArray method = "GET";
  QList<std::pair<QByteArray, QByteArray>> headers;
  QByteArray body;
  int timeoutMs = 20000;

  Answer run() const;
  // Sends the call through network without waiting; answerOf reads the finished reply.
  QNetworkReply *send(QNetworkAccessManager &network) const;
  static Answer answerOf(QNetworkReply *reply);
};
