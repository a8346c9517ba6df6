/*
 * Readers for loosely typed JSON values: strings and integers become text or ids, nested maps are
 * extracted, and anything else defaults to empty.
 */
#include "WeiboJson.h"

namespace WeiboJson {
QString text(const QVariant &value) {
  switch (value.typeId()) {
  case QMetaType::QString:
    return value.toString();
  case QMetaType::Int:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
    return QString::number(value.toLongLong());
  default:
    return {};
  }
}

qint64 id(const QVariant &value) {
  bool ok = false;
  // A double or a string such as "12a" gives empty or unparsable text, so ok stays false and the
  // id is 0.
  const qint64 number = text(value).toLongLong(&ok);
  return ok ? number : 0;
}

QVariantMap object(const QVariantMap &map, const QString &key) {
  const QVariant value = map.value(key);
  return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}
} // namespace WeiboJson
