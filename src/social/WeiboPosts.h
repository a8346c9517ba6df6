#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

// Lists of Weibo posts or comments as the readers keep them: JSON objects
// (QVariantMap) newest first, by descending "id". Pure functions; any thread.
namespace WeiboPosts {
// Makes the shown form of a text ("attributedText"); must be safe to call
// from several threads at once.
using TextDecorator = std::function<QVariant(const QString &text)>;

// The objects of a batch that have an id (others cannot be ordered or
// paged), each with "attributedText" made from its "text" and, for a quoted
// post ("retweeted_status") with a "text", the quoted post's from
// "<user name>:<text>". Other fields are kept as they came.
QVariantList decorated(const QVariantList &batch, const TextDecorator &decorate);
// list and batch merged, newest first; a batch entry replaces the listed
// one with its id.
QVariantList merged(const QVariantList &list, const QVariantList &batch);
// The id of an entry of such a list.
qint64 idOf(const QVariant &entry);
} // namespace WeiboPosts
