#pragma once

#include "store/QNBaseDataObject.h"

// One bookmark or history entry: a page's address and title. Its stored form
// is the dictionary {"url", "title"}. Plain data.
class QNBookmark : public QNBaseDataObject {
public:
  QNBookmark() = default;
  QNBookmark(const QString &url, const QString &title);
  static QNBookmark fromDataDic(const QVariantMap &stored);

  QString className() const override { return QStringLiteral("QNBookmark"); }
  const AttributeMap &attributeMapDictionary() const override;

  QString url() const { return stringAttribute(QStringLiteral("url")); }
  QString title() const { return stringAttribute(QStringLiteral("title")); }
};
