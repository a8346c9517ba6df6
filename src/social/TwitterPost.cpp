/*
 * Reads fields from a Twitter post map, returning an empty value for any field that is missing or
 * of the wrong type. A retweet is recognised by its embedded "retweeted_status" object, which then
 * stands in as the shown post.
 */
#include "TwitterPost.h"

#include "QNWeiboTextParser.h"
#include "common/XMLDataParser.h"

namespace TwitterPost {

bool isRetweet(const QVariantMap &post) {
  // Only a nested object counts; a null or any other value means the post is not a retweet.
  return post.value(QStringLiteral("retweeted_status")).typeId() == QMetaType::QVariantMap;
}

QVariantMap shownPost(const QVariantMap &post) {
  return isRetweet(post) ? post.value(QStringLiteral("retweeted_status")).toMap() : post;
}

QVariantMap user(const QVariantMap &post) {
  return post.value(QStringLiteral("user")).toMap();
}

QString string(const QVariantMap &record, const QString &key) {
  const QVariant value = record.value(key);
  return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

AttributedText attributedText(const QVariantMap &post) {
  const QVariant stored = post.value(kAttributedTextKey);
  // A value stored under kAttributedTextKey is used as it is; otherwise the plain "text" is parsed
  // again on every call.
  if (stored.canConvert<AttributedText>())
    return stored.value<AttributedText>();
  return weiboAttributedString(string(post, QStringLiteral("text")));
}

QString photoURL(const QVariantMap &post) {
  const QVariantList media =
      post.value(QStringLiteral("entities")).toMap().value(QStringLiteral("media")).toList();
  for (const QVariant &entry : media) {
    const QVariantMap item = entry.toMap();
    // The first photo entry wins; entries of other types are passed over.
    if (item.value(QStringLiteral("type")).toString() == QLatin1String("photo"))
      return string(item, QStringLiteral("media_url"));
  }
  return {};
}

QString clientName(const QVariantMap &post) {
  const QString source = string(post, QStringLiteral("source"));
  // A source with no '<' is taken as a plain client name; otherwise the markup is parsed and its
  // element text read under XMLDataParser::valueKey.
  if (!source.contains(QLatin1Char('<')))
    return source;
  return XMLDataParser(source).parse().value(XMLDataParser::valueKey).toString();
}

} // namespace TwitterPost
