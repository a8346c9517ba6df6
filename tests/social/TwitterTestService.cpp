/*
 * Builds a fake Twitter host for the timeline tests. The constructor reads two JSON fixtures once
 * and answers the timeline path with the first page. It serves one generated PNG at every picture
 * address found in the fixtures, and at each such address with ":thumb" appended. withHost turns
 * the placeholder prefixes in every body it hands out into this server's address. settings points
 * both the API host and the upload host at the server, so the engines built here only talk to it.
 */
#include "TwitterTestService.h"

#include "QuillTest.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>

namespace {
// Returns the top-level array or object of a file in the test data folder; a file that cannot be
// opened stops the whole run with qFatal.
QJsonValue readFixture(const char *name) {
  QFile file(QStringLiteral(QUILL_TEST_DATA_DIR "/") + QLatin1String(name));
  if (!file.open(QIODevice::ReadOnly))
    qFatal("missing fixture %s", name);
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
  return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}
} // namespace

TwitterTestService::TwitterTestService()
    : m_fixture(readFixture("twitter_home_timeline.json")),
      m_conversation(readFixture("twitter_related_results.json")) {
  // Until answerTimeline replaces it, the first timeline request and every later one get "page1".
  server.answerPath(kTimelinePath, timeline(QStringLiteral("page1")));
  // Every avatar and picture of the fixtures is a small PNG.
  QImage picture(32, 24, QImage::Format_ARGB32_Premultiplied);
  picture.fill(QColor(70, 140, 200));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  const QString all = QString::fromUtf8(timeline(QStringLiteral("all")) + conversation());
  const QRegularExpression address(QStringLiteral("\"(http://127\\.0\\.0\\.1:\\d+)(/[^\"]+)\""));
  for (auto it = address.globalMatch(all); it.hasNext();) {
    const QString path = it.next().captured(2);
    server.answerPath(path.toUtf8(), png);
    server.answerPath((path + QStringLiteral(":thumb")).toUtf8(), png);
  }
}

// Serializes the array or object and rewrites the "AVATAR/" and "PICTURES/" prefixes anywhere in
// the text, not only inside address fields.
QByteArray TwitterTestService::withHost(const QJsonValue &value) const {
  const QByteArray json = value.isArray() ? QJsonDocument(value.toArray()).toJson()
                                          : QJsonDocument(value.toObject()).toJson();
  const QByteArray host = server.address().toString().toUtf8();
  // A copy is taken because json is const and replace edits in place.
  return QByteArray(json)
      .replace("AVATAR/", host + "/avatar/")
      .replace("PICTURES/", host + "/pictures/");
}

// part is a key of the fixture's top-level object.
QByteArray TwitterTestService::timeline(const QString &part) const {
  return withHost(m_fixture.toObject().value(part));
}

QByteArray TwitterTestService::conversation() const {
  return withHost(m_conversation);
}

// For example, "42" gives "/1/related_results/show/42.json".
QByteArray TwitterTestService::conversationPath(const QString &idStr) {
  return "/1/related_results/show/" + idStr.toUtf8() + ".json";
}

void TwitterTestService::answerTimeline(const QByteArray &body, int status) {
  server.answerPath(kTimelinePath, body, status);
}

// Every other field keeps its default; the tests read twitterConsumerSecret from here to check
// signatures.
SocialSettings TwitterTestService::settings() const {
  SocialSettings settings;
  settings.twitterAPIHost = server.address();
  settings.twitterUploadHost = server.address();
  return settings;
}

std::unique_ptr<QNTwitterEngine> TwitterTestService::engine(bool firstInTest) const {
  if (firstInTest)
    QuillTest::expectLogLine("no keychain, credentials kept in a file");
  auto engine = std::make_unique<QNTwitterEngine>(settings());
  // qWaitFor keeps the event loop running, so the engine can finish reading while the test waits
  // up to 10 s.
  if (!QTest::qWaitFor([&] { return engine->isRestored(); }, 10000))
    qFatal("stored login never read");
  return engine;
}

std::unique_ptr<QNTwitterEngine> TwitterTestService::loggedInEngine() const {
  auto signedIn = engine();
  // The secret "ats" is the one the signature checks in the tests compare against.
  signedIn->setAccessToken({QStringLiteral("at"), QStringLiteral("ats")});
  return signedIn;
}

QList<FakeHttpServer::Request> TwitterTestService::timelineRequests() const {
  QList<FakeHttpServer::Request> timeline;
  for (const FakeHttpServer::Request &request : server.requests()) {
    // The prefix test is needed because the target carries the query string as well.
    if (request.target.startsWith(kTimelinePath))
      timeline.append(request);
  }
  return timeline;
}

// An n with no request gives a default Request and thus an empty map. When a name repeats, insert
// keeps its last value.
QMap<QString, QString> TwitterTestService::query(int n) const {
  QMap<QString, QString> items;
  const QUrl target(QString::fromUtf8(timelineRequests().value(n).target));
  for (const auto &[name, value] : QUrlQuery(target).queryItems(QUrl::FullyDecoded))
    items.insert(name, value);
  return items;
}
