/*
 * Shared helpers for the Weibo tests. They read a JSON fixture's array and wrap a list back into
 * an answer body under the same key, so a test can slice a fixture and serve the slice. They also
 * pull ids and query parameters out of lists and recorded calls, find the latest call to a path,
 * and add the filter rows.
 */
#include "WeiboFixtures.h"

#include "social/WeiboPosts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUrlQuery>

namespace WeiboFixtures {
QVariantList fixture(const char *name, const char *key, const QString &host) {
  // Fails the whole run at once when the fixture file can't be opened.
  QFile file(QStringLiteral(QUILL_TEST_DATA_DIR "/") + QLatin1String(name));
  if (!file.open(QIODevice::ReadOnly))
    qFatal("no fixture %s", name);
  QByteArray text = file.readAll();
  // The host is put in on the raw text before parsing, so every FAKE_HOST inside any address is
  // rewritten.
  if (!host.isEmpty())
    text.replace("FAKE_HOST", host.toUtf8());
  // A missing key or a value that isn't an array gives an empty list rather than an error.
  return QJsonDocument::fromJson(text).object().value(QLatin1String(key)).toArray().toVariantList();
}

QByteArray answer(const char *key, const QVariantList &list) {
  return QJsonDocument(QJsonObject{{QLatin1String(key), QJsonArray::fromVariantList(list)}})
      .toJson();
}

QList<qint64> ids(const QVariantList &list) {
  QList<qint64> result;
  for (const QVariant &entry : list)
    result.append(WeiboPosts::idOf(entry));
  return result;
}

QMap<QString, QString> params(const FakeHttpServer::Request &request) {
  QMap<QString, QString> found;
  const QByteArray target = request.target;
  // With no '?' indexOf gives -1 and mid(0) takes the whole target, so the path itself is parsed
  // as a query.
  const auto items = QUrlQuery(QString::fromLatin1(target.mid(target.indexOf('?') + 1)))
                         .queryItems(QUrl::FullyDecoded);
  // A repeated name keeps only its last value.
  for (const auto &[name, value] : items)
    found.insert(name, value);
  return found;
}

FakeHttpServer::Request lastCall(const FakeHttpServer &service, const QByteArray &path) {
  const auto &requests = service.requests();
  for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
    // Only the part before '?' is compared, so any query matches.
    if (it->target.split('?').first() == path)
      return *it;
  }
  // A default request, whose fields are empty, when no call matched.
  return {};
}

void addFilterRows() {
  QTest::addColumn<int>("filter");
  QTest::addColumn<QByteArray>("path");
  QTest::addColumn<QString>("feature");
  // Filters 1 to 4 call the timeline with a feature equal to their index; mentions calls its own
  // path with no feature.
  QTest::newRow("first-hand") << 1 << kTimeline << "1";
  QTest::newRow("pictures") << 2 << kTimeline << "2";
  QTest::newRow("video") << 3 << kTimeline << "3";
  QTest::newRow("music") << 4 << kTimeline << "4";
  QTest::newRow("mentions") << 5 << QByteArray("/2/statuses/mentions.json") << QString();
}
} // namespace WeiboFixtures
