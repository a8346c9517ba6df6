/*
 * Answers picture requests from memory, then from the disk folder, then from the table of recent
 * failures, and otherwise queues the address. Queued addresses become ImageLoadOperation downloads
 * up to the slot limit; each finished download is written to disk, kept in memory, handed to every
 * observer registered for its address, and frees a slot for the next one. The waiting list, the
 * running table and the observer table are keyed by the same address text, and every path that
 * ends a download must clear its entry so isLoadingImage stays true only while work is pending.
 */
#include "ImageCacheManager.h"

#include "AtomicFile.h"
#include "DiagnosticLog.h"
#include "FolderPaths.h"
#include "ImageLoadDelegate.h"
#include "ImageLoadOperation.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

ImageCacheManager::ImageCacheManager(QObject *parent)
    : QObject(parent), m_memoryCache(kMemoryBudgetBytes) {
  // Made up front; writeToDisk makes it again in case it was cleared or removed later.
  QDir().mkpath(getImageFolder());
  m_suspensionCheck.setInterval(kSuspensionCheckMs);
  connect(&m_suspensionCheck, &QTimer::timeout, this, [this] { checkRequestQueueStatus(); });
}

ImageCacheManager::~ImageCacheManager() {
  // Deleting a running operation aborts its reply, so no download outlives the manager.
  qDeleteAll(m_running);
}

ImageCacheManager *ImageCacheManager::sharedImageCacheManager() {
  static ImageCacheManager *shared = new ImageCacheManager;
  return shared;
}

void ImageCacheManager::loadImageWithDelegate(ImageLoadDelegate *observer, const QString &url) {
  if (url.isEmpty())
    return;
  const QImage cached = getImageFromCacheWithUrl(url);
  if (!cached.isNull()) {
    // A cache hit answers with usingCache true and does not register the observer.
    observer->imageDidLoad(cached, url, true);
    return;
  }
  const auto failed = m_failed.constFind(url);
  if (failed != m_failed.cend()) {
    // Inside the retry window the observer is answered with a null image at once; after the window
    // the entry is dropped and the address is fetched again.
    if (!failed->hasExpired()) {
      observer->imageDidLoad({}, url, false);
      return;
    }
    m_failed.erase(failed);
  }
  // An address that already waits or runs is not queued twice; the observer only joins its list.
  if (!isLoadingImage(url)) {
    m_waiting.append(url);
    startWaitingDownloads();
  }
  addObserver(observer, url);
}

void ImageCacheManager::loadImageWithUrl(const QString &url) {
  // Unlike loadImageWithDelegate, this skips the failure table, so a recently failed address is
  // fetched again.
  if (url.isEmpty() || isLoadingImage(url) || !getImageFromCacheWithUrl(url).isNull())
    return;
  m_waiting.append(url);
  startWaitingDownloads();
}

void ImageCacheManager::addObserver(ImageLoadDelegate *observer, const QString &url) {
  m_observers[url].append(observer);
}

void ImageCacheManager::removeObserver(ImageLoadDelegate *observer, const QString &url) {
  const auto list = m_observers.find(url);
  if (list == m_observers.end())
    return;
  list->removeAll(observer);
  if (list->isEmpty())
    cancelLoadImage(url);
}

void ImageCacheManager::cancelLoadImage(const QString &url) {
  m_waiting.removeAll(url);
  m_observers.remove(url);
}

bool ImageCacheManager::isLoadingImage(const QString &url) const {
  // Recent failures are not counted as loading.
  return m_running.contains(url) || m_waiting.contains(url);
}

void ImageCacheManager::suspendImageLoading() {
  if (m_suspended)
    return;
  m_suspended = true;
  m_lastSuspendedTime = Clock::now();
  m_suspensionCheck.start(); // runs only while suspended
}

void ImageCacheManager::restoreImageLoading() {
  m_suspended = false;
  m_lastSuspendedTime.reset();
  m_suspensionCheck.stop();
  startWaitingDownloads();
}

void ImageCacheManager::checkRequestQueueStatus(Clock::time_point now) {
  // Needs both: suspended for 6 s with three addresses waiting restores loading; suspended for an
  // hour with none waiting stays suspended.
  if (m_lastSuspendedTime && !m_waiting.isEmpty() && now - *m_lastSuspendedTime > kMaxSuspension)
    restoreImageLoading();
}

void ImageCacheManager::startWaitingDownloads() {
  // Takes addresses oldest first until 20 run; while suspended none start.
  while (!m_suspended && m_running.size() < kMaxConcurrentDownloads && !m_waiting.isEmpty()) {
    const QString url = m_waiting.takeFirst();
    auto *operation = new ImageLoadOperation(m_network, url, this);
    connect(operation, &ImageLoadOperation::finished, this, &ImageCacheManager::downloadFinished);
    m_running.insert(url, operation);
    operation->start();
  }
}

void ImageCacheManager::downloadFinished(const QString &url, const QImage &image,
                                         const QByteArray &data) {
  // Removed before delivering, so an observer that asks again from its answer starts a fresh
  // download; deleteLater because this runs inside the operation's own signal.
  if (ImageLoadOperation *operation = m_running.take(url))
    operation->deleteLater();
  if (image.isNull()) {
    // A failure writes nothing and only blocks the address for kRetryAfterMs.
    m_failed.insert(url, QDeadlineTimer(kRetryAfterMs));
  } else {
    const QString key = getKeyFromUrl(url);
    // The downloaded bytes are stored as they came, not re-encoded, under the hex SHA-1 key.
    writeToDisk(key, data);
    keepInMemory(key, image);
  }
  deliver(url, image);
  // The freed slot goes to the next waiting address.
  startWaitingDownloads();
}

// The list is dropped before anyone is told, so an observer that asks again from its answer
// registers afresh.
void ImageCacheManager::deliver(const QString &url, const QImage &image) {
  const QList<ImageLoadDelegate *> observers = m_observers.take(url);
  for (ImageLoadDelegate *observer : observers)
    observer->imageDidLoad(image, url, false);
}

void ImageCacheManager::saveImage(const QImage &image, const QString &url) {
  if (image.isNull())
    return;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // PNG keeps the pixels lossless with their alpha; no observer is told of a saved picture.
  image.save(&buffer, "PNG");
  const QString key = getKeyFromUrl(url);
  writeToDisk(key, png);
  keepInMemory(key, image);
}

QImage ImageCacheManager::getImageFromCacheWithUrl(const QString &url) {
  const QString key = getKeyFromUrl(url);
  if (const QImage *image = m_memoryCache.object(key))
    return *image;
  QFile file(getPathByFileName(key));
  if (!file.open(QIODevice::ReadOnly))
    return {};
  // Reads one byte past the limit so that an oversized file fails decodeImage's size check and is
  // removed below.
  const QImage image =
      ImageLoadOperation::decodeImage(file.read(ImageLoadOperation::kMaxBytes + 1));
  file.close();
  if (image.isNull()) {
    QUILL_LOG_ERROR("cached picture unreadable, removed", "ImageCacheManager", 0, file.fileName());
    file.remove();
    return {};
  }
  keepInMemory(key, image);
  return image;
}

bool ImageCacheManager::isImageInMemoryCacheWithUrl(const QString &url) const {
  return m_memoryCache.contains(getKeyFromUrl(url));
}

void ImageCacheManager::keepInMemory(const QString &key, const QImage &image) {
  // A picture over the whole budget is not kept; QCache refuses it.
  m_memoryCache.insert(key, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes()));
}

void ImageCacheManager::writeToDisk(const QString &key, const QByteArray &data) {
  // A picture that cannot be written still reaches memory and the observers.
  if (QDir().mkpath(getImageFolder()))
    writeFileAtomically(getPathByFileName(key), data);
}

QString ImageCacheManager::getKeyFromUrl(const QString &url) {
  // 40 hex characters, which also serve as the file name on disk.
  return QString::fromLatin1(
      QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QString ImageCacheManager::getImageFolder() {
  return libraryPathWithName(QStringLiteral("Caches/images"));
}

QString ImageCacheManager::getPathByFileName(const QString &name) {
  return getImageFolder() + QLatin1Char('/') + name;
}

void ImageCacheManager::clearDiskCache() {
  QDir(getImageFolder()).removeRecursively();
  // The folder is made again at once, so later writes find it.
  QDir().mkpath(getImageFolder());
}

void ImageCacheManager::clearMemoryCache() {
  // Disk copies stay, so later requests reload them into memory.
  m_memoryCache.clear();
}
