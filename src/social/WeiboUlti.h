#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

// A Weibo call's parameters, in the order they are sent. Only string values
// are sent; entries of any other type are left out.
using WeiboParams = QList<std::pair<QString, QVariant>>;

// The string operations of the Weibo client's addresses and form bodies.
// Pure functions; any thread.
namespace WeiboUlti {
// Percent-encodes the UTF-8 bytes of text, keeping only ASCII letters,
// digits, "-", "_" and "." ("~" and the space are escaped too).
QString WBUrlEncodeString(const QString &text);
// "name=value" for every string entry (the value encoded), joined by "&".
QString WBParamstringWithDictionary(const WeiboParams &params);
// For "GET" the parameters are appended to base after "&" when base already
// has a query, "?" otherwise; any other method gives base unchanged.
QString WBRequestURLWithBaseURL(const QString &base, const WeiboParams &params,
                                const QString &httpMethod);
} // namespace WeiboUlti
