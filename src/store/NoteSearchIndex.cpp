/*
 * Keeps the searchable texts of every page file for full-text search, grouped by notebook and page
 * identifier, each with a case-folded copy used for matching. load reads the cache file on a
 * worker thread, or scans every notebook folder when that fails, and loaded applies the result on
 * the owning thread. Paths whose change notifications arrived before that are replayed at that
 * point. Afterwards each page-file notification updates one page, and any change schedules a
 * delayed write of the whole map to the cache on a worker thread. search matches a folded query
 * against notebook names and page texts, in the manager's notebook order and each notebook's page
 * order.
 */
#include "NoteSearchIndex.h"

#include "FileChangeNotification.h"
#include "NoteBook.h"
#include "NoteBookManager.h"
#include "StoreFiles.h"
#include "common/AtomicFile.h"
#include "common/Checksum.h"
#include "common/DiagnosticLog.h"
#include "common/FolderPaths.h"

#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace {
// The cache starts with these magic bytes, a one-byte version and a four-byte checksum of the
// payload; a mismatch in any of them rejects the file.
const QByteArray kMagic = QByteArrayLiteral("QUILLIDX");
constexpr quint8 kVersion = 1;
// Caps the cache read at 256 MiB; entry or text counts of 2^24 (16,777,216) or more are treated as
// corrupt.
constexpr qint64 kMostIndexBytes = qint64(256) << 20;
constexpr quint32 kMostCount = 1u << 24;
// Changes within two seconds of the first one share one cache write.
constexpr int kWriteDelayMs = 2000;

using Page = NoteSearchIndex::Page;
using Pages = QHash<QString, QHash<QString, Page>>;

// The searchable attribute of each kind of record.
QString searchableKey(const QString &className) {
  // Kinds not listed here add no text to the index.
  if (className == QLatin1String("TextWidgetData"))
    return QStringLiteral("text");
  if (className == QLatin1String("RecordWidgetData"))
    return QStringLiteral("title");
  if (className == QLatin1String("VideoWidgetData"))
    return QStringLiteral("videoTitle");
  return {};
}

QByteArray encodedPages(const Pages &pages) {
  QByteArray payload;
  QDataStream out(&payload, QIODevice::WriteOnly);
  out.setVersion(QDataStream::Qt_6_4);
  quint32 count = 0;
  for (const auto &book : pages)
    count += quint32(book.size());
  // The page total goes first because readIndexFile reads exactly that many entries.
  out << count;
  for (const auto &book : pages) {
    for (const Page &page : book) {
      out << page.notebook << page.page << quint32(page.texts.size());
      for (const QString &text : page.texts)
        out << text;
    }
  }
  QByteArray file;
  QDataStream header(&file, QIODevice::WriteOnly);
  header.writeRawData(kMagic.constData(), int(kMagic.size()));
  // The checksum covers only the payload, which is why the header is built apart and prepended.
  header << kVersion << crc32(payload);
  return file + payload;
}

// The pages the index file holds; nullopt when it is missing or unreadable.
std::optional<std::vector<Page>> readIndexFile(const QString &path) {
  QByteArray bytes;
  if (!StoreFiles::readFile(path, &bytes, kMostIndexBytes))
    return std::nullopt;
  // Magic size plus one version byte and four checksum bytes; the header is read in QDataStream's
  // default big-endian order.
  const qsizetype headerBytes = kMagic.size() + 1 + 4;
  QDataStream header(bytes);
  QByteArray magic(kMagic.size(), '\0');
  quint8 version = 0;
  quint32 crc = 0;
  header.readRawData(magic.data(), int(magic.size()));
  header >> version >> crc;
  const QByteArray payload = bytes.mid(headerBytes);
  if (magic != kMagic || version != kVersion || crc32(payload) != crc) {
    QUILL_LOG_ERROR("search: index unreadable, rebuilt", "index", 0, path);
    return std::nullopt;
  }
  QDataStream in(payload);
  in.setVersion(QDataStream::Qt_6_4);
  quint32 count = 0;
  in >> count;
  std::vector<Page> pages;
  // The bounds stop a huge count from looping: with count 2^24 nothing is read, and the size test
  // below rejects the file.
  for (quint32 i = 0; i < count && count < kMostCount && in.status() == QDataStream::Ok; ++i) {
    Page page;
    quint32 texts = 0;
    in >> page.notebook >> page.page >> texts;
    for (quint32 t = 0; t < texts && texts < kMostCount && in.status() == QDataStream::Ok; ++t) {
      QString text;
      in >> text;
      page.texts.append(text);
      // Folded copies are not stored in the file; they are recomputed on each read.
      page.folded.append(NoteSearchIndex::folded(text));
    }
    pages.push_back(std::move(page));
  }
  // Any stream error, a truncated payload included, discards the whole file so the caller rescans.
  if (in.status() != QDataStream::Ok || pages.size() != count) {
    QUILL_LOG_ERROR("search: index unreadable, rebuilt", "index", 1, path);
    return std::nullopt;
  }
  return pages;
}

// Every page file of every notebook folder.
std::vector<Page> scanNotes(const QString &notesFolder) {
  std::vector<Page> pages;
  const QStringList books = QDir(notesFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString &book : books) {
    const QString home = notesFolder + QLatin1Char('/') + book;
    // chopped(5) removes ".json": "p7.json" becomes page "p7" of that folder's notebook.
    for (const QString &file : QDir(home).entryList({QStringLiteral("*.json")}, QDir::Files))
      pages.push_back(NoteSearchIndex::pageFromFile(book, file.chopped(5), home + '/' + file));
  }
  return pages;
}
} // namespace

NoteSearchIndex::NoteSearchIndex(QObject *parent) : QObject(parent) {
  m_observation = NotificationObservation(QuillSyncFileChangedNotification, nullptr, this,
                                          [this](const Notification &n) { fileChanged(n); });
  connect(&m_loading, &QFutureWatcher<Loaded>::finished, this, &NoteSearchIndex::loaded);
}

NoteSearchIndex::~NoteSearchIndex() {
  // Waits for a running load, starts any pending write at once instead of after the delay, then
  // waits for it, so scheduled changes reach the cache.
  m_loading.waitForFinished();
  if (m_writeScheduled)
    write();
  m_writing.waitForFinished();
}

QString NoteSearchIndex::cachePath() {
  return libraryPathWithName(QStringLiteral("Caches/search-index"));
}

QString NoteSearchIndex::folded(const QString &text) {
  // NFKC folds compatibility forms and toCaseFolded drops case; with the replacement below,
  // "STRASSE" and "Straße" both become "strasse".
  QString result = text.normalized(QString::NormalizationForm_KC).toCaseFolded();
  // Qt folds letter by letter; full folding writes the sharp s as "ss".
  result.replace(QChar(0x00DF), QLatin1String("ss"));
  return result;
}

QStringList NoteSearchIndex::pageTexts(const QByteArray &json) {
  QStringList texts;
  const QJsonArray records = QJsonDocument::fromJson(json).object().value("widgets").toArray();
  for (const QJsonValue &value : records) {
    const QJsonObject record = value.toObject();
    const QString key = searchableKey(record.value("className").toString());
    const QString text = key.isEmpty() ? QString() : record.value(key).toString();
    // Blank texts are skipped, so every kept text is non-empty, which search relies on.
    if (!text.trimmed().isEmpty())
      texts.append(text);
  }
  return texts;
}

NoteSearchIndex::Page NoteSearchIndex::pageFromFile(const QString &notebook, const QString &page,
                                                    const QString &path) {
  Page entry{notebook, page, {}, {}};
  QByteArray json;
  // An unreadable file gives a page with no texts, which still enters the index.
  if (StoreFiles::readFile(path, &json))
    entry.texts = pageTexts(json);
  for (const QString &text : std::as_const(entry.texts))
    entry.folded.append(folded(text));
  return entry;
}

void NoteSearchIndex::load() {
  m_ready = false;
  // The notes folder and cache path are read on this thread; the worker gets only those values.
  m_loading.setFuture(
      QtConcurrent::run([notes = NoteBookManager::notesFolder(), file = cachePath()] {
        if (std::optional<std::vector<Page>> read = readIndexFile(file))
          return Loaded{std::move(*read), true};
        return Loaded{scanNotes(notes), false};
      }));
}

void NoteSearchIndex::loaded() {
  if (m_ready || !m_loading.isFinished() || m_loading.future().resultCount() == 0)
    return; // not loading, or applied already
  Loaded result = m_loading.future().takeResult();
  m_loading.setFuture({}); // a taken future cannot be waited for
  setPages(std::move(result.pages));
  // Each queued path is re-read; one that no longer exists is not added.
  for (const QString &path : std::exchange(m_changedWhileLoading, {})) {
    const QFileInfo file(path);
    if (file.exists())
      putPage(pageFromFile(file.dir().dirName(), file.completeBaseName(), path));
  }
  // Only a scanned result is written to the cache.
  if (!result.fromFile)
    scheduleWrite();
  Q_EMIT changed();
}

void NoteSearchIndex::waitUntilSettled() {
  m_loading.waitForFinished();
  loaded();
  // Calls loaded directly because the finished signal may not have been delivered yet.
  write();
  m_writing.waitForFinished();
}

void NoteSearchIndex::setPages(std::vector<Page> pages) {
  m_pages.clear();
  for (Page &page : pages)
    m_pages[page.notebook].insert(page.page, std::move(page));
  m_ready = true;
}

void NoteSearchIndex::putPage(Page page) {
  const QString notebook = page.notebook;
  m_pages[notebook].insert(page.page, std::move(page));
}

void NoteSearchIndex::fileChanged(const Notification &notification) {
  const QFileInfo file(notification.userInfo.value(kFilePath).toString());
  // Page files only: "<notes folder>/<notebook>/<page>.json".
  if (file.suffix() != QLatin1String("json") ||
      QFileInfo(file.absolutePath()).absolutePath() !=
          QFileInfo(NoteBookManager::notesFolder()).absoluteFilePath())
    return;
  // Before loading finishes only the path is queued; whether the file still exists decides its
  // fate in loaded.
  if (!m_ready) {
    m_changedWhileLoading.insert(file.absoluteFilePath());
    return;
  }
  const QString notebook = file.dir().dirName(), page = file.completeBaseName();
  if (notification.userInfo.value(kFileMethod).toString() == kFileMethodDelete)
    m_pages[notebook].remove(page);
  else
    putPage(pageFromFile(notebook, page, file.absoluteFilePath()));
  scheduleWrite();
  Q_EMIT changed();
}

QList<NoteSearchIndex::Hit> NoteSearchIndex::search(const QString &query, int limit) const {
  QList<Hit> hits;
  // simplified collapses whitespace, so a query of spaces alone gives no hits.
  const QString wanted = folded(query.simplified());
  if (wanted.isEmpty())
    return hits;
  for (const NoteBookPtr &book : NoteBookManager::sharedNoteBookManager().allBook()) {
    // The limit is checked per notebook and before each page hit, so at most limit hits come back.
    if (hits.size() >= limit)
      break;
    if (folded(book->name()).contains(wanted))
      hits.append({book->identifier(), -1, book->name()});
    const auto stored = m_pages.constFind(book->identifier());
    if (stored == m_pages.cend())
      continue;
    QHash<QString, QString> matched; // page -> the first of its texts that matched
    for (const Page &page : *stored) {
      for (qsizetype i = 0; i < page.folded.size(); ++i) {
        if (page.folded[i].contains(wanted)) {
          matched.insert(page.page, page.texts[i]);
          break;
        }
      }
    }
    // In page order; a page no longer listed is left out.
    for (int index = 0; index < book->pageCount() && !matched.isEmpty(); ++index) {
      // take gives a null string for an unmatched identifier, which the non-empty stored texts
      // keep apart from a match.
      const QString text = matched.take(book->pageIdentifierAtIndex(index));
      if (!text.isNull() && hits.size() < limit)
        hits.append({book->identifier(), index, text});
    }
  }
  return hits;
}

void NoteSearchIndex::scheduleWrite() {
  // Only the first call starts the timer; later ones join that write until write clears the flag.
  if (std::exchange(m_writeScheduled, true))
    return;
  QTimer::singleShot(kWriteDelayMs, this, &NoteSearchIndex::write);
}

void NoteSearchIndex::write() {
  // Acts only while a write is pending, so the timer firing after waitUntilSettled has written
  // does nothing.
  if (!std::exchange(m_writeScheduled, false))
    return;
  // Waiting for the previous write keeps writes in order, so an older map never replaces a newer
  // file.
  m_writing.waitForFinished();
  // The map is captured by value, so later edits here do not touch the copy being encoded.
  m_writing = QtConcurrent::run([pages = m_pages, path = cachePath()] {
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeFileAtomically(path, encodedPages(pages));
  });
}
