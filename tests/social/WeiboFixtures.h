#pragma once

#include "FakeHttpServer.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantList>

// What the Weibo tests read from their fixtures and from the calls their fake
// service had.
namespace WeiboFixtures {
inline const QByteArray kTimeline = "/2/statuses/friends_timeline.json";

// A fixture's list: 36 posts (pictures, forwards, long and non-Latin texts,
// markup, a post without a user, wrongly typed fields) or 60 comments, newest
// first; with a host, its picture addresses point there.
QVariantList fixture(const char *name, const char *key, const QString &host = {});
// The service's answer: {key: list}.
QByteArray answer(const char *key, const QVariantList &list);
// The posts' or comments' ids in order.
QList<qint64> ids(const QVariantList &list);
// A call's query.
QMap<QString, QString> params(const FakeHttpServer::Request &request);
// The last call the service had to path, or an empty one.
FakeHttpServer::Request lastCall(const FakeHttpServer &service, const QByteArray &path);
// The filters' rows (the filter's index, the path it calls and its "feature",
// empty for none) for a test's _data.
void addFilterRows();
} // namespace WeiboFixtures
