#include "DrawerWindow.h"
#include "FakeHttpServer.h"
#include "FirstSignInPage.h"
#include "QuillTest.h"
#include "WeiboFixtures.h"
#include "WeiboTestLogin.h"

#include "common/ExcerptNotifications.h"
#include "common/FolderPaths.h"
#include "common/ImageCacheManager.h"
#include "common/ImageLoadView.h"
#include "common/Localization.h"
#include "common/NotificationCenter.h"
#include "common/QNAlertCenter.h"
#include "common/QNAlertView.h"
#include "common/QNButton.h"
#include "common/ViewHelpers.h"
#include "excerpt/ExcerptSources.h"
#include "social/AttributedLabel.h"
#include "social/SignInPanel.h"
#include "social/SinaWeiboDetailViewController.h"
#include "social/SinaWeiboViewController.h"
#include "social/TimelineTableView.h"
#include "social/WeiboCommentCell.h"
#include "social/WeiboContentView.h"
#include "social/WeiboDetail.h"
#include "social/WeiboExcerptSource.h"
#include "social/WeiboLoginViewController.h"
#include "social/WeiboPosts.h"
#include "social/WeiboPreViewCell.h"
#include "social/WeiboReferenceView.h"
#include "social/WeiboTimeline.h"

#include <QBuffer>
#include <QDir>
#include <QGraphicsSimpleTextItem>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

using namespace WeiboFixtures;

namespace {
const QByteArray kComments = "/2/comments/show.json";

// Pixels of the button's title in a picture of page taken at scale 2: those that stand out
// from the plate's colour beside the title.
int titlePixels(const QImage &shot, const QGraphicsWidget *page, const QNButton *button) {
  const QRect area =
      QRectF(button->mapRectToItem(page, button->boundingRect()).topLeft() * 2, button->size() * 2)
          .toRect();
  const int plate = qGray(shot.pixel(area.left() + 16, area.center().y()));
  int title = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x)
      title += std::abs(qGray(shot.pixel(x, y)) - plate) > 80;
  }
  return title;
}

bool noticeShown(const QString &key) {
  for (QNAlertView *alert : QNAlertCenter::sharedQNAlertCenter().alerts()) {
    if (alert->tip() == localizedString(key))
      return true;
  }
  return false;
}
} // namespace

// The Weibo reader in the excerpt drawer as a person uses it, against a fake Weibo on
// 127.0.0.1 answering from fixtures: the source that "WeiboReader" adds, the timeline's
// first load, scrolling to older posts and its end, pulling to refresh, the filter bar,
// bad answers, the detail page with its comments, and signing out and in again.
class WeiboReaderTest : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> home;
  std::unique_ptr<FakeHttpServer> service;
  std::unique_ptr<DrawerWindow> window;
  std::unique_ptr<QNWeiboEngine> login;
  QVariantList posts;

  // The drawer with the Weibo source picked and its page showing the first batch.
  SinaWeiboViewController *openReader() {
    // The reader alone, so that no browser is made.
    window = std::make_unique<DrawerWindow>(QList<GrabSource>{excerptSources().value(1)});
    QNAlertCenter::sharedQNAlertCenter().setScene(&window->scene);
    window->animations.advance(1000);
    auto *page = qobject_cast<SinaWeiboViewController *>(window->drawer->frontViewController());
    if (!page || !QTest::qWaitFor([&] { return !page->timeline()->timeLines().isEmpty(); }, 10000))
      return nullptr;
    settle(page);
    return page;
  }

  // Every avatar and picture of the fixture as a small PNG.
  void servePictures() {
    QFile file(QStringLiteral(QUILL_TEST_DATA_DIR "/weibo_timeline.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression address(QStringLiteral("FAKE_HOST(/[^\"]+)"));
    int shade = 0;
    for (const QRegularExpressionMatch &match : address.globalMatch(text)) {
      QImage picture(60, 60, QImage::Format_RGB32);
      picture.fill(QColor::fromHsv((shade++ * 47) % 360, 120, 220));
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      picture.save(&buffer, "PNG");
      service->answerPath(match.captured(1).toUtf8(), png, 200, "image/png");
    }
  }

  void settle(SinaWeiboViewController *page) {
    QVERIFY(QTest::qWaitFor([&] { return !page->loading(); }, 10000));
    window->animations.advance(1000);
    QCoreApplication::processEvents();
  }

  // A finger drag on the table from its lower to its upper part (up) or the other way.
  static void dragTable(DrawerWindow &window, TimelineTableView *table, bool up) {
    const QRectF area = table->mapRectToScene(table->rect());
    const QPointF low(area.center().x(), area.bottom() - 60);
    const QPointF high(area.center().x(), area.top() + 60);
    if (up)
      window.input.drag(low, high, 8);
    else
      window.input.drag(QPointF(area.center().x(), area.top() + 20),
                        QPointF(area.center().x(), area.top() + 320), 10);
    window.animations.advance(1000);
    QCoreApplication::processEvents();
  }

  // The text a click on an extract button hands to the page.
  QString extractedText(QNButton *extract) {
    QString text;
    NotificationObservation observation(
        kWebviewExtractTextNotification, nullptr, [&](const Notification &notification) {
          text = notification.userInfo.value(kExcerptTextKey).toString();
        });
    window->input.click(extract->mapToScene(extract->boundingRect().center()));
    return text;
  }

  QRectF sceneRectOfRow(SinaWeiboViewController *page, int row) {
    TimelineTableView *table = page->weiboListTableView();
    return table->mapRectToScene(table->rectForRow(row));
  }

private Q_SLOTS:
  void initTestCase() { QVERIFY(showFirstSignInPage()); }

  void init() {
    QuillTest::failOnUnexpectedWarnings();
    home = std::make_unique<QTemporaryDir>();
    setHomeFolder(home->path());
    setResourceFolder(QUILL_RESOURCE_DIR);
    service = std::make_unique<FakeHttpServer>(QByteArray("{}"));
    posts = fixture("weibo_timeline.json", "statuses", service->address().toString());
    servePictures();
    QDir().mkpath(libraryPathWithName(QStringLiteral("Preferences")));
    QSettings ini(libraryPathWithName(QStringLiteral("Preferences/Quill.ini")),
                  QSettings::IniFormat);
    ini.setValue("WeiboReader", true);
    ini.setValue("weiboAPIHost", service->address().toString());
    ini.setValue("weiboOAuthHost", service->address().toString());
    ini.sync();
    // Logged in as the app would find it: the login stored by an earlier run.
    login = WeiboTestLogin::loggedIn(SocialSettings::fromDefaults());
    QVERIFY(QTest::qWaitFor(
        [] { return WeiboTestLogin::engine(SocialSettings::fromDefaults())->isLogined(); }, 5000));
    static bool added = false;
    QVERIFY(SocialSettings::fromDefaults().weiboReader);
    if (!added)
      addExcerptSource(weiboExcerptSource());
    added = true;
    QuillTest::expectLogLine("no keychain, credentials kept in a file");
  }
  void cleanup() {
    window.reset();
    login.reset();
    // Pictures still on their way are let in before their server goes.
    ImageCacheManager *pictures = ImageCacheManager::sharedImageCacheManager();
    QVERIFY(QTest::qWaitFor([&] {
      return pictures->runningDownloadCount() == 0 && pictures->waitingDownloadCount() == 0;
    }));
    service.reset();
    home.reset();
  }

  // First load, older posts at the bottom until the end, and a pull for newer ones on top,
  // never twice the same post.
  void timeline() {
    service->answerPath(kTimeline, answer("statuses", posts.mid(4, 20)));
    SinaWeiboViewController *page = openReader();
    QVERIFY(page);
    QCOMPARE(excerptSources().size(), 2);
    QCOMPARE(window->list->sources().at(0).title, localizedString("Weibo"));
    QCOMPARE(ids(page->timeline()->timeLines()).size(), 20);
    QCOMPARE(params(lastCall(*service, kTimeline)).value("max_id"), "0");
    auto *first = qobject_cast<WeiboPreViewCell *>(page->weiboListTableView()->visibleCells()[0]);
    QVERIFY(first);
    QCOMPARE(first->weiboContentLabel()->text().text, posts.at(4).toMap().value("text"));
    QuillTest::keepSnapshot(imageFromView(page), "weibo_timeline");

    // The extract button of a post quoting another hands over both texts.
    auto *quoting =
        qobject_cast<WeiboPreViewCell *>(page->weiboListTableView()->visibleCells().value(2));
    QVERIFY(quoting);
    // Its quoted post's box lies under its text and picture, and above the time line.
    const QRectF box = quoting->referenceView()->geometry();
    QVERIFY(quoting->referenceView()->isVisible());
    QVERIFY(box.top() >= quoting->imageView()->y() + quoting->imageView()->size().height());
    QVERIFY(box.bottom() <= quoting->timeLabel()->y());
    const QVariantMap post = posts.at(6).toMap();
    const QVariantMap quoted = post.value("retweeted_status").toMap();
    QCOMPARE(extractedText(quoting->extractButton()),
             post.value("user").toMap().value("screen_name").toString() + ":" +
                 post.value("text").toString() + "//" +
                 quoted.value("user").toMap().value("name").toString() + ":" +
                 quoted.value("text").toString());

    // Dragging up to the end loads what comes below the oldest post.
    service->answerPath(kTimeline, answer("statuses", posts.mid(24)));
    TimelineTableView *table = page->weiboListTableView();
    for (int i = 0; i < 12 && page->timeline()->timeLines().size() == 20; ++i) {
      dragTable(*window, table, true);
    }
    settle(page);
    QCOMPARE(params(lastCall(*service, kTimeline)).value("max_id"),
             QString::number(WeiboPosts::idOf(posts.at(23)) - 1));
    QCOMPARE(ids(page->timeline()->timeLines()).size(), 32);

    service->answerPath(kTimeline, answer("statuses", {}));
    for (int i = 0; i < 12 && !page->timeline()->atEnd(); ++i) {
      dragTable(*window, table, true);
    }
    settle(page);
    QVERIFY(page->timeline()->atEnd());
    const int calls = service->requests().size();
    dragTable(*window, table, true);
    settle(page);
    QCOMPARE(service->requests().size(), calls);

    // Back at the top, a pull brings the newer posts.
    table->setContentOffset(0);
    service->answerPath(kTimeline, answer("statuses", posts.mid(0, 6)));
    dragTable(*window, table, false);
    QVERIFY(QTest::qWaitFor([&] { return page->timeline()->timeLines().size() == 36; }, 10000));
    settle(page);
    QCOMPARE(params(lastCall(*service, kTimeline)).value("since_id"),
             QString::number(WeiboPosts::idOf(posts.at(4))));
    QList<qint64> expected;
    for (const QVariant &post : posts)
      expected << WeiboPosts::idOf(post);
    QCOMPARE(ids(page->timeline()->timeLines()), expected);
  }

  // Each filter button loads its own timeline from the start.
  void filterBar_data() { addFilterRows(); }
  void filterBar() {
    QFETCH(int, filter);
    QFETCH(QByteArray, path);
    QFETCH(QString, feature);
    service->answerPath(kTimeline, answer("statuses", posts.mid(0, 12)));
    SinaWeiboViewController *page = openReader();
    QVERIFY(page);
    const int calls = service->requests().size();
    window->input.click(
        page->filterButton(0)->mapToScene(page->filterButton(0)->boundingRect().center()));
    settle(page);
    QCOMPARE(service->requests().size(), calls);

    service->answerPath(path, answer("statuses", posts.mid(30, 2)));
    QNButton *button = page->filterButton(filter);
    window->input.click(button->mapToScene(button->boundingRect().center()));
    QVERIFY(QTest::qWaitFor([&] { return page->timeline()->timeLines().size() == 2; }, 10000));
    const FakeHttpServer::Request sent = lastCall(*service, path);
    QCOMPARE(params(sent).value("feature"), feature);
    QCOMPARE(params(sent).value("since_id"), "0");
    QCOMPARE(params(sent).value("max_id"), "0");
    QCOMPARE(params(sent).value("access_token"), "tok en");
  }

  // A bad answer shows the failed-load notice and keeps every row; rows with missing parts
  // show what they have, and texts with markup characters are shown as written.
  void badAnswers() {
    service->answerPath("/missing/404.png", "not here", 404, "text/plain");
    service->answerPath(kTimeline, answer("statuses", posts.mid(0, 15)));
    SinaWeiboViewController *page = openReader();
    QVERIFY(page);
    for (const auto &[body, status] : QList<std::pair<QByteArray, int>>{
             {"<html>busy</html>", 500}, {R"({"error_code":10022})", 429}, {"{\"st", 200}}) {
      service->answerPath(kTimeline, body, status);
      page->weiboListTableView()->setContentOffset(0);
      dragTable(*window, page->weiboListTableView(), false);
      QVERIFY(QTest::qWaitFor([&] { return noticeShown("NetWork Fail"); }, 10000));
      settle(page);
      QCOMPARE(page->timeline()->timeLines().size(), 15);
      window->animations.advance(3000);
    }
    TimelineTableView *table = page->weiboListTableView();
    table->setContentOffset(table->rectForRow(3).top() + table->contentOffset());
    const auto cells = table->visibleCells();
    for (QGraphicsWidget *shown : cells) {
      auto *cell = qobject_cast<WeiboPreViewCell *>(shown);
      if (!cell)
        continue;
      const QString text = cell->weiboContentLabel()->text().text;
      if (text.contains("<script>"))
        QCOMPARE(text, QStringLiteral("<b>Not bold</b> & <script>alert(1)</script> stays text"));
    }
    // Row 7 has no user: no name, but its text.
    auto *noUser = qobject_cast<WeiboPreViewCell *>(cells.value(7));
    QVERIFY(noUser);
    QVERIFY(noUser->userNickLabel()->text().isEmpty());
    QVERIFY(!noUser->weiboContentLabel()->text().text.isEmpty());

    // The row whose picture is missing shows its text and an empty picture.
    QuillTest::expectLogLine("remote picture not fetched");
    table->setContentOffset(table->rectForRow(11).top() + table->contentOffset());
    auto *missing = qobject_cast<WeiboPreViewCell *>(table->visibleCells().value(11));
    QVERIFY(missing);
    ImageCacheManager *pictures = ImageCacheManager::sharedImageCacheManager();
    QVERIFY(QTest::qWaitFor([&] {
      return pictures->runningDownloadCount() == 0 && pictures->waitingDownloadCount() == 0;
    }));
    QVERIFY(missing->imageView()->image().isNull());
    QVERIFY(!missing->weiboContentLabel()->text().text.isEmpty());
    QuillTest::keepSnapshot(imageFromView(page), "weibo_missing_parts");
  }

  // A tap on a post opens its detail with the counts and comments; the first 50 come with
  // a loading row, and scrolling to it loads the rest below them.
  void detail() {
    const QVariantList comments =
        fixture("weibo_comments.json", "comments", service->address().toString());
    service->answerPath(kTimeline, answer("statuses", posts.mid(0, 12)));
    service->answerPath(kComments, answer("comments", comments.mid(0, 50)));
    service->answerPath("/2/statuses/count.json", R"([{"reposts":77,"comments":88}])");
    SinaWeiboViewController *page = openReader();
    QVERIFY(page);
    window->input.click(sceneRectOfRow(page, 1).center() + QPointF(-100, 0));
    window->animations.advance(1000);
    auto *detail =
        qobject_cast<SinaWeiboDetailViewController *>(window->drawer->frontViewController());
    QVERIFY(detail);
    QVERIFY(QTest::qWaitFor([&] { return detail->detail()->comments().size() == 50; }, 10000));
    QVERIFY(QTest::qWaitFor(
        [&] { return detail->contentView()->repostCountLabel()->text() == "77"; }, 10000));
    QCOMPARE(detail->contentView()->commentLabel()->text(), "88");
    QCOMPARE(detail->detail()->content().value("id"), posts.at(1).toMap().value("id"));
    QCOMPARE(params(lastCall(*service, kComments)).value("id"),
             QString::number(WeiboPosts::idOf(posts.at(1))));
    window->animations.advance(1000);
    QCoreApplication::processEvents();
    QuillTest::keepSnapshot(imageFromView(detail), "weibo_detail");

    // Holding a comment selects it and shows its extract button, which hands over the comment.
    auto *comment =
        qobject_cast<WeiboCommentCell *>(detail->commentListView()->visibleCells().value(2));
    QVERIFY(comment);
    QVERIFY(!comment->extractButton()->isVisible());
    const QPointF held = comment->mapToScene(comment->rect().center());
    window->input.press(held);
    QTest::qWait(WeiboCommentCell::kLongPressMs + 200);
    window->input.release(held);
    QVERIFY(comment->isSelected());
    QVERIFY(comment->extractButton()->isVisible());
    const QVariantMap second = comments.at(1).toMap();
    QCOMPARE(extractedText(comment->extractButton()),
             second.value("user").toMap().value("screen_name").toString() + ":" +
                 second.value("text").toString());

    service->answerPath(kComments, answer("comments", comments.mid(50)));
    for (int i = 0; i < 20 && detail->detail()->comments().size() == 50; ++i) {
      dragTable(*window, detail->commentListView(), true);
    }
    QVERIFY(QTest::qWaitFor([&] { return detail->detail()->comments().size() == 60; }, 10000));
    QCOMPARE(params(lastCall(*service, kComments)).value("max_id"),
             QString::number(WeiboPosts::idOf(comments.at(49)) - 1));
    QVERIFY(detail->detail()->atEnd());

    detail->close();
    window->animations.advance(1000);
    QCOMPARE(window->drawer->frontViewController(), page);
  }

  // Weibo rejecting the token on a refresh signs out: the rows stay, the failed load is
  // told and the sign-in card comes in front.
  void rejectedToken() {
    service->answerPath(kTimeline, answer("statuses", posts.mid(0, 3)));
    SinaWeiboViewController *page = openReader();
    QVERIFY(page);
    service->answerPath(kTimeline, R"({"error":"invalid_access_token","error_code":21332})", 401);
    dragTable(*window, page->weiboListTableView(), false);
    QVERIFY(QTest::qWaitFor([&] { return noticeShown("NetWork Fail"); }, 10000));
    QVERIFY(QTest::qWaitFor(
        [&] {
          return qobject_cast<WeiboLoginViewController *>(window->drawer->frontViewController());
        },
        5000));
    QVERIFY(!page->weiboEngine()->isLogined());
    QCOMPARE(page->timeline()->timeLines().size(), 3);
    window->animations.advance(1000);
  }

  // Without a connection to Weibo's page the login page says so; its OK takes it away and
  // leaves the timeline in front.
  void unreachableLogin() {
    QSettings ini(libraryPathWithName(QStringLiteral("Preferences/Quill.ini")),
                  QSettings::IniFormat);
    // A port of this machine that nothing listens on.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 closed = probe.serverPort();
    probe.close();
    ini.setValue("weiboOAuthHost", QStringLiteral("http://127.0.0.1:%1").arg(closed));
    ini.sync();
    service->answerPath(kTimeline, answer("statuses", posts.mid(0, 3)));
    SinaWeiboViewController *page = openReader();
    QVERIFY(page);
    QuillTest::expectLogLine("sign-in page failed");
    // Chromium's own error page says this in its console.
    QTest::ignoreMessage(QtWarningMsg, "crbug/1173575, non-JS module files deprecated.");
    QNButton *signOut = page->filterButton(SinaWeiboViewController::kSignOut);
    window->input.click(signOut->mapToScene(signOut->boundingRect().center()));
    QNAlertView *alert = nullptr;
    QVERIFY(QTest::qWaitFor(
        [&] {
          window->animations.advance(100);
          for (QNAlertView *shown : QNAlertCenter::sharedQNAlertCenter().alerts()) {
            if (shown->tip() == QStringLiteral("网络连接错误，请检查网络后重试"))
              alert = shown;
          }
          return alert;
        },
        10000));
    QVERIFY(qobject_cast<WeiboLoginViewController *>(window->drawer->frontViewController()));
    window->animations.advance(1000); // the alert has popped in
    window->input.click(
        alert->confirmBtn()->mapToScene(alert->confirmBtn()->boundingRect().center()));
    // The alert goes, then the login page: each its own animation.
    QVERIFY(QTest::qWaitFor(
        [&] {
          window->animations.advance(100);
          return window->drawer->frontViewController() == page;
        },
        10000));
  }

  // Signing out puts the login page in front of the timeline; Weibo's page over the scene
  // redirecting with a code signs in again and a new timeline page opens.
  void signOutAndIn() {
    service->answerPath(kTimeline, answer("statuses", posts.mid(0, 3)));
    SinaWeiboViewController *page = openReader();
    QVERIFY(page);
    QNButton *signOut = page->filterButton(SinaWeiboViewController::kSignOut);
    window->input.click(signOut->mapToScene(signOut->boundingRect().center()));
    QVERIFY(QTest::qWaitFor(
        [&] {
          return qobject_cast<WeiboLoginViewController *>(window->drawer->frontViewController());
        },
        5000));
    auto *login = qobject_cast<WeiboLoginViewController *>(window->drawer->frontViewController());
    window->animations.advance(1000);
    QVERIFY(!page->weiboEngine()->isLogined());
    QCOMPARE(page->timeline()->timeLines().size(), 3);
    QVERIFY(window->drawer->controllers().contains(page));
    QVERIFY(QTest::qWaitFor([&] { return login->signInPanel(); }, 5000));

    // Refusing on Weibo's page comes back as the code 21330: no login, the panel closes.
    QuillTest::expectLogLine("sign-in answer refused");
    login->signInPanel()->webView()->load(
        QUrl(QStringLiteral("https://quill-notes.example/weibo/success?code=21330")));
    QVERIFY(QTest::qWaitFor(
        [&] {
          window->animations.advance(100);
          return !login->signInPanel();
        },
        10000));
    QVERIFY(lastCall(*service, "/oauth2/access_token").method.isEmpty());
    QVERIFY(!page->weiboEngine()->isLogined());
    window->animations.advance(1000);
    QNButton *again = login->signInButton();
    const QImage loginPage = imageFromView(login);
    QuillTest::keepSnapshot(loginPage, "weibo_login");
    QVERIFY2(titlePixels(loginPage, login, again) > 200, "the Sign In title shows on its button");
    window->input.click(again->mapToScene(again->boundingRect().center()));
    QVERIFY(QTest::qWaitFor([&] { return login->signInPanel(); }, 5000));

    // A code the service will not trade says so and keeps the sign-in card.
    service->answerPath("/oauth2/access_token", "<html>busy</html>", 500);
    QuillTest::expectLogLine("Weibo login failed");
    login->signInPanel()->webView()->load(
        QUrl(QStringLiteral("https://quill-notes.example/weibo/success?code=stale")));
    QVERIFY(QTest::qWaitFor([&] { return noticeShown("Login Failed"); }, 10000));
    QVERIFY(!page->weiboEngine()->isLogined());
    QCOMPARE(window->drawer->frontViewController(), login);
    QVERIFY(QTest::qWaitFor(
        [&] {
          window->animations.advance(100);
          return !login->signInPanel();
        },
        10000));
    window->animations.advance(3000);
    window->input.click(again->mapToScene(again->boundingRect().center()));
    QVERIFY(QTest::qWaitFor([&] { return login->signInPanel(); }, 5000));

    service->answerPath("/oauth2/access_token",
                        R"({"access_token":"new","uid":"42","expires_in":3600})");
    login->signInPanel()->webView()->load(
        QUrl(QStringLiteral("https://quill-notes.example/weibo/success?code=fresh")));
    QVERIFY(QTest::qWaitFor(
        [&] {
          auto *front = window->drawer->frontViewController();
          return front != page && qobject_cast<SinaWeiboViewController *>(front);
        },
        10000));
    QCOMPARE(lastCall(*service, "/oauth2/access_token").body.contains("code=fresh"), true);
    auto *fresh = qobject_cast<SinaWeiboViewController *>(window->drawer->frontViewController());
    QVERIFY(QTest::qWaitFor([&] { return fresh->timeline()->timeLines().size() == 3; }, 10000));
    QCOMPARE(params(lastCall(*service, kTimeline)).value("access_token"), "new");
  }
};

QUILL_TEST(WeiboReaderTest)
#include "WeiboReaderTest.moc"
