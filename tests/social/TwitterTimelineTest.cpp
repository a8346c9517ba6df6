/*
 * Tests TwitterTimeline and TwitterConversation against a fresh TwitterTestService in each test
 * function, with a new temporary home folder set by init. The load helper runs one load step and
 * waits for loadingFinished. The tests then read the posts from timeLines and the requests
 * recorded by the fake server, and compare query items such as since_id and max_id. idsOf and
 * newestFirstOnce check order and duplicates by post id. Other expected ids are given as offsets
 * from kNewest.
 */
#include "QuillTest.h"
#include "SignatureCheck.h"
#include "TwitterTestService.h"

#include "common/FolderPaths.h"
#include "social/AttributedText.h"
#include "social/TwitterConversation.h"
#include "social/TwitterPost.h"
#include "social/TwitterTimeline.h"
#include "social/WeiboPosts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
QList<qint64> idsOf(const QVariantList &posts) {
  QList<qint64> ids;
  for (const QVariant &post : posts)
    ids.append(WeiboPosts::idOf(post));
  return ids;
}

// The ids must fall strictly, so a repeated post fails just as a wrong order does. An empty or
// one-post list passes.
bool newestFirstOnce(const QVariantList &posts) {
  const QList<qint64> ids = idsOf(posts);
  for (int i = 1; i < ids.size(); ++i) {
    if (ids[i] >= ids[i - 1])
      return false;
  }
  return true;
}

// Runs one load and waits until it has been applied or has failed.
bool load(TwitterTimeline &timeline, void (TwitterTimeline::*step)()) {
  // True only if loadingFinished arrives within 5 s and loading() is false afterwards, which
  // covers both the applied and the failed case.
  QSignalSpy finished(&timeline, &TwitterTimeline::loadingFinished);
  (timeline.*step)();
  return finished.wait(5000) && !timeline.loading();
}

constexpr qint64 kNewest = 240859602684612648; // the first page's first post
} // namespace

// The home timeline against a fake REST host: pages newer and older, the end, answers that are
// no timeline, and a post's conversation.
class TwitterTimelineTest : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> home;

private Q_SLOTS:
  // Each test function gets its own home folder, so a login stored by one function is not read by
  // the next.
  void init() {
    QuillTest::failOnUnexpectedWarnings();
    home = std::make_unique<QTemporaryDir>();
    setHomeFolder(home->path());
  }
  // Deleting the QTemporaryDir removes the folder and everything stored in it.
  void cleanup() { home.reset(); }

  void firstLoadShowsThePostsNewestFirst() {
    TwitterTestService service;
    auto engine = service.loggedInEngine();
    TwitterTimeline timeline(engine.get());
    QSignalSpy began(&timeline, &TwitterTimeline::loadingBegan);
    QVERIFY(load(timeline, &TwitterTimeline::reloadData));
    // One load emits loadingBegan exactly once.
    QCOMPARE(began.size(), 1);
    QCOMPARE(timeline.timeLines().size(), 20);
    QVERIFY(newestFirstOnce(timeline.timeLines()));
    QCOMPARE(WeiboPosts::idOf(timeline.timeLines().first()), kNewest); // exact beyond 2^53
    QVERIFY(timeline.showsLoadingRow());
    const FakeHttpServer::Request &request = service.server.requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    QVERIFY(request.target.startsWith(TwitterTestService::kTimelinePath));
    // A first load sends only include_entities, with no since_id and no max_id.
    QCOMPARE(service.query(0), (QMap<QString, QString>{{"include_entities", "true"}}));
    // The signature is checked against the default consumer secret and the token secret that
    // loggedInEngine sets.
    QVERIFY(SignatureCheck::signedCorrectly(request, service.server.address(),
                                            service.settings().twitterConsumerSecret,
                                            QStringLiteral("ats")));
    // Every post carries its attributed text; a retweet's retweeted post names its author.
    for (const QVariant &entry : timeline.timeLines()) {
      const QVariantMap post = entry.toMap();
      const QVariantMap shown = TwitterPost::shownPost(post);
      QVERIFY(shown.value(TwitterPost::kAttributedTextKey).canConvert<AttributedText>());
      // For a retweet, the text of the shown post must begin with "@", the author's name and ":".
      if (TwitterPost::isRetweet(post))
        QVERIFY(TwitterPost::attributedText(shown).text.startsWith(
            QLatin1Char('@') +
            TwitterPost::string(TwitterPost::user(shown), QStringLiteral("name")) +
            QLatin1Char(':')));
    }
  }

  void refreshPutsNewerPostsOnTopOnce() {
    TwitterTestService service;
    auto engine = service.loggedInEngine();
    TwitterTimeline timeline(engine.get());
    QVERIFY(load(timeline, &TwitterTimeline::reloadData));
    // The newer posts come with two already held.
    QJsonArray newer = QJsonDocument::fromJson(service.timeline(QStringLiteral("newer"))).array();
    const QJsonArray held =
        QJsonDocument::fromJson(service.timeline(QStringLiteral("page1"))).array();
    newer.append(held[0]);
    newer.append(held[1]);
    service.answerTimeline(QJsonDocument(newer).toJson());
    QVERIFY(load(timeline, &TwitterTimeline::refresh));
    // query(1) is the second timeline request; a refresh asks from the newest post held.
    QCOMPARE(service.query(1).value(QStringLiteral("since_id")), QString::number(kNewest));
    QVERIFY(!service.query(1).contains(QStringLiteral("max_id")));
    QCOMPARE(timeline.timeLines().size(), 23);
    QVERIFY(newestFirstOnce(timeline.timeLines()));
    QCOMPARE(WeiboPosts::idOf(timeline.timeLines().first()), kNewest + 3000);
    // An empty answer changes nothing.
    service.answerTimeline("[]");
    QVERIFY(load(timeline, &TwitterTimeline::refresh));
    QCOMPARE(timeline.timeLines().size(), 23);
    QVERIFY(!timeline.atEnd());
  }

  void olderPostsLoadAtTheBottomUntilTheEnd() {
    TwitterTestService service;
    auto engine = service.loggedInEngine();
    TwitterTimeline timeline(engine.get());
    QVERIFY(load(timeline, &TwitterTimeline::reloadData));
    const qint64 oldest = WeiboPosts::idOf(timeline.timeLines().last());
    // The two calls differ only in their first argument, and that alone turns the answer.
    QVERIFY(timeline.shouldLoadOlder(1000, 1030, 10));
    QVERIFY(!timeline.shouldLoadOlder(900, 1030, 10));
    service.answerTimeline(service.timeline(QStringLiteral("page2")));
    // With posts already held, reloadData asks for older ones, using max_id one below the oldest
    // id held.
    QVERIFY(load(timeline, &TwitterTimeline::reloadData));
    QCOMPARE(service.query(1).value(QStringLiteral("max_id")), QString::number(oldest - 1));
    QCOMPARE(timeline.timeLines().size(), 40); // the page repeated the oldest post
    QVERIFY(newestFirstOnce(timeline.timeLines()));
    // After an empty answer to a load of older posts, the list counts as ended: atEnd is set, the
    // loading row goes, and shouldLoadOlder refuses.
    service.answerTimeline("[]");
    QVERIFY(load(timeline, &TwitterTimeline::reloadData));
    QVERIFY(timeline.atEnd());
    QVERIFY(!timeline.showsLoadingRow());
    QVERIFY(!timeline.shouldLoadOlder(1000, 1030, 10));
    QCOMPARE(timeline.timeLines().size(), 40);
    // Pulling to refresh still asks for newer posts.
    service.answerTimeline(service.timeline(QStringLiteral("newer")));
    QVERIFY(load(timeline, &TwitterTimeline::refresh));
    // This is the fourth timeline request. since_id is still kNewest because the older pages did
    // not change the newest post, and 40 + 3 = 43.
    QCOMPARE(service.query(3).value(QStringLiteral("since_id")), QString::number(kNewest));
    QCOMPARE(timeline.timeLines().size(), 43);
  }

  void aShortListNeverLoadsOlderPosts() {
    TwitterTestService service;
    auto engine = service.loggedInEngine();
    // The answer is set before the first load, so that load gets only the 3 newer posts.
    service.answerTimeline(service.timeline(QStringLiteral("newer")));
    TwitterTimeline timeline(engine.get());
    QVERIFY(load(timeline, &TwitterTimeline::reloadData));
    QCOMPARE(timeline.timeLines().size(), 3);
    QVERIFY(!timeline.showsLoadingRow());
    QVERIFY(!timeline.shouldLoadOlder(1000, 100, 10));
  }

  // Whatever comes back, the posts already held stay, and a later load still works.
  void badAnswersKeepTheRows_data() {
    // An error status with any body expects "timeline not loaded". A status of 200 whose body is
    // not a JSON list expects the other line.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("logLine");
    const QByteArray failed = "timeline not loaded";
    const QByteArray noList = "timeline answer is no list of posts";
    QTest::newRow("401") << 401 << QByteArray("{\"errors\":[{\"code\":89}]}") << failed;
    QTest::newRow("429") << 429 << QByteArray("{\"errors\":[{\"code\":88}]}") << failed;
    QTest::newRow("500") << 500 << QByteArray("oops") << failed;
    QTest::newRow("html") << 200 << QByteArray("<html><body>Over capacity</body></html>") << noList;
    QTest::newRow("truncated") << 200 << QByteArray("[{\"id\": 1, \"text\": \"cut") << noList;
    QTest::newRow("error object") << 200 << QByteArray("{\"error\": \"Not authorized\"}") << noList;
  }
  void badAnswersKeepTheRows() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, logLine);
    TwitterTestService service;
    auto engine = service.loggedInEngine();
    TwitterTimeline timeline(engine.get());
    // This first load holds 20 posts. The bad answer must then emit loadFailed once, keep the 20
    // and leave atEnd false. The next load of "page2" must still reach 40.
    QVERIFY(load(timeline, &TwitterTimeline::reloadData));
    service.answerTimeline(body, status);
    QSignalSpy failed(&timeline, &TwitterTimeline::loadFailed);
    // The line is announced before the load because it is logged while the load runs.
    QuillTest::expectLogLine(logLine.constData());
    QVERIFY(load(timeline, &TwitterTimeline::reloadData));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(timeline.timeLines().size(), 20);
    QVERIFY(!timeline.atEnd());
    service.answerTimeline(service.timeline(QStringLiteral("page2")));
    QVERIFY(load(timeline, &TwitterTimeline::reloadData));
    QCOMPARE(timeline.timeLines().size(), 40);
  }

  // Entries that cannot be placed are left out; every other field may be missing.
  void postsWithMissingPartsAreKept() {
    TwitterTestService service;
    auto engine = service.loggedInEngine();
    // Only objects with an id survive; an id given as the string "7" counts. The string entry, the
    // entry without an id and null are left out. A wrong text or user type and a non-object
    // retweeted_status do not drop a post.
    service.answerTimeline(
        "[{\"id\": 5, \"text\": \"no user\"}, {\"text\": \"no id\"}, \"a string\", {\"id\": \"7\", "
        "\"text\": 12, \"user\": []}, {\"id\": 6, \"retweeted_status\": \"x\"}, null]");
    TwitterTimeline timeline(engine.get());
    QVERIFY(load(timeline, &TwitterTimeline::reloadData));
    // The posts were answered as 5, 7, 6 and come out newest first.
    QCOMPARE(idsOf(timeline.timeLines()), (QList<qint64>{7, 6, 5}));
    // Index 2 is post 5, whose text stays although it has no user.
    QCOMPARE(TwitterPost::attributedText(timeline.timeLines()[2].toMap()).text,
             QStringLiteral("no user"));
  }

  void signedOutLoadsNothing() {
    TwitterTestService service;
    // engine() does not set an access token, so this engine has no login.
    auto engine = service.engine();
    TwitterTimeline timeline(engine.get());
    QSignalSpy loginNeeded(&timeline, &TwitterTimeline::loginNeeded);
    timeline.reloadData();
    // loginNeeded is counted right after reloadData returns, so it is emitted during that call.
    QCOMPARE(loginNeeded.size(), 1);
    QVERIFY(!timeline.loading());
    // The short wait gives any request a chance to reach the server before the count is checked.
    QTest::qWait(50);
    QCOMPARE(service.server.requests().size(), 0);
  }

  void conversationSortsRepliesAndAncestors() {
    TwitterTestService service;
    auto engine = service.loggedInEngine();
    const QString id = QStringLiteral("240859602684607648");
    // Only this post's conversation path is answered with the fixture; other paths get the
    // server's default "[]".
    service.server.answerPath(TwitterTestService::conversationPath(id), service.conversation());
    TwitterConversation conversation(engine.get());
    QSignalSpy changed(&conversation, &TwitterConversation::changed);
    conversation.loadReplies({{QStringLiteral("id_str"), id}});
    QVERIFY(changed.wait(5000));
    // Replies come newest first, and replyTo holds the ancestor.
    QCOMPARE(idsOf(conversation.replies()), (QList<qint64>{kNewest - 100000, kNewest - 101000}));
    QCOMPARE(idsOf(conversation.replyTo()), (QList<qint64>{kNewest - 102000}));
    QVERIFY(conversation.replies().first().toMap().contains(TwitterPost::kAttributedTextKey));
    // A failed load keeps what is shown.
    service.server.answerPath(TwitterTestService::conversationPath(id), "nope", 500);
    QuillTest::expectLogLine("conversation not loaded");
    conversation.loadReplies({{QStringLiteral("id_str"), id}});
    // waitForAnswers(2) makes sure the 500 answer was sent. The wait after it lets the engine
    // handle that answer before the test checks that nothing changed.
    QVERIFY(service.server.waitForAnswers(2));
    QTest::qWait(50);
    QCOMPARE(conversation.replies().size(), 2);
    QCOMPARE(changed.size(), 1);
  }
};

QUILL_TEST(TwitterTimelineTest)
#include "TwitterTimelineTest.moc"
