#pragma once

#include "common/NotificationCenter.h"

#include <QFutureWatcher>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

// What the shelf's search looks in: per page of every notebook, the texts of
// its text boxes and the titles of its recordings and videos; notebook titles
// are matched from the catalogue as it stands. Matching ignores case and
// Unicode's ways of writing the same letter (folded, NFKC; "ß" is "ss").
//
// The texts are kept in memory, where a query over 20,000 pages scans a few
// megabytes in milliseconds, and in "Library/Caches/search-index" so that a
// start need not read every page file: the file is read, or when it is
// missing or unreadable every page file is, on a worker that returns values.
// Page files written or deleted later reach the index through the store's
// file-change announcements (on whatever thread they are posted, taken on
// this object's thread); the file is then rewritten, at most every two
// seconds, on a worker. Results follow the shelf's order and leave out
// notebooks and pages no longer listed. Main thread.
class NoteSearchIndex : public QObject {
  Q_OBJECT
public:
  struct Hit {
    QString notebook;   // identifier
    int pageIndex = -1; // -1: the notebook's title matched
    QString text;       // the text that matched, as written
  };
  // One page's texts, as stored and folded.
  struct Page {
    QString notebook;
    QString page;
    QStringList texts;
    QStringList folded;
  };

  explicit NoteSearchIndex(QObject *parent = nullptr);
  ~NoteSearchIndex() override;

  // Reads the index file, or rebuilds it from the notes folder; ready() follows.
  void load();
  bool isReady() const { return m_ready; }
  // Blocks until the index is ready and its file written (tests, benchmarks).
  void waitUntilSettled();
  // At most limit hits for the query (one piece of text), in shelf and page order: a
  // notebook's title, then its pages, one hit a page. Empty for a blank query.
  QList<Hit> search(const QString &query, int limit = 50) const;

  // Takes these pages as the whole index (benchmarks).
  void setPages(std::vector<Page> pages);

  static QString cachePath();
  static QString folded(const QString &text);
  // The searchable texts of a page file's JSON text.
  static QStringList pageTexts(const QByteArray &json);
  static Page pageFromFile(const QString &notebook, const QString &page, const QString &path);

Q_SIGNALS:
  // The index was loaded or changed: a query shown may have new results.
  void changed();

private:
  struct Loaded {
    std::vector<Page> pages;
    bool fromFile = false;
  };

  void fileChanged(const Notification &notification);
  void loaded();
  void scheduleWrite();
  void write();
  void putPage(Page page);

  // Pages by notebook, then by page identifier.
  QHash<QString, QHash<QString, Page>> m_pages;
  QFutureWatcher<Loaded> m_loading;
  QFuture<void> m_writing;
  QSet<QString> m_changedWhileLoading; // page file paths
  NotificationObservation m_observation;
  bool m_ready = false;
  bool m_writeScheduled = false;
};
