/*
 * Drives the Twitter reader in the editor's excerpt drawer end to end. An EditorScreen feeds
 * input, a ManualAnimationDriver steps animations by hand, and a TwitterTestService answers as the
 * REST host. The Twitter source is registered once, with settings read through currentService and
 * with fakeLogIn standing in for sign-in. Each test therefore sets that pointer to its own service
 * before opening a screen. Most tests store a login, open the drawer on the timeline and wait for
 * its first 20 posts, then act on rows, pages or buttons and check the scene and the requests the
 * service saw.
 */
#include "EditorScreen.h"
#include "ManualAnimationDriver.h"
#include "QuillTest.h"
#include "TwitterTestService.h"

#include "common/ExcerptNotifications.h"
#include "common/FolderPaths.h"
#include "common/ImageLoadView.h"
#include "common/Localization.h"
#include "common/NotificationCenter.h"
#include "common/QNAlertView.h"
#include "common/QNButton.h"
#include "editor/EditorBar.h"
#include "editor/ExcerptRoute.h"
#include "editor/NotePageController.h"
#include "editor/NotePageView.h"
#include "editor/PhotoWidget.h"
#include "editor/TextWidget.h"
#include "excerpt/ExcerptSources.h"
#include "excerpt/QNDrawerViewController.h"
#include "excerpt/QNWebViewController.h"
#include "excerpt/SourceListViewController.h"
#include "sketch/UndoManager.h"
#include "social/AttributedLabel.h"
#include "social/ConversationBar.h"
#include "social/ExtractedPhoto.h"
#include "social/OAuthLoginController.h"
#include "social/TwitterDetailViewController.h"
#include "social/TwitterPreViewCell.h"
#include "social/TwitterSource.h"
#include "social/TwitterViewController.h"
#include "social/WeiboLoadingCell.h"
#include "social/WeiboPosts.h"

#include <QGraphicsSimpleTextItem>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The service the registered Twitter source talks to, and how its sign-in ends.
TwitterTestService *currentService = nullptr;
// Read by fakeLogIn; init sets it back to true because the sign-out test turns it off.
bool signInSucceeds = true;

// On success it stores the same at/ats token that signIn stores, on failure it leaves the engine
// alone, and either way it reports the outcome through done.
void fakeLogIn(QGraphicsScene *, QNTwitterEngine *engine, std::function<void(bool)> done) {
  if (signInSucceeds)
    engine->setAccessToken({QStringLiteral("at"), QStringLiteral("ats")});
  done(signInSucceeds);
}

template <typename Page> Page *frontPage(QNDrawerViewController *drawer) {
  // Null when there is no drawer or when its front page is of another type.
  return drawer ? qobject_cast<Page *>(drawer->frontViewController()) : nullptr;
}

// The shown row of a post at index, or null.
TwitterPreViewCell *rowOf(TimelineTableView *table, int index) {
  // value() gives null for an index past the shown rows, and qobject_cast passes that null on.
  return qobject_cast<TwitterPreViewCell *>(table->visibleCells().value(index));
}
} // namespace

// The Twitter reader in the editor's drawer, against a fake REST host: the timeline, its
// paging, a post's conversation, clipping text and a row's picture onto the page, signing out
// and in, and failed loads.
class TwitterReaderTest : public QObject {
  Q_OBJECT
  QTemporaryDir home;
  // Animations move only when advance is called, so each step that slides a page is followed by an
  // advance covering its length.
  ManualAnimationDriver animations;

  // The editor with the drawer open on the Twitter source.
  QNDrawerViewController *openTwitter(EditorScreen &screen) {
    // Tapping the excerpt item slides the drawer out, and the advance finishes that slide.
    screen.tap(screen.editor->item(EditorBar::kExcerptTag));
    animations.advance(1000);
    QNDrawerViewController *drawer = screen.editor->excerptRoute()->drawer();
    auto *list = static_cast<SourceListViewController *>(drawer->leftViewController());
    // Row 1 of the source list is clicked as the Twitter source. The wait that follows drops its
    // result, so callers learn through frontPage whether a page came up.
    screen.input.click(list->rowRect(1).center());
    (void)QTest::qWaitFor([&] { return drawer->frontViewController() != nullptr; }, 5000);
    animations.advance(1000);
    return drawer;
  }

  bool waitForRows(TwitterViewController *page, int posts) {
    // The load must have ended and the count must match, so a count reached while a load is still
    // running does not pass.
    const bool loaded = QTest::qWaitFor(
        [&] { return !page->loading() && page->timeline()->timeLines().size() == posts; }, 5000);
    // Half a second of animation lets the new rows settle before the test looks at them.
    animations.advance(500);
    return loaded;
  }

  // Signed in, the drawer open on the timeline showing its first 20 posts; null when it is not.
  TwitterViewController *openSignedIn(EditorScreen &screen) {
    QuillTest::expectLogLine("no keychain, credentials kept in a file");
    // The login is stored before the drawer opens, so the source shows the timeline rather than
    // the sign-in page.
    signIn();
    QuillTest::expectLogLine("no keychain, credentials kept in a file");
    auto *page = frontPage<TwitterViewController>(openTwitter(screen));
    return page && waitForRows(page, 20) ? page : nullptr;
  }

  void signIn() {
    // Stores the same at/ats token that fakeLogIn would.
    auto engine = currentService->engine(false);
    engine->setAccessToken({QStringLiteral("at"), QStringLiteral("ats")});
  }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(home.isValid());
    QNWebViewController::setStartPage(QUrl());
    // The settings lambda reads currentService each time it runs, so it follows whichever service
    // the running test has set.
    addExcerptSource(twitterSource([] { return currentService->settings(); }, fakeLogIn));
    // WebEngine says once per run, as its first view shows, how it draws (in software here).
    EditorScreen first(home.path());
    // Quill's init, which makes unexpected warnings fail, runs only after initTestCase, so the
    // one-time WebEngine message here fails nothing.
    first.tap(first.editor->item(EditorBar::kExcerptTag));
    animations.advance(1000);
    QTest::qWait(500);
  }
  void init() {
    QuillTest::failOnUnexpectedWarnings();
    // Clears a failing sign-in left over from signingOutShowsTheSignInPageWhichOpensTheTimeline.
    signInSucceeds = true;
  }

  void timelineShowsThePostsAndLoadsOlderOnesAtTheBottom() {
    TwitterTestService service;
    currentService = &service;
    EditorScreen screen(home.path());
    auto *page = openSignedIn(screen);
    QVERIFY(page);
    TimelineTableView *table = page->table();
    TwitterPreViewCell *first = rowOf(table, 0);
    QVERIFY(first);
    QCOMPARE(first->userNameLabel()->text(), QStringLiteral("Ann Lee"));
    QuillTest::keepSnapshot(screen.render(), QStringLiteral("twitter_timeline"));
    // Scrolling to the end shows the loading row and loads the next page.
    service.answerTimeline(service.timeline(QStringLiteral("page2")));
    // Wheels in small steps, at most 60, until the table asks for the second page, whose answer
    // was queued just before.
    for (int turn = 0; turn < 60 && service.timelineRequests().size() < 2; ++turn) {
      screen.input.wheel(table->sceneBoundingRect().center(), -3);
      QTest::qWait(5);
    }
    QCOMPARE(service.timelineRequests().size(), 2);
    // Paging goes backward from the oldest shown post. If post 20 had id 1000, max_id must be 999,
    // so that post is not fetched twice.
    QCOMPARE(service.query(1).value(QStringLiteral("max_id")),
             QString::number(WeiboPosts::idOf(page->timeline()->timeLines().at(19)) - 1));
    QVERIFY(waitForRows(page, 40));
    // The end: no loading row and no more loads.
    service.answerTimeline("[]");
    // The empty list queued just before tells the timeline it has reached the end.
    for (int turn = 0; turn < 120 && service.timelineRequests().size() < 3; ++turn) {
      screen.input.wheel(table->sceneBoundingRect().center(), -3);
      QTest::qWait(5);
    }
    QVERIFY(QTest::qWaitFor([&] { return page->timeline()->atEnd(); }, 5000));
    // Scrolling on past the end must start no further request, so the count stays at 3.
    for (int turn = 0; turn < 20; ++turn)
      screen.input.wheel(table->sceneBoundingRect().center(), -3);
    QTest::qWait(50);
    QCOMPARE(service.timelineRequests().size(), 3);
    // The rows scrolled away and the loading row, gone at the end, have left the scene to
    // wait for reuse: it holds the shown rows only.
    int rowsInScene = 0;
    // Counts post rows and loading rows still in the scene; rows held for reuse are off the scene,
    // so the count must equal the shown cells.
    for (QGraphicsItem *item : screen.scene.items()) {
      const QGraphicsObject *row = item->toGraphicsObject();
      rowsInScene += qobject_cast<const TwitterPreViewCell *>(row) ||
                     qobject_cast<const WeiboLoadingCell *>(row);
    }
    // More than three shown rows keeps the comparison from passing on a nearly empty table.
    QVERIFY(table->visibleCells().size() > 3);
    QCOMPARE(rowsInScene, table->visibleCells().size());
  }

  void pullingDownLoadsNewerPosts() {
    TwitterTestService service;
    currentService = &service;
    EditorScreen screen(home.path());
    auto *page = openSignedIn(screen);
    QVERIFY(page);
    // A drag of 160 downward, starting just under the table's top, pulls the table to refresh.
    service.answerTimeline(service.timeline(QStringLiteral("newer")));
    const QPointF top = page->table()->sceneBoundingRect().topLeft() + QPointF(200, 30);
    screen.input.drag(top, top + QPointF(0, 160), 8);
    // Twenty rows plus the newer answer's posts make 23, and the request asks for posts since the
    // newest one held.
    QVERIFY(waitForRows(page, 23));
    QVERIFY(service.query(1).contains(QStringLiteral("since_id")));
    QCOMPARE(rowOf(page->table(), 0)->weiboText().isEmpty(), false);
  }

  void aPostOpensItsConversation() {
    TwitterTestService service;
    currentService = &service;
    // The second post of the first page is the one clicked; its conversation is served under its
    // id_str.
    const QVariantMap second = QJsonDocument::fromJson(service.timeline(QStringLiteral("page1")))
                                   .array()
                                   .at(1)
                                   .toObject()
                                   .toVariantMap();
    const QString id = second.value(QStringLiteral("id_str")).toString();
    service.server.answerPath(TwitterTestService::conversationPath(id), service.conversation());
    EditorScreen screen(home.path());
    auto *page = openSignedIn(screen);
    QVERIFY(page);
    QNDrawerViewController *drawer = screen.editor->excerptRoute()->drawer();
    TwitterPreViewCell *row = rowOf(page->table(), 1);
    // Clicks inside the row, 10 pixels above its bottom edge, to open the post.
    screen.input.click(row->mapToScene(QPointF(40, row->size().height() - 10)));
    animations.advance(1000);
    auto *detail = frontPage<TwitterDetailViewController>(drawer);
    QVERIFY(detail);
    QCOMPARE(detail->content().value(QStringLiteral("id_str")).toString(), id);
    // The conversation is fetched after the page opens, so the test waits for both replies.
    QVERIFY(QTest::qWaitFor([&] { return detail->conversation()->replies().size() == 2; }, 5000));
    animations.advance(500);
    // The replies' bar and the post stand at the top; the replies lie above.
    const int contentRow = detail->contentRow();
    // Row 2, the bar, starts at the table's top at 0, with the two replies in rows 0 and 1 above
    // it and the post in row 3.
    QCOMPARE(contentRow, 3);
    QCOMPARE(detail->table()->rectForRow(2).top(), 0.0);
    auto *bar = qobject_cast<ConversationBar *>(detail->table()->visibleCells().value(2));
    QVERIFY(bar);
    // The bar's caption carries the reply count, 2.
    QVERIFY(bar->caption().contains(QLatin1Char('2')));
    QuillTest::keepSnapshot(screen.render(), QStringLiteral("twitter_detail"));
    // Close takes the page away.
    screen.tap(detail->closeButton());
    animations.advance(1000);
    // Closing returns to the same timeline page object, not a new one.
    QCOMPARE(frontPage<TwitterViewController>(drawer), page);
  }

  void extractButtonPutsThePostsTextOnThePage() {
    TwitterTestService service;
    currentService = &service;
    EditorScreen screen(home.path());
    auto *page = openSignedIn(screen);
    QVERIFY(page);
    TwitterPreViewCell *row = rowOf(page->table(), 0);
    const QString text = row->weiboText();
    // The spy records each landed signal; its first argument is the widget put on the page.
    QSignalSpy landed(screen.editor->excerptRoute(), &ExcerptRoute::landed);
    screen.tap(row->extractButton());
    // Two seconds of animation let the clipped text reach the page.
    animations.advance(2000);
    QCOMPARE(landed.size(), 1);
    auto *box = qobject_cast<TextWidget *>(landed[0][0].value<NoteBookWidget *>());
    QVERIFY(box);
    // The text box must hold exactly the row's post text, which was read before the tap.
    QCOMPARE(box->text(), text);
  }

  void aRowDraggedOntoThePageBecomesAPhoto() {
    TwitterTestService service;
    currentService = &service;
    EditorScreen screen(home.path());
    auto *page = openSignedIn(screen);
    QVERIFY(page);
    QNDrawerViewController *drawer = screen.editor->excerptRoute()->drawer();
    TwitterPreViewCell *row = rowOf(page->table(), 0);
    // The row's pixels and size are taken before the drag, to compare with the photo after the
    // drop.
    const QImage pixels = row->imageFromView();
    const QSizeF rowSize = row->size();
    QSignalSpy landed(screen.editor->excerptRoute(), &ExcerptRoute::landed);
    const QPointF start = row->mapToScene(QPointF(40, rowSize.height() - 10));
    const QPointF rowCenter = row->mapToScene(row->rect().center());
    screen.input.press(start);
    // Holding past kLongPressMs turns the press into a drag of the row's picture.
    QTest::qWait(TimeLinePreViewCell::kLongPressMs + 100);
    QVERIFY(row->extractedPhoto());
    const QPointF drop(200, 500);
    // Two moves, halfway and then to the drop point, make a drag path.
    screen.input.move((start + drop) / 2);
    screen.input.move(drop);
    animations.advance(600);
    QCOMPARE(drawer->opacity(), 0.0); // the page shows through while the picture is dragged
    screen.input.release(drop);
    animations.advance(500);
    QCOMPARE(landed.size(), 1);
    auto *photo = qobject_cast<PhotoWidget *>(landed[0][0].value<NoteBookWidget *>());
    QVERIFY(photo);
    QVERIFY(screen.page()->widgets().contains(photo));
    QCOMPARE(photo->size(), rowSize);
    QVERIFY(!drawer->showing());
    QCOMPARE(drawer->opacity(), 1.0);
    // Where it was let go, carrying the row's pixels.
    const QPointF dropped = drop - start + rowCenter;
    // The photo keeps the offset the press had from the row's centre. Pressing at (40, 90) on a
    // row centred at (200, 50) and dropping at (200, 500) puts the photo's centre at (360, 460).
    QVERIFY((photo->mapToScene(photo->boundingRect().center()) - dropped).manhattanLength() < 1);
    const QImage shown = screen.render().copy(photo->sceneBoundingRect().toAlignedRect());
    // The middle of the avatar, a picture of the fixture's blue.
    const QPoint probe(40, 41);
    // The row image is at twice the scale of the screen, so the same avatar point is read at
    // doubled coordinates there.
    QCOMPARE(pixels.pixelColor(probe * 2), QColor(70, 140, 200));
    QCOMPARE(shown.pixelColor(probe), QColor(70, 140, 200));
    // Undo takes the photo off the page again.
    screen.page()->undoManager()->undo();
    QVERIFY(!screen.page()->widgets().contains(photo));
  }

  void signingOutShowsTheSignInPageWhichOpensTheTimeline() {
    TwitterTestService service;
    currentService = &service;
    EditorScreen screen(home.path());
    auto *page = openSignedIn(screen);
    QVERIFY(page);
    QNDrawerViewController *drawer = screen.editor->excerptRoute()->drawer();
    // Held so that the engine can still be checked after its page has been replaced.
    std::shared_ptr<QNTwitterEngine> engine = page->twitterEngine();
    // The sign-in that follows the sign-out will fail and bring up the failure alert.
    signInSucceeds = false;
    screen.tap(page->signOutButton());
    animations.advance(1000);
    QVERIFY(!engine->isLogined());
    auto *login = frontPage<OAuthLoginController>(drawer);
    QVERIFY(login);
    // The sign-in page replaces the timeline rather than stacking on it, and the timeline later
    // replaces the sign-in page the same way.
    QCOMPARE(drawer->controllers().size(), 1);
    QVERIFY(screen.shown<QNAlertView>()); // the sign-in failed
    QCOMPARE(screen.shown<QNAlertView>()->title(), localizedString(QStringLiteral("Login Failed")));
    animations.advance(2000);
    QuillTest::keepSnapshot(screen.render(), QStringLiteral("twitter_sign_in"));
    // This time the sign-in button's attempt succeeds and opens the timeline.
    signInSucceeds = true;
    screen.tap(login->signInButton());
    animations.advance(1000);
    auto *again = frontPage<TwitterViewController>(drawer);
    QVERIFY(again);
    QCOMPARE(drawer->controllers().size(), 1);
    QVERIFY(waitForRows(again, 20));
  }

  void signedOutTheSourceOpensTheSignInPage() {
    TwitterTestService service;
    currentService = &service;
    EditorScreen screen(home.path());
    // signIn is not called here, so no login is stored and the source starts with fakeLogIn.
    QuillTest::expectLogLine("no keychain, credentials kept in a file");
    QNDrawerViewController *drawer = openTwitter(screen);
    // The sign-in ran as the page came up (here it succeeds at once) and the timeline follows.
    animations.advance(1000);
    auto *page = frontPage<TwitterViewController>(drawer);
    QVERIFY(page);
    QVERIFY(waitForRows(page, 20));
  }

  // An avatar that is not there leaves the avatar empty and the rest of the row as it is.
  void aMissingPictureLeavesTheRestOfTheRow() {
    TwitterTestService service;
    currentService = &service;
    // Ann's avatar answers 404, which the reader logs as a remote picture not fetched.
    service.server.answerPath("/avatar/ann.png", "not here", 404);
    EditorScreen screen(home.path());
    QuillTest::expectLogLine("remote picture not fetched");
    auto *page = openSignedIn(screen);
    QVERIFY(page);
    TwitterPreViewCell *row = rowOf(page->table(), 0);
    // The avatar view stops loading even though the fetch failed, and it is left with a null
    // image.
    QVERIFY(QTest::qWaitFor([&] { return !row->userHeaderView()->isLoading(); }, 5000));
    QVERIFY(row->userHeaderView()->image().isNull());
    QCOMPARE(row->userNameLabel()->text(), QStringLiteral("Ann Lee"));
    QVERIFY(!row->weiboContentLabel()->text().text.isEmpty());
  }

  void aFailedLoadKeepsTheRowsAndSaysSo_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("logLine");
    // A 500, and a 200 whose page is no list of posts, each fail the load with their own log line.
    QTest::newRow("500") << 500 << QByteArray("down") << QByteArray("timeline not loaded");
    QTest::newRow("html") << 200 << QByteArray("<html><b>hi</b></html>")
                          << QByteArray("timeline answer is no list of posts");
  }
  void aFailedLoadKeepsTheRowsAndSaysSo() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, logLine);
    TwitterTestService service;
    currentService = &service;
    EditorScreen screen(home.path());
    auto *page = openSignedIn(screen);
    QVERIFY(page);
    // Only the second timeline request, the pull-down refresh, gets this answer.
    service.answerTimeline(body, status);
    QuillTest::expectLogLine(logLine.constData());
    const QPointF top = page->table()->sceneBoundingRect().topLeft() + QPointF(200, 30);
    screen.input.drag(top, top + QPointF(0, 160), 8);
    QVERIFY(QTest::qWaitFor([&] { return service.timelineRequests().size() == 2; }, 5000));
    // Waits for the load to end before looking for the alert.
    QVERIFY(QTest::qWaitFor([&] { return !page->loading(); }, 5000));
    QNAlertView *notice = screen.shown<QNAlertView>();
    QVERIFY(notice);
    QCOMPARE(notice->tip(), localizedString(QStringLiteral("NetWork Fail")));
    // The failed refresh leaves the 20 earlier posts in place, with their rows still shown.
    QCOMPARE(page->timeline()->timeLines().size(), 20);
    QVERIFY(rowOf(page->table(), 0));
  }
};

QUILL_TEST(TwitterReaderTest)
#include "TwitterReaderTest.moc"
