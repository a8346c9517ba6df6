#pragma once

#include <QString>
#include <QVariantList>

class QNBookmarkManager;

// The address completion list's results for the typed key words, over the
// history and bookmarks of a bookmark store (which must outlive it): first the
// history (without key words all of it, most recent first; otherwise the
// entries whose address contains the key words, case-sensitive, oldest first),
// then the bookmarks whose address contains the key words, in the order added,
// leaving out addresses the history already lists. Main thread only.
class URLAutoComplete {
public:
  explicit URLAutoComplete(const QNBookmarkManager &store) : m_store(store) {}

  // Rebuilds the results; false (and no rebuild) when the words are unchanged.
  bool setKeyWords(const QString &keyWords);
  QString keyWords() const { return m_keyWords; }
  // Rebuilds the results for the current key words, as after the history changed.
  void reload();

  int resultCount() const { return int(m_results.size()); }
  // The matching history and bookmark dictionaries {"url", "title"}.
  const QVariantList &results() const { return m_results; }

private:
  const QNBookmarkManager &m_store;
  QString m_keyWords;
  bool m_built = false;
  QVariantList m_results;
};
