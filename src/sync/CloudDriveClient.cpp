/*
 * Shared network plumbing for concrete cloud drive clients. The class owns the network manager and
 * builds requests with the transfer timeout and a redirect policy. send turns each finished reply
 * into exactly one Answer for a handler. It parents the reply to the client and connects three
 * handlers to its finished signal: delayed deletion, a 401 check, then the answer. It also aborts
 * the reply if the receiver is destroyed first. openForUpload reports a file it cannot open
 * through the same handler, queued, so callers handle success and failure along one path.
 */
#include "CloudDriveClient.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

const char *const CloudDriveClient::acceptedStatus = "acceptedStatus";

CloudDriveClient::CloudDriveClient(QObject *parent)
    : QObject(parent), manager(new QNetworkAccessManager(this)) {}

void CloudDriveClient::finishSignIn(bool succeeded) {
  // Cleared before the signal is emitted, so a connected slot that asks isSigningIn already sees
  // false.
  signingIn = false;
  Q_EMIT signInFinished(succeeded);
}

QNetworkAccessManager &CloudDriveClient::network() {
  return *manager;
}

QNetworkRequest CloudDriveClient::request(const QUrl &url) const {
  QNetworkRequest request(url);
  request.setTransferTimeout(transferTimeout);
  // With Qt's NoLessSafeRedirectPolicy, redirects are followed except from https to http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  return request;
}

QFile *CloudDriveClient::openForUpload(const QString &localPath, const QVariantMap &context,
                                       QObject *receiver, const Handler &handler) {
  auto *file = new QFile(localPath);
  if (file->open(QIODevice::ReadOnly))
    return file;
  delete file;
  const Answer answer{false, {}, {}, QStringLiteral("cannot read ") + localPath, context};
  // Queued, so the handler runs later from the event loop, as a network answer would, and not
  // inside the caller's own call.
  QMetaObject::invokeMethod(
      receiver, [handler, answer] { handler(answer); }, Qt::QueuedConnection);
  return nullptr;
}

void CloudDriveClient::send(QNetworkReply *reply, const QVariantMap &context, QObject *receiver,
                            Handler handler, Parse parse) {
  reply->setParent(this);
  // deleteLater waits for the event loop, so the handlers connected below can still read the reply
  // when finished is delivered.
  connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
  // Before the receiver hears the answer, so that it finds the client signed out.
  connect(reply, &QNetworkReply::finished, this, [this, reply] {
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 401)
      credentialsRefused(reply->request());
  });
  connect(reply, &QNetworkReply::finished, receiver,
          [reply, context, handler = std::move(handler), parse = std::move(parse)] {
            Answer answer;
            answer.context = context;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            // A reply that is no longer open is not read, and its data stays empty.
            if (reply->isOpen())
              answer.data = reply->readAll();
            // A status listed in the reply's acceptedStatus property counts as success despite a
            // network error or a status outside 200..299. With [409] accepted, a 409 reply goes on
            // to the length check and the parse. A body of 80 bytes under a Content-Length of 100
            // fails as cut short.
            if (reply->error() != QNetworkReply::NoError &&
                !reply->property(acceptedStatus).toList().contains(status))
              answer.error = reply->errorString();
            else if ((status < 200 || status > 299) &&
                     !reply->property(acceptedStatus).toList().contains(status))
              answer.error = QStringLiteral("HTTP status %1").arg(status);
            else if (length.isValid() && length.toLongLong() != answer.data.size())
              answer.error = QStringLiteral("answer cut short");
            else
              answer.succeeded = parse(reply, answer);
            // A parse that fails without setting an error still gets a message. Any failure clears
            // the body, so a handler sees data only on success.
            if (!answer.succeeded && answer.error.isEmpty())
              answer.error = QStringLiteral("unreadable answer");
            if (!answer.succeeded)
              answer.data.clear();
            handler(answer);
          });
  // A receiver gone before the answer: the reply is dropped with it.
  connect(receiver, &QObject::destroyed, reply, &QNetworkReply::abort);
}
