/*
 * Prepares fetched batches for the timeline. decorated drops entries without a usable id and
 * attaches precomputed display text, and merged combines a batch with the kept list into one list
 * ordered by descending id.
 */
#include "WeiboPosts.h"

#include "WeiboJson.h"

#include <QVariantMap>

#include <algorithm>
#include <map>

namespace {
const QString kText = QStringLiteral("text");
const QString kAttributedText = QStringLiteral("attributedText");

void decorateText(QVariantMap &post, const QString &text,
                  const WeiboPosts::TextDecorator &decorate) {
  // With no decorator, the post is kept without attributedText.
  if (decorate)
    post.insert(kAttributedText, decorate(text));
}
} // namespace

namespace WeiboPosts {
qint64 idOf(const QVariant &entry) {
  return WeiboJson::id(entry.toMap().value(QStringLiteral("id")));
}

QVariantList decorated(const QVariantList &batch, const TextDecorator &decorate) {
  QVariantList posts;
  for (const QVariant &entry : batch) {
    // Non-objects and id 0 (missing, mistyped or non-numeric) are skipped, because merging is
    // keyed on the id.
    if (entry.typeId() != QMetaType::QVariantMap || idOf(entry) == 0)
      continue;
    QVariantMap post = entry.toMap();
    if (post.value(kText).typeId() == QMetaType::QString)
      decorateText(post, post.value(kText).toString(), decorate);
    QVariantMap quoted = WeiboJson::object(post, QStringLiteral("retweeted_status"));
    if (quoted.value(kText).typeId() == QMetaType::QString) {
      const QString name =
          WeiboJson::text(WeiboJson::object(quoted, QStringLiteral("user")).value("name"));
      // The quoted text gets its author in front, such as "B:text"; the rebuilt map is stored back
      // because quoted is a copy.
      decorateText(quoted, name + QLatin1Char(':') + quoted.value(kText).toString(), decorate);
      post.insert(QStringLiteral("retweeted_status"), quoted);
    }
    posts.append(post);
  }
  return posts;
}

QVariantList merged(const QVariantList &list, const QVariantList &batch) {
  // The map ordered by descending id both removes duplicates and sorts; batch entries go in last,
  // so they overwrite any listed entry with the same id.
  std::map<qint64, QVariant, std::greater<>> byId;
  for (const QVariant &entry : list)
    byId.insert_or_assign(idOf(entry), entry);
  for (const QVariant &entry : batch)
    byId.insert_or_assign(idOf(entry), entry);
  QVariantList result;
  result.reserve(int(byId.size()));
  for (const auto &[id, entry] : byId)
    result.append(entry);
  return result;
}
} // namespace WeiboPosts
