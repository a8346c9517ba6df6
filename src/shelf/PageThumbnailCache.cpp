/*
 * Caches thumbnails of one notebook's pages, keyed by page identifier and bounded by cost in KB.
 * thumbnail() returns a held image, or starts reading the stored file on the thread pool and
 * returns null. loaded then holds the read image; when drawsMissing is on, a page with no file
 * goes to draw, which renders the page from its files and writes it as JPEG. Otherwise the page is
 * marked as without a thumbnail. Each held image emits thumbnailLoaded. m_generation lets results
 * that arrive after a change of notebook be dropped, and file-change notifications under the
 * thumbnail prefix drop an entry so it is read again.
 */
#include "PageThumbnailCache.h"

#include "PageThumbnail.h"

#include "common/FolderPaths.h"
#include "store/FileChangeNotification.h"
#include "store/NoteBook.h"
#include "store/NotePage.h"
#include "store/StoreFiles.h"
#include "store/StoredPicture.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <utility>

namespace {
// 16 MB in all. A drawn thumbnail of 303 x 380 ARGB32 pixels costs 449 KB, so about 36 of them
// fit.
constexpr int kCapacityKb = 16 * 1024;

int costKb(const QImage &image) {
  // At least 1, so even a tiny image counts against the capacity.
  return std::max(1, int(image.sizeInBytes() / 1024));
}

int indexOfPage(const NoteBook &book, const QString &pageIdentifier) {
  // A linear search, giving NotFound when the page is no longer in the notebook.
  for (int i = 0, count = book.pageCount(); i < count; ++i) {
    if (book.pageIdentifierAtIndex(i) == pageIdentifier)
      return i;
  }
  return NoteBook::NotFound;
}

// Runs work on the pool and hands its result to done on the owner's thread.
template <typename Work, typename Done> void runThen(QObject *owner, Work work, Done done) {
  using Result = std::invoke_result_t<Work>;
  auto *watcher = new QFutureWatcher<Result>(owner);
  // With owner as the context object, done runs on the owner's thread and never after the owner is
  // gone; the watcher, a child of owner, is deleted later.
  QObject::connect(watcher, &QFutureWatcherBase::finished, owner, [watcher, done] {
    watcher->deleteLater();
    done(watcher->result());
  });
  watcher->setFuture(QtConcurrent::run(std::move(work)));
}
} // namespace

PageThumbnailCache::PageThumbnailCache(QObject *parent)
    : QObject(parent), m_images(kCapacityKb),
      m_fileChanges(QuillSyncFileChangedNotification, nullptr, this,
                    [this](const Notification &notification) { fileChanged(notification); }) {}

PageThumbnailCache::~PageThumbnailCache() = default;

void PageThumbnailCache::setNoteBook(const std::shared_ptr<NoteBook> &book) {
  // The same notebook keeps everything held and loading.
  if (book == m_book)
    return;
  m_book = book;
  m_images.clear();
  m_loading.clear();
  m_without.clear();
  ++m_generation; // loads still running belong to the old notebook
  m_reads = m_drawings = 0;
  // Every page's thumbnail path is this prefix and its identifier.
  const QString anyPath = book ? NotePage::thumbImagePath(*book, QStringLiteral("x")) : QString();
  // Drops the trailing "x" to leave the shared prefix; it stays empty when there is no notebook.
  m_thumbPrefix = anyPath.left(anyPath.size() - 1);
}

QString PageThumbnailCache::thumbPath(const QString &pageIdentifier) const {
  // Empty when there is no notebook or the identifier is not a plain file name, and no load is
  // started then.
  if (m_thumbPrefix.isEmpty() || !isPlainFileName(pageIdentifier))
    return {};
  return m_thumbPrefix + pageIdentifier;
}

QImage PageThumbnailCache::heldThumbnail(const QString &pageIdentifier) const {
  // Only looks; it never starts a load.
  const QImage *held = m_images.object(pageIdentifier);
  return held ? *held : QImage();
}

void PageThumbnailCache::forget(const QString &pageIdentifier) {
  m_images.remove(pageIdentifier);
  // A load still running is not stopped; drawn removes the thumbnail of a page that is gone by the
  // time it finishes.
  m_without.remove(pageIdentifier);
}

QImage PageThumbnailCache::thumbnail(const QString &pageIdentifier) {
  if (const QImage *held = m_images.object(pageIdentifier))
    return *held;
  // Nothing new starts while a load runs or for a page known to have no thumbnail.
  if (!m_book || m_loading.contains(pageIdentifier) || m_without.contains(pageIdentifier))
    return {};
  const QString path = thumbPath(pageIdentifier);
  if (path.isEmpty())
    return {};
  // Marked before the read, so repeated calls during it do not queue it again.
  m_loading.insert(pageIdentifier);
  const int generation = m_generation;
  // A page never saved has no file yet: not worth a log line.
  runThen(
      this, [path] { return QFileInfo::exists(path) ? StoredPicture::read(path) : QImage(); },
      [this, pageIdentifier, generation](const QImage &read) {
        loaded(pageIdentifier, read, generation);
      });
  return {};
}

void PageThumbnailCache::loaded(const QString &pageIdentifier, const QImage &read, int generation) {
  // Results from before the last setNoteBook are dropped.
  if (generation != m_generation)
    return;
  ++m_reads;
  if (!read.isNull()) {
    m_loading.remove(pageIdentifier);
    hold(pageIdentifier, read);
    return;
  }
  if (m_drawsMissing) {
    // The page stays in m_loading while it is drawn, so no second read starts.
    draw(pageIdentifier);
    return;
  }
  m_loading.remove(pageIdentifier);
  // The page will not be read again until forget or a change to its file clears the mark.
  m_without.insert(pageIdentifier);
}

void PageThumbnailCache::draw(const QString &pageIdentifier) {
  const int index = indexOfPage(*m_book, pageIdentifier);
  // A page no longer in the notebook gets empty files, and so the mark of a page without a
  // thumbnail.
  const PageThumbnail::PageFiles files =
      index == NoteBook::NotFound ? PageThumbnail::PageFiles()
                                  : PageThumbnail::filesOf(*m_book, pageIdentifier, index);
  if (files.thumbPath.isEmpty()) {
    m_loading.remove(pageIdentifier);
    m_without.insert(pageIdentifier);
    return;
  }
  ++m_drawings;
  const int generation = m_generation;
  runThen(
      this,
      [files] {
        const QImage drawing = PageThumbnail::drawFromFiles(files);
        // Drawing and writing the JPEG both happen on the worker; the bool says whether the file
        // was written.
        return std::make_pair(drawing, StoredPicture::writeJpeg(files.thumbPath, drawing));
      },
      [this, pageIdentifier, generation](const std::pair<QImage, bool> &result) {
        drawn(pageIdentifier, result.first, result.second, generation);
      });
}

void PageThumbnailCache::drawn(const QString &pageIdentifier, const QImage &drawing, bool stored,
                               int generation) {
  if (generation != m_generation)
    return;
  m_loading.remove(pageIdentifier);
  const QString path = thumbPath(pageIdentifier);
  // The page was removed while it was drawn: the file just written is deleted, and nothing is
  // held.
  if (stored && indexOfPage(*m_book, pageIdentifier) == NoteBook::NotFound) {
    // The page went while it was drawn: its thumbnail goes with it.
    StoreFiles::removeFile(path);
    return;
  }
  if (stored)
    postFileChanged(kFileMethodAdd, path, m_book->identifier(), this);
  else
    m_without.insert(pageIdentifier); // drawn once; shown while held
  hold(pageIdentifier, drawing);
}

void PageThumbnailCache::hold(const QString &pageIdentifier, const QImage &image) {
  // The cache owns the copy and may evict the least recently used entries to stay within capacity.
  m_images.insert(pageIdentifier, new QImage(image), costKb(image));
  Q_EMIT thumbnailLoaded(pageIdentifier);
}

void PageThumbnailCache::fileChanged(const Notification &notification) {
  const QString path = notification.userInfo.value(kFilePath).toString();
  // Only files under this notebook's thumbnail prefix matter.
  if (m_thumbPrefix.isEmpty() || !path.startsWith(m_thumbPrefix))
    return;
  const QString pageIdentifier = path.mid(m_thumbPrefix.size());
  // Dropping the image makes the next thumbnail() read the changed file; clearing the mark lets a
  // page that now has a file be read.
  m_images.remove(pageIdentifier);
  m_without.remove(pageIdentifier);
}
