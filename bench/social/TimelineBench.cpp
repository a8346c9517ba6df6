// The Twitter timeline page as the user sees it, its pictures already in the memory cache:
// timeline_layout/N is the table laid out again for N posts (every row's height from its
// text, the rows in view filled) and the frame drawn, as after a load; timeline_scroll/200 is
// one frame of scrolling by one row; text_parse is one 280-character post with six marks made
// into attributed text (run on a worker for every post of a load).
#include "BenchHome.h"
#include "FakeHttpServer.h"
#include "common/ImageCacheManager.h"
#include "social/QNTwitterEngine.h"
#include "social/QNWeiboTextParser.h"
#include "social/TimelineTableView.h"
#include "social/TwitterViewController.h"

#include <QEventLoop>
#include <QGraphicsScene>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {
const QString kPost = QStringLiteral(
    "Morning notes @ann: the new shelf layout works, see #quill# and the photo from the train "
    "https://t.co/abc123 with thanks to @boris and @sato for the pen tips; more about paper "
    "weight and ink flow soon, #handwriting and the sketch of the desk are in the thread, and "
    "tomorrow the notes from the evening class go up too");

// A timeline of count posts whose avatars and every third post's picture are cached.
QByteArray timeline(int count, const QString &host) {
  QImage picture(100, 80, QImage::Format_ARGB32_Premultiplied);
  picture.fill(QColor(70, 140, 200));
  QJsonArray posts;
  for (int i = 0; i < count; ++i) {
    const QString avatar = host + QStringLiteral("/avatar/%1.png").arg(i % 9);
    ImageCacheManager::sharedImageCacheManager()->saveImage(picture, avatar);
    QJsonObject user{{"name", QStringLiteral("Writer %1").arg(i % 9)},
                     {"screen_name", QStringLiteral("writer%1").arg(i % 9)},
                     {"profile_image_url", avatar}};
    QJsonObject post{{"id", qint64(900000 - i)},
                     {"id_str", QString::number(900000 - i)},
                     {"text", kPost.left(120 + i % 160)},
                     {"user", user},
                     {"retweet_count", i},
                     {"favorited", i % 2 == 0},
                     {"created_at", "Wed Aug 29 17:12:58 +0000 2012"},
                     {"source", "<a href=\"http://q.example\">Quill</a>"}};
    if (i % 3 == 0) {
      const QString media = host + QStringLiteral("/pictures/%1.png").arg(i);
      ImageCacheManager::sharedImageCacheManager()->saveImage(picture, media + ":thumb");
      post.insert(
          "entities",
          QJsonObject{{"media", QJsonArray{QJsonObject{{"type", "photo"}, {"media_url", media}}}}});
    }
    posts.append(post);
  }
  return QJsonDocument(posts).toJson(QJsonDocument::Compact);
}

// The timeline page, signed in against a local host, with count posts loaded, in a scene.
struct TimelinePage : BenchHome {
  FakeHttpServer server{"[]"};
  QGraphicsScene scene{0, 0, 420, 1024};
  std::shared_ptr<QNTwitterEngine> engine;
  TwitterViewController *page = new TwitterViewController;
  QImage frame{420, 1024, QImage::Format_ARGB32_Premultiplied};

  explicit TimelinePage(int count) {
    server.answerPath("/1/statuses/home_timeline.json",
                      timeline(count, server.address().toString()));
    SocialSettings settings;
    settings.twitterAPIHost = server.address();
    engine = std::make_shared<QNTwitterEngine>(settings);
    waitFor([&] { return engine->isRestored(); });
    engine->setAccessToken({QStringLiteral("at"), QStringLiteral("ats")});
    scene.addItem(page);
    page->resize(420, 1024);
    page->setTwitterEngine(engine);
    waitFor([&] { return page->timeline()->timeLines().size() == count && !page->loading(); });
  }
  static void waitFor(const std::function<bool()> &done) {
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
      if (done())
        loop.quit();
    });
    tick.start(5);
    loop.exec();
  }
  void draw() {
    QPainter painter(&frame);
    scene.render(&painter);
  }
};
} // namespace

static void timeline_layout(benchmark::State &state) {
  TimelinePage timeline(int(state.range(0)));
  for (auto _ : state) {
    timeline.page->table()->reloadData();
    timeline.draw();
  }
}
BENCHMARK(timeline_layout)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

static void timeline_scroll(benchmark::State &state) {
  TimelinePage timeline(int(state.range(0)));
  TimelineTableView *table = timeline.page->table();
  int row = 0;
  for (auto _ : state) {
    row = table->rectForRow(row + 1).isNull() ||
                  table->contentOffset() >= table->contentHeight() - table->size().height()
              ? 0
              : row + 1;
    table->setContentOffset(table->rectForRow(row).top() + table->contentOffset());
    timeline.draw();
  }
}
BENCHMARK(timeline_scroll)->Arg(200)->Unit(benchmark::kMillisecond);

static void text_parse(benchmark::State &state) {
  const QString text = kPost.left(280);
  if (weiboAttributedString(text).runs.size() != 6)
    state.SkipWithError("the post should hold six marks");
  for (auto _ : state)
    benchmark::DoNotOptimize(weiboAttributedString(text));
}
BENCHMARK(text_parse)->Unit(benchmark::kMicrosecond);
