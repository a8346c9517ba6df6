#pragma once

#include "common/NotificationCenter.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>

class NoteBook;

// The page thumbnails of one notebook, ready to draw. A thumbnail asked for
// and not held is read from its stored file on a worker (which gets only the
// path; the page file is never parsed for it) and handed back on the main
// thread with thumbnailLoaded. When drawing is on, a page whose file is
// missing or not a picture is drawn once from its own files on a worker and
// that drawing stored as its thumbnail; otherwise, and when drawing fails, the
// page has no thumbnail until its file changes. At most about 16 MB of
// pictures are kept (the least recently used go first). A thumbnail file
// written or deleted (announced as a file change) is read afresh on the next
// ask. The notebook is held while set. Main thread.
class PageThumbnailCache : public QObject {
  Q_OBJECT
public:
  explicit PageThumbnailCache(QObject *parent = nullptr);
  ~PageThumbnailCache() override;

  // Forgets everything when the notebook differs.
  void setNoteBook(const std::shared_ptr<NoteBook> &book);
  void setDrawsMissing(bool draws) { m_drawsMissing = draws; }
  // The held thumbnail of the page, or null; starts nothing.
  QImage heldThumbnail(const QString &pageIdentifier) const;
  // The held thumbnail; otherwise null, and its load starts unless it runs
  // or the page is known to have none.
  QImage thumbnail(const QString &pageIdentifier);
  bool isLoading(const QString &pageIdentifier) const { return m_loading.contains(pageIdentifier); }
  void forget(const QString &pageIdentifier);
  // Stored files read, and pages drawn from their files, since the notebook was set.
  int reads() const { return m_reads; }
  int drawings() const { return m_drawings; }

Q_SIGNALS:
  void thumbnailLoaded(const QString &pageIdentifier);

private:
  QString thumbPath(const QString &pageIdentifier) const;
  void loaded(const QString &pageIdentifier, const QImage &read, int generation);
  void draw(const QString &pageIdentifier);
  void drawn(const QString &pageIdentifier, const QImage &drawing, bool stored, int generation);
  void hold(const QString &pageIdentifier, const QImage &image);
  void fileChanged(const Notification &notification);

  std::shared_ptr<NoteBook> m_book;
  QString m_thumbPrefix;
  QCache<QString, QImage> m_images;
  QSet<QString> m_loading;
  QSet<QString> m_without;
  bool m_drawsMissing = false;
  int m_generation = 0;
  int m_reads = 0;
  int m_drawings = 0;
  NotificationObservation m_fileChanges;
};
