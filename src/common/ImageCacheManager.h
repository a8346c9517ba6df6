#pragma once

#include <QByteArray>
#include <QCache>
#include <QDeadlineTimer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <optional>

class ImageLoadDelegate;
class ImageLoadOperation;

// Fetches pictures named by web addresses and keeps them: decoded in a memory cache of at most
// kMemoryBudgetBytes (least recently used first out), and as the downloaded bytes in the "images"
// folder of the caches folder, one file per address named by the hex SHA-1 of its UTF-8 bytes.
// At most kMaxConcurrentDownloads run at once, the rest wait in the order asked; one address is
// downloaded once however many observers wait for it.
//
// A failed address is answered with a null image and not fetched again for kRetryAfterMs, so a
// view that asks again at once does not hammer a broken server.
//
// Lives on the main thread and is used there only. Observers are not owned: one must withdraw
// (removeObserver) before it is destroyed.
class ImageCacheManager : public QObject {
  Q_OBJECT
public:
  static constexpr int kMaxConcurrentDownloads = 20;
  static constexpr qint64 kMemoryBudgetBytes = 64 * 1024 * 1024;
  static constexpr int kRetryAfterMs = 60 * 1000;
  static constexpr int kSuspensionCheckMs = 10 * 1000;
  static constexpr std::chrono::milliseconds kMaxSuspension{5000};
  using Clock = std::chrono::steady_clock;

  explicit ImageCacheManager(QObject *parent = nullptr);
  ~ImageCacheManager() override;

  // The one manager of the application, made on first use on the main thread.
  static ImageCacheManager *sharedImageCacheManager();

  // Answers observer at once from the memory or disk cache (usingCache true, not registered);
  // otherwise registers it and starts or joins the address's download. An empty address does
  // nothing.
  void loadImageWithDelegate(ImageLoadDelegate *observer, const QString &url);
  // Fills the caches for the address with nobody waiting.
  void loadImageWithUrl(const QString &url);
  void addObserver(ImageLoadDelegate *observer, const QString &url);
  // Removes every registration of observer for the address; when none is left, a download of it
  // that still waits for a slot is dropped (a running one finishes and fills the caches).
  void removeObserver(ImageLoadDelegate *observer, const QString &url);
  void cancelLoadImage(const QString &url);

  // Whether a download of the address waits or runs.
  bool isLoadingImage(const QString &url) const;
  int runningDownloadCount() const { return int(m_running.size()); }
  int waitingDownloadCount() const { return int(m_waiting.size()); }

  // While suspended (a list being flicked, say) no new download starts; running ones go on.
  // A suspension that nobody lifts ends by itself: every kSuspensionCheckMs the manager
  // restores loading once it has been suspended longer than kMaxSuspension with downloads
  // waiting, so a list that never reports the end of its scrolling cannot starve its pictures.
  void suspendImageLoading();
  void restoreImageLoading();
  bool isImageLoadingSuspended() const { return m_suspended; }
  // When loading was suspended (the first of repeated suspensions); empty while it runs.
  std::optional<Clock::time_point> lastSuspendedTime() const { return m_lastSuspendedTime; }
  // The periodic check, as at now.
  void checkRequestQueueStatus(Clock::time_point now = Clock::now());

  // Keeps a picture the application made itself: as PNG on disk and in memory.
  void saveImage(const QImage &image, const QString &url);
  // The memory cache's picture, else the disk file's (then kept in memory), else a null image. A
  // disk file that holds no acceptable picture is removed with a log line.
  QImage getImageFromCacheWithUrl(const QString &url);
  bool isImageInMemoryCacheWithUrl(const QString &url) const;

  static QString getKeyFromUrl(const QString &url);
  static QString getImageFolder();
  static QString getPathByFileName(const QString &name);
  void clearDiskCache();
  void clearMemoryCache();

private:
  void startWaitingDownloads();
  void downloadFinished(const QString &url, const QImage &image, const QByteArray &data);
  void keepInMemory(const QString &key, const QImage &image);
  void writeToDisk(const QString &key, const QByteArray &data);
  void deliver(const QString &url, const QImage &image);

  QNetworkAccessManager m_network;
  QList<QString> m_waiting; // addresses in the order asked
  QHash<QString, ImageLoadOperation *> m_running;
  QHash<QString, QList<ImageLoadDelegate *>> m_observers;
  QHash<QString, QDeadlineTimer> m_failed; // address -> when it may be tried again
  QCache<QString, QImage> m_memoryCache;
  bool m_suspended = false;
  std::optional<Clock::time_point> m_lastSuspendedTime;
  QTimer m_suspensionCheck;
};
