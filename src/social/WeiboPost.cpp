/*
 * Pulls display strings out of a Weibo post map and returns empty for missing or mistyped fields;
 * the attributed text and the client name come from the Twitter post helpers.
 */
#include "WeiboPost.h"

#include "TwitterPost.h"
#include "WeiboJson.h"
#include "common/DateHelpers.h"

#include <QDateTime>

namespace WeiboPost {
QVariantMap user(const QVariantMap &post) {
  return WeiboJson::object(post, QStringLiteral("user"));
}

QVariantMap quoted(const QVariantMap &post) {
  return WeiboJson::object(post, QStringLiteral("retweeted_status"));
}

QString text(const QVariantMap &post, const QString &key) {
  const QVariant value = post.value(key);
  return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QString count(const QVariantMap &post, const QString &key) {
  const QVariant value = post.value(key);
  // A count sent as a string is dropped rather than shown, so "5" gives empty while 5 gives "5".
  return value.typeId() == QMetaType::QString ? QString() : WeiboJson::text(value);
}

AttributedText attributedText(const QVariantMap &post) {
  return TwitterPost::attributedText(post);
}

QString extractText(const QVariantMap &post) {
  // With screen name A and text hi, quoting B's post yo, the result is "A:hi//B:yo"; the quoted
  // author is read from name, not screen_name.
  QString extract = QStringLiteral("%1:%2").arg(text(user(post), QStringLiteral("screen_name")),
                                                text(post, QStringLiteral("text")));
  const QVariantMap quote = quoted(post);
  if (!quote.isEmpty())
    extract += QStringLiteral("//%1:%2").arg(text(user(quote), QStringLiteral("name")),
                                             text(quote, QStringLiteral("text")));
  return extract;
}

QString timeText(const QVariantMap &post, const QString &sep) {
  const QDateTime created = dateWithString(text(post, QStringLiteral("created_at")),
                                           QStringLiteral("EE MMM dd HH:mm:ss ZZZ yyyy"));
  const QString client = TwitterPost::clientName(post);
  // An unparsable date drops the age and a missing client drops the separator, so only the known
  // parts appear.
  return (created.isValid() ? descriptionFromNow(created) : QString()) +
         (client.isEmpty() ? QString() : sep + client);
}
} // namespace WeiboPost
