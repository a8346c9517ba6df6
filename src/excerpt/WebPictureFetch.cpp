/*
 * Runs one picture download as a chain. The constructor starts the GET or schedules a failure, and
 * replyFinished checks the reply and its size. A worker then decodes the bytes, and done emits
 * finished once and deletes the object. m_reply is a QPointer, so the progress handler sees null
 * once the reply is gone.
 */
#include "WebPictureFetch.h"

#include "common/DiagnosticLog.h"
#include "common/URLHelpers.h"

#include <QBuffer>
#include <QFutureWatcher>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QtConcurrent>

WebPictureFetch::WebPictureFetch(QNetworkAccessManager &network, const QUrl &picture,
                                 const QUrl &page, QObject *parent)
    : QObject(parent), m_url(picture) {
  if (!isWebAddress(picture)) {
    // The failure is deferred by one event-loop turn because emitting finished inside the
    // constructor would reach no connection yet.
    QTimer::singleShot(0, this, [this] { fail(QStringLiteral("not a web address"), 0); });
    return;
  }
  QNetworkRequest request(picture);
  if (isWebAddress(page))
    request.setRawHeader("Referer", page.toEncoded());
  request.setTransferTimeout(kTimeoutMs);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  m_reply = network.get(request);
  connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
    // Checking total as well aborts as soon as a declared length is over the limit; the aborted
    // reply then finishes with an error and takes the fail path.
    if ((received > kMaxBytes || total > kMaxBytes) && m_reply)
      m_reply->abort();
  });
  connect(m_reply, &QNetworkReply::finished, this, &WebPictureFetch::replyFinished);
}

QImage WebPictureFetch::decode(const QByteArray &data) {
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  // The declared size is read before any pixel is decoded: 10000x100 is refused for its side, and
  // 8000x8000 (64,000,000 pixels, over 33,554,432) for its area; the product is taken in qint64 to
  // avoid int overflow.
  if (!size.isValid() || size.width() > kMaxSide || size.height() > kMaxSide ||
      qint64(size.width()) * size.height() > kMaxPixels)
    return {};
  reader.setAutoTransform(true);
  return reader.read();
}

void WebPictureFetch::replyFinished() {
  QNetworkReply *reply = m_reply;
  // deleteLater keeps the reply alive until this slot returns, so the reads below stay valid.
  reply->deleteLater();
  if (reply->error() != QNetworkReply::NoError) {
    fail(reply->errorString(), reply->error());
    return;
  }
  const QByteArray data = reply->readAll();
  if (data.size() > kMaxBytes) {
    fail(QStringLiteral("too large"), int(data.size() / 1024));
    return;
  }
  auto *watcher = new QFutureWatcher<QImage>(this);
  // The watcher is a child of this object and lives on the main thread, so this handler runs
  // there, even though decoding runs on a worker.
  connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher] {
    const QImage picture = watcher->result();
    if (picture.isNull())
      fail(QStringLiteral("not a picture, or too large"), 0);
    else
      done(picture);
  });
  // The bytes are captured by value, and decode is static, so the worker touches no member of this
  // object.
  watcher->setFuture(QtConcurrent::run([data] { return decode(data); }));
}

void WebPictureFetch::fail(const QString &why, int code) {
  QUILL_LOG_ERROR("web picture: fetch", "network", code, m_url.toString() + ": " + why);
  done(QImage());
}

void WebPictureFetch::done(const QImage &picture) {
  Q_EMIT finished(picture);
  deleteLater();
}
