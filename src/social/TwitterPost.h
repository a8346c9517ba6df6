#pragma once

#include "AttributedText.h"

#include <QString>
#include <QVariantMap>

// Reading a post of the Twitter REST interface (a JSON object as a QVariantMap). A field that
// is missing or of another type reads as empty. A value; any thread.
namespace TwitterPost {
// The key the reader adds: the post's text as attributed text.
inline const QString kAttributedTextKey = QStringLiteral("attributedText");

// The post a row shows: the retweeted post of a retweet, else the post itself.
QVariantMap shownPost(const QVariantMap &post);
bool isRetweet(const QVariantMap &post);
QVariantMap user(const QVariantMap &post);
// The field when it is a text, else empty.
QString string(const QVariantMap &record, const QString &key);
// The post's attributed text, parsed from its "text" when the reader has not added it.
AttributedText attributedText(const QVariantMap &post);
// The first media entry of type "photo"'s "media_url", or empty.
QString photoURL(const QVariantMap &post);
// The client named by the markup fragment in "source" (a plain name stays as it is).
QString clientName(const QVariantMap &post);
} // namespace TwitterPost
