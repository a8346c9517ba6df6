#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

class QNBookmark;

// The bookmarks and the browsing history, kept as one property-list
// dictionary: "bookmark" (in the order added) and "history" (most recent
// first), each an array of {"url", "title"}. A missing, empty or unreadable
// file reads as empty and stays as it is on disk until the first change;
// every change writes the whole dictionary back atomically. Main thread only.
class QNBookmarkManager {
public:
  // The store of "bookmark.plist" in the documents folder.
  static QString defaultPath();

  // Reads path (initWithContentOfFile); changes are saved there.
  explicit QNBookmarkManager(const QString &path);
  // A store over a dictionary (initWithDictionary), saved to savePath when it changes.
  QNBookmarkManager(const QVariantMap &data, const QString &savePath);

  const QVariantMap &data() const { return m_data; }

  int bookmarkCount() const;
  std::optional<QNBookmark> bookmarkAtIndex(int index) const;
  // Replaces any bookmark of the same address and appends this one.
  void addBookmark(const QNBookmark &bookmark);
  void removeBookmarkAtIndex(int index);
  // The bookmark array as stored, in the order added.
  QVariantList bookmarks() const;

  // Replaces any entry of the same address and puts this one in front.
  void addHistory(const QNBookmark &bookmark);
  QVariantList histories() const;
  void cleanHistory();

  // False when the file could not be written (logged).
  bool saveToFile(const QString &path) const;

private:
  void changeList(const QString &key, const QNBookmark &bookmark, bool atFront);
  void save() const;

  QVariantMap m_data;
  QString m_path;
};
