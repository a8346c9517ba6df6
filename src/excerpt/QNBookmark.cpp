/*
 * Builds a bookmark from an address and a title, or from its stored dictionary. Both values are
 * kept as base-class string attributes under "url" and "title", and the attribute map sends each
 * key to itself.
 */
#include "QNBookmark.h"

QNBookmark::QNBookmark(const QString &url, const QString &title) {
  setStringAttribute(QStringLiteral("url"), url);
  setStringAttribute(QStringLiteral("title"), title);
}

QNBookmark QNBookmark::fromDataDic(const QVariantMap &stored) {
  QNBookmark bookmark;
  bookmark.initWithDataDic(stored);
  return bookmark;
}

const AttributeRecord::AttributeMap &QNBookmark::attributeMapDictionary() const {
  static const AttributeMap map{{QStringLiteral("url"), QStringLiteral("url")},
                                {QStringLiteral("title"), QStringLiteral("title")}};
  return map;
}
