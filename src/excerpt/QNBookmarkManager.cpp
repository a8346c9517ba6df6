/*
 * Keeps bookmarks and history in one in-memory dictionary, holding a list of dictionaries under
 * each of two keys. After every change it writes the whole dictionary to the property-list file,
 * when a save path is set. Both constructors filter incoming data so that each list holds only
 * dictionaries, which lets readers call toMap without checks. Adding goes through changeList: it
 * drops the first entry with the same URL, then appends for bookmarks or prepends for history.
 */
#include "QNBookmarkManager.h"

#include "QNBookmark.h"
#include "common/DiagnosticLog.h"
#include "common/FolderPaths.h"
#include "common/PropertyList.h"

#include <QDir>

namespace {
const QString kBookmarkKey = QStringLiteral("bookmark");
const QString kHistoryKey = QStringLiteral("history");
const QString kUrlKey = QStringLiteral("url");

// A missing key, or a value that is not a list, gives an empty list.
QVariantList listOf(const QVariantMap &data, const QString &key) {
  return data.value(key).toList();
}

// Keeps only the dictionaries of each list, once, so readers can take the lists as they are.
QVariantMap withListsOfDictionaries(QVariantMap data) {
  for (const QString &key : {kBookmarkKey, kHistoryKey}) {
    // Absent keys stay absent instead of being added as empty lists.
    if (!data.contains(key))
      continue;
    QVariantList list;
    for (const QVariant &entry : data.value(key).toList()) {
      if (entry.typeId() == QMetaType::QVariantMap)
        list.append(entry);
    }
    data.insert(key, list);
  }
  return data;
}
} // namespace

QString QNBookmarkManager::defaultPath() {
  return documentPathWithName(QStringLiteral("bookmark.plist"));
}

QNBookmarkManager::QNBookmarkManager(const QString &path) : m_path(path) {
  // A missing file leaves the data empty, and nothing is written until the first change.
  if (!QFileInfo::exists(path))
    return;
  const QVariant read = PropertyList::read(path);
  // A top level that is not a dictionary is logged and dropped, leaving the data empty.
  if (read.typeId() == QMetaType::QVariantMap)
    m_data = withListsOfDictionaries(read.toMap());
  else if (read.isValid())
    QUILL_LOG_ERROR("bookmarks: read", "plist", 0, path + " is not a dictionary");
}

QNBookmarkManager::QNBookmarkManager(const QVariantMap &data, const QString &savePath)
    : m_data(withListsOfDictionaries(data)), m_path(savePath) {}

int QNBookmarkManager::bookmarkCount() const {
  return int(listOf(m_data, kBookmarkKey).size());
}

std::optional<QNBookmark> QNBookmarkManager::bookmarkAtIndex(int index) const {
  const QVariantList list = listOf(m_data, kBookmarkKey);
  // An index out of range gives nullopt rather than an empty bookmark.
  if (index < 0 || index >= list.size())
    return std::nullopt;
  return QNBookmark::fromDataDic(list.at(index).toMap());
}

void QNBookmarkManager::addBookmark(const QNBookmark &bookmark) {
  changeList(kBookmarkKey, bookmark, false);
}

void QNBookmarkManager::removeBookmarkAtIndex(int index) {
  QVariantList list = listOf(m_data, kBookmarkKey);
  // An index out of range changes nothing and triggers no write.
  if (index < 0 || index >= list.size())
    return;
  list.removeAt(index);
  m_data.insert(kBookmarkKey, list);
  save();
}

QVariantList QNBookmarkManager::bookmarks() const {
  return listOf(m_data, kBookmarkKey);
}

void QNBookmarkManager::addHistory(const QNBookmark &bookmark) {
  changeList(kHistoryKey, bookmark, true);
}

QVariantList QNBookmarkManager::histories() const {
  return listOf(m_data, kHistoryKey);
}

void QNBookmarkManager::cleanHistory() {
  // The key is removed rather than set to an empty list; histories() then returns an empty list.
  m_data.remove(kHistoryKey);
  save();
}

bool QNBookmarkManager::saveToFile(const QString &path) const {
  // The documents folder is made on first use.
  QDir().mkpath(QFileInfo(path).absolutePath());
  return PropertyList::write(path, m_data);
}

void QNBookmarkManager::changeList(const QString &key, const QNBookmark &bookmark, bool atFront) {
  QVariantList list = listOf(m_data, key);
  const QString url = bookmark.url();
  for (qsizetype i = 0; i < list.size(); ++i) {
    // Matching is by URL only. For example, adding B to history [A, B, C] gives [B, A, C], while
    // adding B to bookmarks [A, B, C] gives [A, C, B].
    if (list.at(i).toMap().value(kUrlKey).toString() == url) {
      list.removeAt(i);
      break;
    }
  }
  const QVariant stored = bookmark.dataDictionary();
  if (atFront)
    list.prepend(stored);
  else
    list.append(stored);
  m_data.insert(key, list);
  save();
}

void QNBookmarkManager::save() const {
  // An empty path keeps the store in memory only.
  if (!m_path.isEmpty())
    saveToFile(m_path);
}
