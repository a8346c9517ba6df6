#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches one picture of a web page as the page has it: a GET of its address
// with the page's address as referrer, at most kMaxBytes, given up after
// kTimeoutMs. The bytes are decoded on a worker: a picture whose declared
// size is over kMaxSide on a side or kMaxPixels in all is refused before any
// pixel is decoded. finished comes once, on the main thread, with the picture
// or a null one (and a log line) when it could not be had. Deletes itself
// after finishing. Main thread.
class WebPictureFetch : public QObject {
  Q_OBJECT
public:
  static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;
  static constexpr int kMaxSide = 8192;
  static constexpr qint64 kMaxPixels = 32 * 1024 * 1024;
  static constexpr int kTimeoutMs = 20000;

  // Starts at once; a non-web address finishes (null) on the next turn of the event loop.
  WebPictureFetch(QNetworkAccessManager &network, const QUrl &picture, const QUrl &page,
                  QObject *parent = nullptr);

  // The decoding step alone: null when data is not a picture or is too large.
  static QImage decode(const QByteArray &data);

Q_SIGNALS:
  void finished(const QImage &picture);

private:
  void replyFinished();
  void fail(const QString &why, int code);
  void done(const QImage &picture);

  QPointer<QNetworkReply> m_reply;
  QUrl m_url;
};
