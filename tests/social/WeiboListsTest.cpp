/*
 * Checks WeiboTimeline and WeiboDetail against a FakeHttpServer whose answer for each path is set
 * just before the action that calls it. Each test gets a fresh temporary home, server and
 * logged-in engine from init, and cleanup drops them in the reverse order. settle waits until a
 * load has both finished and stopped loading. Many checks read calls by their index in
 * service->requests(), so every extra or missing call shifts what is compared.
 */
#include "FakeHttpServer.h"
#include "QuillTest.h"
#include "WeiboFixtures.h"
#include "WeiboTestLogin.h"
#include "common/FolderPaths.h"
#include "social/QNWeiboRequest.h"
#include "social/WeiboDetail.h"
#include "social/WeiboPosts.h"
#include "social/WeiboTimeline.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace WeiboFixtures;

namespace {
// Puts a fixed prefix before the text, so a check can prove that attributedText came from this
// function applied to a post's own text.
QVariant decorate(const QString &text) {
  return QVariant(QStringLiteral("shown:") + text);
}
} // namespace

// The Weibo reader's lists against a fake service answering from fixtures: the
// timeline's first load, refresh, older posts and end, its filters' calls, bad answers
// and cancels; the detail's comments in both directions and its counts.
class WeiboListsTest : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> home;
  std::unique_ptr<FakeHttpServer> service;
  std::unique_ptr<QNWeiboEngine> engine;
  QVariantList posts;

  // Runs load and waits until the list has taken the batch (or the load failed).
  void settle(WeiboTimeline &timeline, const std::function<void()> &load) {
    // The spy is made before load runs, so a signal sent while load is still running is caught.
    QSignalSpy finished(&timeline, &WeiboTimeline::loadingFinished);
    load();
    QVERIFY(finished.wait(5000));
    // loadingFinished can come before loading() turns false, so the test waits for both.
    QVERIFY(QTest::qWaitFor([&] { return !timeline.loading(); }, 5000));
  }

private Q_SLOTS:
  void init() {
    QuillTest::failOnUnexpectedWarnings();
    home = std::make_unique<QTemporaryDir>();
    setHomeFolder(home->path());
    service = std::make_unique<FakeHttpServer>(QByteArray("{}"));
    SocialSettings settings;
    settings.weiboAPIHost = service->address();
    engine = WeiboTestLogin::loggedIn(settings);
    posts = fixture("weibo_timeline.json", "statuses");
  }
  void cleanup() {
    engine.reset();
    service.reset();
    home.reset();
  }

  // First load asks for everything; a refresh asks for newer posts and puts them on top
  // without duplicates; scrolling asks below the oldest, and an empty batch ends the list.
  void paging() {
    WeiboTimeline timeline(engine.get(), decorate);
    // The first batch is posts 5 to 24, newest first.
    service->answerPath(kTimeline, answer("statuses", posts.mid(5, 20)));
    settle(timeline, [&] { timeline.reloadData(); });
    // The first load sends both since_id and max_id as "0".
    QCOMPARE(params(service->requests().value(0)).value("since_id"), "0");
    QCOMPARE(params(service->requests().value(0)).value("max_id"), "0");
    QCOMPARE(ids(timeline.timeLines()), ids(posts.mid(5, 20)));
    QVERIFY(timeline.showsLoadingRow());
    const QVariantMap first = timeline.timeLines().first().toMap();
    QCOMPARE(first.value("attributedText"), decorate(first.value("text").toString()));

    service->answerPath(kTimeline, answer("statuses", posts.mid(0, 8)));
    settle(timeline, [&] { timeline.refresh(); });
    // A refresh asks for posts newer than the newest one shown, posts.at(5).
    QCOMPARE(params(service->requests().value(1)).value("since_id"),
             QString::number(WeiboPosts::idOf(posts.at(5))));
    QCOMPARE(params(service->requests().value(1)).value("max_id"), "0");
    // The answer 0..7 overlaps the shown 5..7; the list becomes 0..24, 25 posts, with no post
    // twice.
    QCOMPARE(ids(timeline.timeLines()), ids(posts.mid(0, 25)));

    // For these last two arguments, the threshold lies between 900 and 1000.
    QVERIFY(timeline.shouldLoadOlder(1000, 1200, 240));
    QVERIFY(!timeline.shouldLoadOlder(900, 1200, 240));
    service->answerPath(kTimeline, answer("statuses", posts.mid(24)));
    // With rows already shown, reloadData loads older posts instead of starting again.
    settle(timeline, [&] { timeline.reloadData(); });
    QCOMPARE(params(service->requests().value(2)).value("max_id"),
             QString::number(WeiboPosts::idOf(posts.at(24)) - 1));
    QCOMPARE(params(service->requests().value(2)).value("since_id"), "0");
    QCOMPARE(ids(timeline.timeLines()), ids(posts));
    QVERIFY(!timeline.atEnd());

    // An empty batch ends the list: the loading row goes, no further older load is asked for even
    // far down, and no row is lost.
    service->answerPath(kTimeline, answer("statuses", {}));
    settle(timeline, [&] { timeline.reloadData(); });
    QVERIFY(timeline.atEnd());
    QVERIFY(!timeline.showsLoadingRow());
    QVERIFY(!timeline.shouldLoadOlder(5000, 1200, 240));
    QCOMPARE(timeline.timeLines().size(), posts.size());
  }

  // Each filter's call; choosing the filter shown does nothing.
  void filters_data() { addFilterRows(); }
  void filters() {
    QFETCH(int, filter);
    QFETCH(QByteArray, path);
    QFETCH(QString, feature);
    WeiboTimeline timeline(engine.get(), decorate);
    service->answerPath(kTimeline, answer("statuses", posts.mid(0, 12)));
    settle(timeline, [&] { timeline.reloadData(); });
    // The first load uses feature "0".
    QCOMPARE(params(service->requests().value(0)).value("feature"), "0");
    // Choosing the filter already shown sends no call and keeps the 12 rows.
    timeline.selectFeature(0);
    QVERIFY(!timeline.loading());
    QCOMPARE(timeline.timeLines().size(), 12);

    // The answer is set on the filter's own path, because mentions doesn't use the timeline path.
    service->answerPath(path, answer("statuses", posts.mid(20, 3)));
    settle(timeline, [&] { timeline.selectFeature(filter); });
    const FakeHttpServer::Request sent = service->requests().value(1);
    QCOMPARE(sent.target.split('?').first(), path);
    // The whole query map is compared, so any extra parameter fails the test; feature is added
    // only for the timeline filters.
    const QMap<QString, QString> expected{
        {"page", "1"}, {"since_id", "0"}, {"max_id", "0"}, {"access_token", "tok en"}};
    QMap<QString, QString> withFeature = expected;
    if (!feature.isEmpty())
      withFeature.insert("feature", feature);
    QCOMPARE(params(sent), withFeature);
    // The filter's batch replaces the earlier rows rather than joining them.
    QCOMPARE(ids(timeline.timeLines()), ids(posts.mid(20, 3)));
    QCOMPARE(timeline.featureType(), filter);
  }

  // Bad answers keep the rows shown, report the failed load and never end the list.
  void badAnswers_data() {
    // The rows cover error statuses, bodies that aren't JSON, truncated JSON, a missing list and a
    // list of the wrong type.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::newRow("401") << QByteArray(R"({"error":"auth","error_code":21301})") << 401;
    QTest::newRow("429") << QByteArray(R"({"error":"limit","error_code":10022})") << 429;
    QTest::newRow("500") << QByteArray("Internal error") << 500;
    QTest::newRow("html") << QByteArray("<html><body>maintenance</body></html>") << 200;
    QTest::newRow("truncated") << QByteArray("{\"statuses\":[{\"id\":1,\"te") << 200;
    QTest::newRow("no list") << QByteArray(R"({"total_number":3})") << 200;
    QTest::newRow("list of wrong type") << QByteArray(R"({"statuses":"none"})") << 200;
  }
  void badAnswers() {
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    WeiboTimeline timeline(engine.get(), decorate);
    service->answerPath(kTimeline, answer("statuses", posts.mid(0, 15)));
    settle(timeline, [&] { timeline.reloadData(); });
    // true loads older posts, because rows are already shown; false refreshes. Both directions
    // must fail the same way.
    for (bool older : {true, false}) {
      service->answerPath(kTimeline, body, status);
      QSignalSpy failed(&timeline, &WeiboTimeline::loadFailed);
      settle(timeline, [&] { older ? timeline.reloadData() : timeline.refresh(); });
      // Each bad answer gives exactly one loadFailed. Neither a missing nor a wrongly typed list
      // counts as an empty batch, so atEnd stays false.
      QCOMPARE(failed.size(), 1);
      QCOMPARE(ids(timeline.timeLines()), ids(posts.mid(0, 15)));
      QVERIFY(!timeline.atEnd());
    }
    // A 401 with error_code 21301 leaves the engine logged in, unlike 21332 in loginNeeded.
    QVERIFY(engine->isLogined());
  }

  // Entries that are no objects or have no id are left out; the rest keep what they have.
  void oddPosts() {
    WeiboTimeline timeline(engine.get(), decorate);
    // The entries are 7 (not an object, dropped), one without an id (dropped), id "12" as a string
    // (kept as 12), numeric text, a null user with a quote whose user is an array, and id 13.5
    // (dropped).
    service->answerPath(
        kTimeline,
        R"({"statuses":[7,{"text":"no id"},{"id":"12","text":"string id"},{"id":11,"text":5},
            {"id":10,"text":"t","user":null,"retweeted_status":{"text":"q","user":[]}},
            {"id":13.5,"text":"fraction"}]})");
    settle(timeline, [&] { timeline.reloadData(); });
    QCOMPARE(ids(timeline.timeLines()), (QList<qint64>{12, 11, 10}));
    // A post whose text is a number gets no attributedText.
    QVERIFY(!timeline.timeLines().at(1).toMap().contains("attributedText"));
    const QVariantMap withQuote = timeline.timeLines().at(2).toMap();
    // The quote's text is shown after its user's name and a colon; here the name is empty because
    // the quote's user is an array.
    QCOMPARE(withQuote.value("retweeted_status").toMap().value("attributedText"), decorate(":q"));
  }

  // A load started while one runs cancels it quietly; only the second one lands.
  void loadCancelsLoad() {
    WeiboTimeline timeline(engine.get(), decorate);
    QSignalSpy failed(&timeline, &WeiboTimeline::loadFailed);
    service->answerPath(kTimeline, answer("statuses", posts.mid(0, 4)));
    // The first load isn't awaited, so the refresh starts while it is still running.
    timeline.reloadData();
    settle(timeline, [&] { timeline.refresh(); });
    QVERIFY(failed.isEmpty());
    QVERIFY(!timeline.loading());
    QCOMPARE(ids(timeline.timeLines()), ids(posts.mid(0, 4)));
    // After a further wait the rows are still 4, so the cancelled reply never lands late.
    QTest::qWait(100);
    QCOMPARE(timeline.timeLines().size(), 4);
  }

  // Logged out (an expired login or a rejected token) the list asks for a login.
  void loginNeeded() {
    WeiboTimeline timeline(engine.get(), decorate);
    // error_code 21332 at 401 logs the engine out.
    service->answerPath(kTimeline, R"({"error":"invalid_access_token","error_code":21332})", 401);
    QSignalSpy login(&timeline, &WeiboTimeline::loginNeeded);
    QSignalSpy failed(&timeline, &WeiboTimeline::loadFailed);
    settle(timeline, [&] { timeline.reloadData(); });
    QCOMPARE(failed.size(), 1);
    QVERIFY(!engine->isLogined());
    // Logged out, reloadData asks for a login and sends nothing, so the call count stays 1.
    timeline.reloadData();
    QCOMPARE(login.size(), 1);
    QCOMPARE(service->requests().size(), 1);
  }

  // Comments come 50 at a time from the newest; a short batch ends them. The counts
  // call updates the post without reloading the comments.
  void comments() {
    const QVariantList all = fixture("weibo_comments.json", "comments");
    // Both answers are set before setContent, because setContent starts the comments call and the
    // counts call.
    service->answerPath("/2/comments/show.json", answer("comments", all.mid(0, 50)));
    service->answerPath("/2/statuses/count.json",
                        R"([{"id":4900000000000360,"reposts":91,"comments":92}])");
    WeiboDetail detail(engine.get(), decorate);
    QSignalSpy content(&detail, &WeiboDetail::contentChanged);
    detail.setContent(posts.first().toMap());
    QVERIFY(QTest::qWaitFor([&] { return detail.comments().size() == 50; }, 5000));
    // contentChanged fires twice; the second time the counts have been merged into the post.
    QVERIFY(QTest::qWaitFor([&] { return content.size() == 2; }, 5000));
    QCOMPARE(detail.content().value("reposts_count").toInt(), 91);
    QCOMPARE(detail.content().value("comments_count").toInt(), 92);
    QVERIFY(!detail.atEnd());
    const QString postID = QString::number(WeiboPosts::idOf(posts.first()));
    const FakeHttpServer::Request commentCall = lastCall(*service, "/2/comments/show.json");
    // The first comments call sends the post's id with max_id "0".
    QCOMPARE(params(commentCall).value("id"), postID);
    QCOMPARE(params(commentCall).value("max_id"), "0");
    QCOMPARE(params(lastCall(*service, "/2/statuses/count.json")).value("ids"), postID);
    QCOMPARE(detail.comments().first().toMap().value("attributedText"),
             decorate(all.first().toMap().value("text").toString()));

    // Setting the same post again sends no new call; the count stays at the 2 calls made so far.
    detail.setContent(detail.content());
    QTest::qWait(50);
    QCOMPARE(service->requests().size(), 2);

    QVERIFY(detail.shouldLoadOlder(1000, 1200, 240));
    service->answerPath("/2/comments/show.json", answer("comments", all.mid(50)));
    detail.reloadComments();
    QVERIFY(QTest::qWaitFor([&] { return detail.comments().size() == 60; }, 5000));
    // Older comments start one below the 50th comment's id; the 10 that come back are fewer than
    // 50, which ends the list.
    QCOMPARE(params(lastCall(*service, "/2/comments/show.json")).value("max_id"),
             QString::number(WeiboPosts::idOf(all.at(49)) - 1));
    QVERIFY(detail.atEnd());
    QCOMPARE(ids(detail.comments()), ids(all));

    // A failed refresh keeps what is shown; a good one replaces it from the newest.
    service->answerPath("/2/comments/show.json", "<html>", 500);
    service->answerPath("/2/statuses/count.json", "[]");
    detail.refresh();
    // Five calls in all: two for setContent, one for older comments and two for this refresh.
    QVERIFY(service->waitForRequests(5));
    QTest::qWait(100);
    QCOMPARE(ids(detail.comments()), ids(all));
    QVERIFY(detail.atEnd());
    // The counts from the earlier answer survive the empty counts answer.
    QCOMPARE(detail.content().value("reposts_count").toInt(), 91);
    // A good refresh with comments 2..51 replaces the list, starts again from max_id "0", and
    // gives a full 50, so the list isn't at its end.
    service->answerPath("/2/comments/show.json", answer("comments", all.mid(2, 50)));
    detail.refresh();
    QVERIFY(QTest::qWaitFor([&] { return detail.comments().size() == 50; }, 5000));
    QCOMPARE(params(lastCall(*service, "/2/comments/show.json")).value("max_id"), "0");
    QCOMPARE(ids(detail.comments()), ids(all.mid(2, 50)));
    QVERIFY(!detail.atEnd());
  }
};

QUILL_TEST(WeiboListsTest)
#include "WeiboListsTest.moc"
