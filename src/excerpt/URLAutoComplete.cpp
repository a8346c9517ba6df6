#include "URLAutoComplete.h"

#include "QNBookmarkManager.h"

#include <algorithm>

bool URLAutoComplete::setKeyWords(const QString &keyWords) {
  if (m_built && keyWords == m_keyWords)
    return false;
  m_keyWords = keyWords;
  reload();
  return true;
}

void URLAutoComplete::reload() {
  m_built = true;
  const QVariantList history = m_store.histories();
  if (m_keyWords.isEmpty()) {
    m_results = history;
    return;
  }
  m_results.clear();
  const QString url = QStringLiteral("url");
  for (const QVariant &entry : history) {
    if (entry.toMap().value(url).toString().contains(m_keyWords))
      m_results.append(entry);
  }
  std::reverse(m_results.begin(), m_results.end());
}
