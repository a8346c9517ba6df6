/*
 * Downloads one picture through the shared network manager and hands the result back through the
 * finished signal, with the raw bytes for the disk cache. Size is limited twice: the byte count
 * while the answer arrives, then the declared dimensions before any pixels are decoded. Every end
 * of the download, whether error, oversize or a picture that cannot be decoded, emits finished
 * exactly once with a null image; the exception is destruction mid-download, which emits nothing.
 */
#include "ImageLoadOperation.h"

#include "DiagnosticLog.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

ImageLoadOperation::ImageLoadOperation(QNetworkAccessManager &network, const QString &imageUrl,
                                       QObject *parent)
    : QObject(parent), m_network(network), m_imageUrl(imageUrl) {}

ImageLoadOperation::~ImageLoadOperation() {
  if (m_reply) {
    // Disconnected first because abort emits finished at once, which would call replyFinished on
    // an object being destroyed.
    m_reply->disconnect(this);
    m_reply->abort();
    m_reply->deleteLater();
  }
}

void ImageLoadOperation::start() {
  // A picture on this machine may be named by its absolute path as well as by a file: address.
  const QUrl url =
      QDir::isAbsolutePath(m_imageUrl) ? QUrl::fromLocalFile(m_imageUrl) : QUrl(m_imageUrl);
  QNetworkRequest request{url};
  // A transfer that stalls this long is aborted and ends as a network error.
  request.setTransferTimeout(kTransferTimeoutMs);
  m_reply = m_network.get(request);
  // The announced length is checked before any body arrives; the count as it grows catches an
  // answer without one or that lies about it.
  connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
    // The flag makes the abort happen once; later progress signals of the dying reply are ignored.
    if ((received > kMaxBytes || total > kMaxBytes) && !m_tooLarge) {
      m_tooLarge = true;
      // Aborting ends the reply, so replyFinished runs and reports the oversize rather than the
      // abort error.
      m_reply->abort();
    }
  });
  connect(m_reply, &QNetworkReply::finished, this, &ImageLoadOperation::replyFinished);
}

void ImageLoadOperation::replyFinished() {
  QNetworkReply *reply = m_reply;
  // Cleared before anything else so the destructor never aborts a reply that has already finished;
  // deleteLater because this runs inside the reply's own signal.
  m_reply = nullptr;
  reply->deleteLater();
  if (m_tooLarge)
    return fail("remote picture over the byte limit");
  if (reply->error() != QNetworkReply::NoError) {
    QUILL_LOG_ERROR("remote picture not fetched", "QNetworkReply", reply->error(), m_imageUrl);
    // A network error is logged with its code and answered with a null image and no data.
    Q_EMIT finished(m_imageUrl, {}, {});
    return;
  }
  const QByteArray data = reply->readAll();
  const QImage image = decodeImage(data);
  if (image.isNull())
    return fail("remote picture refused");
  Q_EMIT finished(m_imageUrl, image, data);
}

void ImageLoadOperation::fail(const char *reason) {
  QUILL_LOG_ERROR(reason, "ImageLoadOperation", 0, m_imageUrl);
  Q_EMIT finished(m_imageUrl, {}, {});
}

QImage ImageLoadOperation::decodeImage(const QByteArray &data) {
  // Empty data, or data over kMaxBytes, is refused without looking inside.
  if (data.isEmpty() || data.size() > kMaxBytes)
    return {};
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // Applies the orientation stored in the file, so photos come out upright.
  reader.setAutoTransform(true);
  // Read from the header only, so oversized dimensions are refused before any pixels are
  // allocated.
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty() || size.width() > kMaxSide || size.height() > kMaxSide ||
      qint64(size.width()) * size.height() > kMaxPixels)
    return {};
  QImage image;
  if (!reader.read(&image))
    return {};
  return image;
}
