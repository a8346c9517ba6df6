#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// Reading fields of the Weibo service's JSON (as QVariant) that may be
// missing or of another type than documented: each gives an empty value
// then, never a wrong one. Any thread.
namespace WeiboJson {
// A string as it is, an integer as its decimal digits; anything else empty.
QString text(const QVariant &value);
// An integer, or a string of decimal digits, as a 64-bit id; 0 otherwise.
qint64 id(const QVariant &value);
// The object under key, or an empty map when it is none.
QVariantMap object(const QVariantMap &map, const QString &key);
} // namespace WeiboJson
