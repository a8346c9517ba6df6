#pragma once

#include "AttributedText.h"

#include <QString>
#include <QVariantMap>

// Reading a Weibo post or comment (a JSON object of the version-2 interface as
// a QVariantMap) for the reader's views. A field that is missing or of
// another type reads as empty. Any thread.
namespace WeiboPost {
// The poster ("user"), or an empty map.
QVariantMap user(const QVariantMap &post);
// The quoted post ("retweeted_status"), or an empty map.
QVariantMap quoted(const QVariantMap &post);
// A text field, or empty.
QString text(const QVariantMap &post, const QString &key);
// A count as text: an integer's digits, else empty.
QString count(const QVariantMap &post, const QString &key);
// The shown text the reader added, parsed from "text" when it has not.
AttributedText attributedText(const QVariantMap &post);
// "<screen name>:<text>" and, with a quoted post, "//<name>:<its text>".
QString extractText(const QVariantMap &post);
// How long ago it was posted, then sep and the client's name (each part only when known).
QString timeText(const QVariantMap &post, const QString &sep);
} // namespace WeiboPost
