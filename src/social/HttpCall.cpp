/*
 * Turns an HttpCall value into a network request and reads the finished reply back into an Answer.
 * run() does both with a manager of its own and waits in a local event loop.
 */
#include "HttpCall.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

QNetworkReply *HttpCall::send(QNetworkAccessManager &network) const {
  QNetworkRequest request(url);
  for (const auto &[name, value] : headers)
    request.setRawHeader(name, value);
  // Set after the caller's headers, so it replaces any Connection header they gave.
  request.setRawHeader("Connection", "close");
  // No credentials are offered on a challenge: the call fails instead.
  request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
  request.setTransferTimeout(timeoutMs);
  return network.sendCustomRequest(request, method, body);
}

HttpCall::Answer HttpCall::answerOf(QNetworkReply *reply) {
  Answer answer;
  answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (reply->isOpen())
    answer.body = reply->readAll();
  // A network error takes precedence over the status. Otherwise any status outside 2xx becomes the
  // error: for example, 404 gives "HTTP status 404".
  if (reply->error() != QNetworkReply::NoError)
    answer.error = reply->errorString();
  else if (answer.status < 200 || answer.status > 299)
    answer.error = QStringLiteral("HTTP status %1").arg(answer.status);
  return answer;
}

HttpCall::Answer HttpCall::run() const {
  QNetworkAccessManager network;
  QNetworkReply *reply = send(network);
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // A reply that has already finished will not emit finished again, so the loop runs only while
  // the reply is still pending.
  if (!reply->isFinished())
    loop.exec();
  const Answer answer = answerOf(reply);
  delete reply;
  return answer;
}
