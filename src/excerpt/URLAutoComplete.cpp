/*
 * Builds the completion list by filtering the store's history and bookmarks on the key words, then
 * appending only the bookmarks whose addresses the history part does not already hold.
 */
#include "URLAutoComplete.h"

#include "QNBookmarkManager.h"

#include <QSet>

#include <algorithm>

bool URLAutoComplete::setKeyWords(const QString &keyWords) {
  // m_built lets the first call build even when the words equal the initial empty m_keyWords.
  if (m_built && keyWords == m_keyWords)
    return false;
  m_keyWords = keyWords;
  reload();
  return true;
}

void URLAutoComplete::reload() {
  m_built = true;
  const QString urlKey = QStringLiteral("url");
  const auto matches = [this, &urlKey](const QVariant &entry) {
    // An empty m_keyWords matches every entry, because every string contains the empty string.
    return entry.toMap().value(urlKey).toString().contains(m_keyWords);
  };
  m_results.clear();
  for (const QVariant &entry : m_store.histories()) {
    if (matches(entry))
      m_results.append(entry);
  }
  // The matching history is reversed only when there are key words; with none, the store's order
  // is kept.
  if (!m_keyWords.isEmpty())
    std::reverse(m_results.begin(), m_results.end());
  QVariantList saved;
  for (const QVariant &entry : m_store.bookmarks()) {
    if (matches(entry))
      saved.append(entry);
  }
  if (saved.isEmpty())
    return;
  // The addresses already listed go into a set, so each bookmark needs one lookup to skip
  // duplicates.
  QSet<QString> listed;
  for (const QVariant &entry : std::as_const(m_results))
    listed.insert(entry.toMap().value(urlKey).toString());
  for (const QVariant &entry : std::as_const(saved)) {
    if (!listed.contains(entry.toMap().value(urlKey).toString()))
      m_results.append(entry);
  }
}
