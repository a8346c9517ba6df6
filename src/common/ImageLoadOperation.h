#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// One download of one remote picture, on the caller's thread through its network manager. The
// address is a web or file: address, or the absolute path of a file on this machine. The
// download is refused once it passes kMaxBytes, and a picture is accepted only when its header
// says at most kMaxSide pixels a side and kMaxPixels in all, so a hostile address can neither
// fill the memory nor make the decoder allocate a giant canvas.
class ImageLoadOperation : public QObject {
  Q_OBJECT
public:
  static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;
  static constexpr int kMaxSide = 8192;
  static constexpr qint64 kMaxPixels = 32 * 1024 * 1024;
  // A download that stalls this long is given up.
  static constexpr int kTransferTimeoutMs = 30000;

  ImageLoadOperation(QNetworkAccessManager &network, const QString &imageUrl,
                     QObject *parent = nullptr);
  // Aborts a download still running, without a report.
  ~ImageLoadOperation() override;

  const QString &imageUrl() const { return m_imageUrl; }
  void start();

  // The picture that data holds, or a null image when it holds none within the limits. The
  // header is read first; only then is the picture decoded.
  static QImage decodeImage(const QByteArray &data);

Q_SIGNALS:
  // Sent once. image is null when the download failed or gave no acceptable picture; data are
  // the downloaded bytes of an accepted picture.
  void finished(const QString &imageUrl, const QImage &image, const QByteArray &data);

private:
  void replyFinished();
  void fail(const char *reason);

  QNetworkAccessManager &m_network;
  QString m_imageUrl;
  QPointer<QNetworkReply> m_reply;
  bool m_tooLarge = false;
};
