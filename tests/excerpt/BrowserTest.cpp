/*
 * Drives the browser card end to end: each test builds a BrowserScreen, whose drawer opens the
 * browser on a page served by PageServer, waits for the load, then acts through the web view, the
 * bar's buttons and the URL field, and checks notifications, alerts, history and files.
 * BrowserScreen routes the shared alert center to its own scene and, when destroyed, dismisses
 * every alert and detaches the scene, so tests do not see each other's alerts. Posted records
 * notifications of one name.
 */
#include "ClipPages.h"
#include "DrawerWindow.h"
#include "PageServer.h"
#include "QuillTest.h"

#include "common/ExcerptNotifications.h"
#include "common/FolderPaths.h"
#include "common/Localization.h"
#include "common/NotificationCenter.h"
#include "common/QNActivityIndicator.h"
#include "common/QNAlertCenter.h"
#include "common/QNAlertView.h"
#include "common/QNButton.h"
#include "common/SceneWidgetOverlay.h"
#include "excerpt/BookmarkAddViewController.h"
#include "excerpt/ExcerptSources.h"
#include "excerpt/LineField.h"
#include "excerpt/ListPanel.h"
#include "excerpt/QNBookmark.h"
#include "excerpt/QNBookmarkManager.h"
#include "excerpt/QNDrawerViewController.h"
#include "excerpt/QNWebView.h"
#include "excerpt/QNWebViewController.h"
#include "excerpt/SourceListViewController.h"
#include "media/MediaFolder.h"
#include "shell/Reachability.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {
// One timeout, in milliseconds, for every wait on the engine: loads, script results, hold answers
// and notifications.
constexpr int kLoadMs = 60000;

// The app's sources, the browser opening on start.
QList<GrabSource> sourcesOpening(const QUrl &start) {
  // The start page has to be set before excerptSources() is called and the drawer builds its
  // cards, or the browser card would not open on start.
  QNWebViewController::setStartPage(start);
  return excerptSources();
}

// The drawer with the browser opened on a page.
struct BrowserScreen : DrawerWindow {
  explicit BrowserScreen(const QUrl &start) : DrawerWindow(sourcesOpening(start)) {
    // Alerts raised during the test are placed in this window's scene, and alertTexts() and the
    // tests read them back from the shared center.
    QNAlertCenter::sharedQNAlertCenter().setScene(&scene);
    // The static_cast relies on the browser being the front card right after construction.
    browser = static_cast<QNWebViewController *>(drawer->frontViewController());
  }
  ~BrowserScreen() {
    // Dismissed without animation (false), so the next screen starts with no alerts; the scene is
    // detached afterwards so the center holds no pointer to a scene being destroyed.
    for (QNAlertView *alert : QNAlertCenter::sharedQNAlertCenter().alerts())
      QNAlertCenter::sharedQNAlertCenter().dismissAlert(alert, false);
    QNAlertCenter::sharedQNAlertCenter().setScene(nullptr);
    delete drawer;
  }
  QNWebView *web() const { return browser->webView(); }
  bool waitForLoad() {
    QSignalSpy loaded(web(), &QNWebView::loadFinished);
    // The spy exists only from this call on, so it waits for the next loadFinished. True only if
    // one arrives in time and its first argument, the load's success, is true.
    return loaded.wait(kLoadMs) && loaded.last().first().toBool();
  }
  QVariant evaluate(const QString &script) {
    QVariant result;
    bool done = false;
    // The engine answers asynchronously; the lambda stores the value and the event loop is spun
    // until it has.
    web()->evaluate(script, [&](const QVariant &value) {
      result = value;
      done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, kLoadMs))
      return QVariant();
    return result;
  }
  // A hold at a point of the page (CSS pixels, the same as points at this scale), as the web
  // view's context menu reports it.
  bool holdAt(const QPointF &pagePoint) {
    QSignalSpy answered(web(), &QNWebView::holdAnswered);
    web()->holdAt(pagePoint);
    // False either on timeout or when the view answers false;
    // nothingSelectedAndNothingUnderTheFingerOpensNoMenu relies on the false answer.
    return answered.wait(kLoadMs) && answered.last().first().toBool();
  }
  void choose(const QString &title) {
    const QRectF row = web()->actionSheet()->rowRect(title);
    // The failure message carries the title that had no row.
    QVERIFY2(!row.isEmpty(), qPrintable(title));
    input.tap(row.center());
  }
  QPointF pageToScene(const QPointF &point) const { return web()->mapToScene(point); }
  // The spinner standing in for reload while a page loads.
  QNActivityIndicator *spinner() const {
    // Only direct children of the browser are searched; the first activity indicator found is
    // returned, or null when there is none.
    for (QGraphicsItem *child : browser->childItems()) {
      if (auto *found = qobject_cast<QNActivityIndicator *>(child->toGraphicsObject()))
        return found;
    }
    return nullptr;
  }
  QStringList alertTexts() const {
    QStringList texts;
    for (const QNAlertView *alert : QNAlertCenter::sharedQNAlertCenter().alerts())
      texts << alert->title() + " / " + alert->tip();
    return texts;
  }

  QNWebViewController *browser = nullptr;
};

// Each history entry is a map; entries without "url" give an empty string.
QStringList urlsOf(const QVariantList &entries) {
  QStringList urls;
  for (const QVariant &entry : entries)
    urls << entry.toMap().value("url").toString();
  return urls;
}

// Collects every notification of one name from any sender (nullptr) for as long as it lives.
struct Posted {
  explicit Posted(const QString &name)
      : observation(name, nullptr, [this](const Notification &note) { notes.append(note); }) {}
  QList<Notification> notes;
  // Declared after notes, so notes exists before the callback can append to it and outlives the
  // observation on destruction.
  NotificationObservation observation;
};
} // namespace

class BrowserTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() {
    QVERIFY(home.isValid());
    // Home is a fresh temporary folder, so the browser's profile, history and bookmarks start
    // empty and are removed after the run.
    setHomeFolder(home.path());
    setResourceFolder(QUILL_RESOURCE_DIR);
    serveClipPages(server);
    // WebEngine says once per run how it draws (in software here); that is not a test's warning.
    BrowserScreen first(server.address("/second.html"));
    // initTestCase runs before any init(), so warnings from this first load come before
    // failOnUnexpectedWarnings is armed.
    QVERIFY(first.waitForLoad());
  }
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void thePageLoadsAndEntersTheHistory() {
    BrowserScreen screen(server.address("/page.html"));
    QVERIFY(screen.waitForLoad());
    QCOMPARE(screen.web()->title(), QString("Clip page"));
    QCOMPARE(screen.browser->urlTextField()->text(), server.address("/page.html").toString());
    // The first history entry is the page just loaded.
    QCOMPARE(screen.browser->bookmarks().histories().first().toMap().value("title").toString(),
             QString("Clip page"));
    QTRY_VERIFY(screen.web()->overlay()->isLive());
    const QRect placed = screen.web()->webWidget()->geometry();
    // The widget that draws the page must lie exactly over the web view item in the scene.
    QCOMPARE(QRectF(placed), screen.web()->sceneBoundingRect());
  }

  void selectedTextIsClippedAtTheSelection() {
    BrowserScreen screen(server.address("/page.html"));
    QVERIFY(screen.waitForLoad());
    // The trailing 1 gives the script a value, so evaluate() returns once the selection is made.
    screen.evaluate("var r = document.createRange(); "
                    "r.selectNodeContents(document.getElementById('text')); "
                    "getSelection().removeAllRanges(); getSelection().addRange(r); 1");
    // (40, 20) lies inside the paragraph, which starts at (20, 10).
    QVERIFY(screen.holdAt(QPointF(40, 20)));
    Posted text(kWebviewExtractTextNotification);
    screen.choose("EXTRACT");
    QTRY_COMPARE_WITH_TIMEOUT(text.notes.size(), 1, kLoadMs);
    QCOMPARE(text.notes.first().object, screen.web());
    QCOMPARE(text.notes.first().userInfo.value(kExcerptTextKey).toString(),
             QString("Quill clips this paragraph."));
    const QPointF position = text.notes.first().userInfo.value(kExcerptPositionKey).toPointF();
    // The reported position must fall in a 300 by 30 box from the paragraph's top left, mapped to
    // the scene.
    const QRectF paragraph(screen.pageToScene(QPointF(20, 10)), QSizeF(300, 30));
    QVERIFY2(paragraph.contains(position), qPrintable(QString::number(position.x())));
  }

  void nothingSelectedAndNothingUnderTheFingerOpensNoMenu() {
    BrowserScreen screen(server.address("/page.html"));
    QVERIFY(screen.waitForLoad());
    // (600, 700) is below and right of every element on the page, and nothing is selected, so the
    // view answers false.
    QVERIFY(!screen.holdAt(QPointF(600, 700)));
    QVERIFY(!screen.web()->actionSheet());
  }

  void aHeldPictureIsFetchedWithThePageAsReferrer() {
    BrowserScreen screen(server.address("/page.html"));
    QVERIFY(screen.waitForLoad());
    // (100, 150) lies in the picture drawn at (20, 100) as 200 by 150.
    QVERIFY(screen.holdAt(QPointF(100, 150)));
    // The live page is set aside while the action sheet is up and returns once the picture is
    // clipped.
    QVERIFY(!screen.web()->overlay()->isLive());
    Posted image(kWebviewExtractImageNotification);
    screen.choose("EXTRACT IMG");
    QTRY_COMPARE_WITH_TIMEOUT(image.notes.size(), 1, kLoadMs);
    const QVariantMap info = image.notes.first().userInfo;
    // The clipped image has the file's 40 by 30 size, not the 200 by 150 it is shown at; the frame
    // below is the shown size.
    QCOMPARE(info.value(kExcerptImageKey).value<QImage>().size(), picture.size());
    QCOMPARE(info.value(kExcerptImageKey).value<QImage>().pixelColor(5, 5), QColor(Qt::red));
    QCOMPARE(info.value(kExcerptFrameInWindowKey).toRectF(),
             QRectF(screen.pageToScene(QPointF(20, 100)), QSizeF(200, 150)));
    // The server records the Referer header of the picture's request, which must be the page's
    // address.
    QCOMPARE(server.refererOf("/pic.png"), server.address("/page.html").toEncoded());
    QTRY_VERIFY(screen.web()->overlay()->isLive());
  }

  void aHeldPictureIsSavedInThePicturesFolder() {
    BrowserScreen screen(server.address("/page.html"));
    QVERIFY(screen.waitForLoad());
    const MediaFolder pictures(MediaFolder::Kind::Pictures);
    const QStringList before = pictures.files();
    QVERIFY(screen.holdAt(QPointF(100, 150)));
    Posted image(kWebviewExtractImageNotification);
    screen.choose("SAVE IMG");
    QTRY_VERIFY_WITH_TIMEOUT(!QNAlertCenter::sharedQNAlertCenter().alerts().isEmpty(), kLoadMs);
    QCOMPARE(QNAlertCenter::sharedQNAlertCenter().alerts().first()->tip(),
             localizedString("SAVED"));
    QVERIFY(image.notes.isEmpty());
    // Removing every file that was there before leaves just the files the save added.
    QStringList added = pictures.files();
    for (const QString &file : before)
      added.removeAll(file);
    QCOMPARE(added.size(), 1);
    const QImage saved(added.first());
    QCOMPARE(saved.size(), picture.size());
    QCOMPARE(saved.pixelColor(5, 5), QColor(Qt::red));
    // The saved file is removed so the folder is left as it was found.
    QFile::remove(added.first());
  }

  void pictureThatCannotBeHadGivesANotice_data() {
    QTest::addColumn<QPointF>("point");
    // (350, 150) lies in "/bad.png" at (300, 100), which is served as text; (470, 150) lies in
    // "/huge.png" at (420, 100), whose header claims 20000 by 20000 pixels.
    QTest::newRow("not a picture") << QPointF(350, 150);
    QTest::newRow("enormous") << QPointF(470, 150);
  }
  void pictureThatCannotBeHadGivesANotice() {
    QFETCH(QPointF, point);
    BrowserScreen screen(server.address("/page.html"));
    QVERIFY(screen.waitForLoad());
    QVERIFY(screen.holdAt(point));
    Posted image(kWebviewExtractImageNotification);
    // Announced before the choice, since the failed fetch logs its line while the choice is
    // handled.
    QuillTest::expectLogLine("web picture: fetch");
    screen.choose("EXTRACT IMG");
    QTRY_VERIFY_WITH_TIMEOUT(!QNAlertCenter::sharedQNAlertCenter().alerts().isEmpty(), kLoadMs);
    QCOMPARE(QNAlertCenter::sharedQNAlertCenter().alerts().first()->tip(),
             QString("Get Image Fail"));
    QVERIFY(image.notes.isEmpty());
  }

  void aHeldVideoIsClippedByItsAddress() {
    BrowserScreen screen(server.address("/page.html"));
    QVERIFY(screen.waitForLoad());
    QVERIFY(screen.holdAt(QPointF(100, 350)));
    Posted video(kWebviewExtractVideoNotification);
    screen.choose("EXTRACT VIDEO");
    // Compared without waiting: the video notification has to be posted while the choice is
    // handled.
    QCOMPARE(video.notes.size(), 1);
    const QVariantMap info = video.notes.first().userInfo;
    // The video key is spelled "kVieoURL" as the browser posts it.
    QCOMPARE(info.value("kVieoURL").toString(), server.address("/movie.mp4").toString());
    QCOMPARE(info.value("kWebPageURL").toString(), server.address("/page.html").toString());
    QCOMPARE(info.value("kWebPageTitle").toString(), QString("Clip page"));
    QCOMPARE(info.value(kExcerptPositionKey).toPointF(), screen.pageToScene(QPointF(100, 350)));
  }

  void typedAddressesLoadAndScriptsAreRefused() {
    BrowserScreen screen(server.address("/page.html"));
    QVERIFY(screen.waitForLoad());
    screen.browser->urlTextField()->setText(
        server.address("/second.html").toString().mid(int(strlen("http://"))));
    screen.browser->go();
    QVERIFY(screen.waitForLoad());
    QCOMPARE(screen.web()->url(), server.address("/second.html"));
    QVERIFY(screen.browser->button("back")->isEnabled());

    screen.browser->urlTextField()->setText("javascript:document.title='owned'");
    screen.browser->go();
    // A javascript: address only raises an alert; the title check shows no script ran.
    QCOMPARE(QNAlertCenter::sharedQNAlertCenter().alerts().size(), 1);
    QCOMPARE(screen.evaluate("document.title").toString(), QString("Second"));
  }

  // Back, forward and reload as the bar's buttons are tapped.
  void theBarWalksThroughThePagesVisited() {
    BrowserScreen screen(server.address("/page.html"));
    QVERIFY(screen.waitForLoad());
    QVERIFY(!screen.browser->button("back")->isEnabled());
    QVERIFY(!screen.browser->button("forward")->isEnabled());
    const auto tap = [&](const char *name) {
      screen.input.tap(screen.browser->button(name)->sceneBoundingRect().center());
      // The helper returns whether the load started by the tap finished well.
      return screen.waitForLoad();
    };
    screen.browser->urlTextField()->setText(server.address("/second.html").toString());
    screen.browser->go();
    QVERIFY(screen.waitForLoad());
    QVERIFY(tap("back"));
    QCOMPARE(screen.web()->title(), QString("Clip page"));
    QCOMPARE(screen.browser->urlTextField()->text(), server.address("/page.html").toString());
    QVERIFY(screen.browser->button("forward")->isEnabled());
    QVERIFY(!screen.browser->button("back")->isEnabled());
    QVERIFY(tap("forward"));
    QCOMPARE(screen.web()->title(), QString("Second"));
    QVERIFY(!screen.browser->button("forward")->isEnabled());
    // Reload from the second page must stay on it.
    QVERIFY(tap("reload"));
    QCOMPARE(screen.web()->url(), server.address("/second.html"));
  }

  void otherSchemesTypedAreRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("local file") << "file:///etc/hostname";
    // Capitals check that the scheme is refused regardless of case.
    QTest::newRow("script in capitals") << "JavaScript:document.title='owned'";
    QTest::newRow("data") << "data:text/html,<title>owned</title>";
  }
  void otherSchemesTypedAreRefused() {
    QFETCH(QString, typed);
    BrowserScreen screen(server.address("/second.html"));
    QVERIFY(screen.waitForLoad());
    QSignalSpy started(screen.web(), &QNWebView::loadStarted);
    screen.browser->urlTextField()->setText(typed);
    screen.browser->go();
    QCOMPARE(QNAlertCenter::sharedQNAlertCenter().alerts().size(), 1);
    QCOMPARE(QNAlertCenter::sharedQNAlertCenter().alerts().first()->tip(),
             QString("ADDRESS REFUSED"));
    QCOMPARE(screen.evaluate("document.title").toString(), QString("Second"));
    // No load may even start for a refused address.
    QVERIFY(started.isEmpty());
    QCOMPARE(screen.web()->url(), server.address("/second.html"));
  }

  // Nothing listens where the address points: the load ends as failed, the page is kept out of
  // the history, and the browser goes on to the next address. The failure is told only when the
  // network is down; otherwise the engine's error page says why.
  void anAddressThatDoesNotLoadStaysOutOfTheHistory_data() {
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QStringList>("alerts");
    QTest::newRow("online") << true << QStringList();
    QTest::newRow("offline") << false
                             << QStringList(localizedString("TIP") + " / " +
                                            localizedString("NetWork Fail"));
  }
  void anAddressThatDoesNotLoadStaysOutOfTheHistory() {
    QFETCH(bool, reachable);
    QFETCH(QStringList, alerts);
    BrowserScreen screen(server.address("/second.html"));
    QVERIFY(screen.waitForLoad());
    Reachability::setProbe([reachable] { return reachable; });
    // The guard puts the default probe back on every exit, including a QVERIFY that returns early.
    const auto restore = qScopeGuard([] { Reachability::setProbe({}); });
    QUrl dead;
    {
      QTcpServer closed;
      // Listening on any free port and then destroying the server at the end of the block leaves a
      // local port that refuses connections.
      QVERIFY(closed.listen(QHostAddress::LocalHost));
      dead = QUrl(QStringLiteral("http://127.0.0.1:%1/gone.html").arg(closed.serverPort()));
    }
    screen.browser->urlTextField()->setText(dead.toString());
    screen.browser->go();
    QVERIFY(!screen.waitForLoad());
    QCOMPARE(screen.alertTexts(), alerts);
    // The field keeps the dead address rather than going back to the last good page.
    QCOMPARE(screen.browser->urlTextField()->text(), dead.toString());
    const QStringList history = urlsOf(screen.browser->bookmarks().histories());
    QCOMPARE(history.first(), server.address("/second.html").toString());
    QVERIFY(!history.contains(dead.toString()));
    // After a failed load the button is enabled again, unlike while a page loads.
    QVERIFY(screen.browser->button("addBookmark")->isEnabled());

    screen.browser->urlTextField()->setText(server.address("/page.html").toString());
    screen.browser->go();
    QVERIFY(screen.waitForLoad());
    QCOMPARE(screen.web()->title(), QString("Clip page"));
  }

  // While a page loads it cannot be bookmarked yet; once loaded it can.
  void addBookmarkWaitsForThePage() {
    BrowserScreen screen(server.address("/never.html"));
    // "/never.html" is never answered, so the page stays loading.
    QTRY_VERIFY_WITH_TIMEOUT(screen.web()->isLoading(), kLoadMs);
    QVERIFY(!screen.browser->button("addBookmark")->isEnabled());
    // Tapping the disabled button must not open the bookmark form.
    screen.input.tap(screen.browser->button("addBookmark")->sceneBoundingRect().center());
    QVERIFY(!screen.browser->popover());
    // The spinner turns where reload was.
    QNButton *reload = screen.browser->button("reload");
    QNActivityIndicator *spinner = screen.spinner();
    QVERIFY(spinner);
    QVERIFY(!reload->isVisible());
    QVERIFY(spinner->isVisible() && spinner->isAnimating());
    // The spinner has to lie within the reload button's place on the bar.
    QVERIFY(reload->sceneBoundingRect().contains(spinner->sceneBoundingRect()));
    screen.browser->urlTextField()->setText(server.address("/second.html").toString());
    screen.browser->go();
    QVERIFY(screen.waitForLoad());
    QVERIFY(screen.browser->button("addBookmark")->isEnabled());
    QVERIFY(reload->isVisible());
    QVERIFY(!spinner->isVisible() && !spinner->isAnimating());
  }

  // A hold on a picture inside a link offers the link's items, then the picture's, then the
  // easter egg; the egg answers with its alert.
  void aLinkedPictureOffersLinkAndPictureItems() {
    BrowserScreen screen(server.address("/page.html"));
    QVERIFY(screen.waitForLoad());
    // (350, 340) lies in the linked picture, drawn at (300, 300) as 100 by 80 inside the link to
    // "/second.html".
    QVERIFY(screen.holdAt(QPointF(350, 340)));
    QCOMPARE(screen.web()->actionSheet()->titles(),
             QStringList({localizedString("Open Link"), localizedString("Copy Link"),
                          localizedString("EXTRACT IMG"), localizedString("SAVE IMG"), "EasterEgg",
                          localizedString("CANCEL")}));
    screen.choose("EasterEgg");
    QTRY_COMPARE(screen.alertTexts(), QStringList("恭喜 / 再来一瓶"));
  }

  // The browser keeps its cookies and cache in a profile of its own under the home folder.
  void theProfileLivesInTheHomeFolder() {
    BrowserScreen screen(server.address("/second.html"));
    QVERIFY(screen.waitForLoad());
    auto *view = qobject_cast<QWebEngineView *>(screen.web()->webWidget());
    QVERIFY(view);
    const QWebEngineProfile *profile = view->page()->profile();
    // A profile kept on disk, not an off-the-record one.
    QVERIFY(!profile->isOffTheRecord());
    QCOMPARE(profile->persistentStoragePath(), home.filePath("Library/WebEngine"));
    QCOMPARE(profile->cachePath(), home.filePath("Library/Caches/WebEngine"));
    QCOMPARE(profile->persistentCookiesPolicy(), QWebEngineProfile::AllowPersistentCookies);
    // Waited on, since the storage folder is created some time after the profile is set up.
    QTRY_VERIFY_WITH_TIMEOUT(QDir(home.filePath("Library/WebEngine")).exists(), kLoadMs);
  }

  // Zoom gives the card the whole drawer and takes it back to its width at the right edge; the
  // live page follows the card.
  void zoomWidensTheCardAndBack() {
    BrowserScreen screen(server.address("/second.html"));
    QVERIFY(screen.waitForLoad());
    const auto zoomTap = [&] {
      screen.input.tap(screen.browser->button("zoom")->sceneBoundingRect().center());
      // Advancing the animations by a second completes the card's move.
      screen.animations.advance(1000);
    };
    zoomTap();
    // Zoomed, the card fills the drawer, 768 by 1024.
    QCOMPARE(screen.drawer->cardRect(screen.browser), QRectF(0, 0, 768, 1024));
    QTRY_VERIFY(screen.web()->overlay()->isLive());
    QCOMPARE(QRectF(screen.web()->webWidget()->geometry()), screen.web()->sceneBoundingRect());
    QCOMPARE(screen.web()->sceneBoundingRect().width(), 768.0);
    zoomTap();
    // Back from zoom the card is kWidth wide with its right edge at 768.
    QCOMPARE(screen.drawer->cardRect(screen.browser),
             QRectF(768 - QNWebViewController::kWidth, 0, QNWebViewController::kWidth, 1024));
    QTRY_VERIFY(screen.web()->overlay()->isLive());
    QCOMPARE(QRectF(screen.web()->webWidget()->geometry()), screen.web()->sceneBoundingRect());
  }

  void bookmarksAreAddedListedAndDeleted() {
    BrowserScreen screen(server.address("/page.html"));
    QVERIFY(screen.waitForLoad());
    screen.input.tap(screen.browser->button("addBookmark")->sceneBoundingRect().center());
    auto *form = qobject_cast<BookmarkAddViewController *>(screen.browser->popover());
    QVERIFY(form);
    QCOMPARE(form->titleField()->text(), QString("Clip page"));
    QCOMPARE(form->urlField()->text(), server.address("/page.html").toString());
    QVERIFY(!screen.web()->overlay()->isLive());

    // A URL of only spaces counts as empty: an alert is raised and the form stays open.
    form->urlField()->setText("  ");
    screen.input.tap(form->doneRect().center());
    QCOMPARE(QNAlertCenter::sharedQNAlertCenter().alerts().first()->tip(),
             QString("URL CAN'T BE EMPTY"));
    QCOMPARE(screen.browser->popover(), form);
    // Two seconds of animation let the alert go away before the next tap.
    screen.animations.advance(2000);
    QTRY_VERIFY(QNAlertCenter::sharedQNAlertCenter().alerts().isEmpty());
    form->urlField()->setText("http://kept.test/");
    form->titleField()->setText("");
    screen.input.tap(form->doneRect().center());
    QVERIFY(!screen.browser->popover());
    // An empty title falls back to the URL.
    QCOMPARE(screen.browser->bookmarks().bookmarkAtIndex(0)->title(), QString("http://kept.test/"));

    screen.input.tap(screen.browser->button("bookMark")->sceneBoundingRect().center());
    auto *list = qobject_cast<ListPanel *>(screen.browser->popover());
    QVERIFY(list);
    QCOMPARE(list->rowCount(), 1);
    screen.input.tap(list->deleteRect(0).center());
    QCOMPARE(list->rowCount(), 0);
    // A fresh manager reading the default path sees the deletion, so it was written through.
    QCOMPARE(QNBookmarkManager(QNBookmarkManager::defaultPath()).bookmarkCount(), 0);
  }

  void typingCompletesFromTheHistory() {
    BrowserScreen screen(server.address("/page.html"));
    QVERIFY(screen.waitForLoad());
    LineField *field = screen.browser->urlTextField();
    field->setFocus();
    // "nowhere" matches no history entry, so no list is shown.
    field->setText("nowhere");
    QVERIFY(!screen.browser->popover());
    // "page.html" matches the one page visited, giving a single row.
    field->setText("page.html");
    auto *list = qobject_cast<ListPanel *>(screen.browser->popover());
    QVERIFY(list);
    QCOMPARE(list->rowCount(), 1);
    screen.input.tap(list->rowRect(0).center());
    QVERIFY(!screen.browser->popover());
    QVERIFY(screen.waitForLoad());
    QCOMPARE(screen.web()->url(), server.address("/page.html"));
  }

  void aPageThatNeverFinishesLeavesTheBrowserWorking() {
    BrowserScreen screen(server.address("/never.html"));
    QSignalSpy loaded(screen.web(), &QNWebView::loadFinished);
    // Lets the hanging request start before the browser is sent elsewhere.
    QTest::qWait(300);
    screen.browser->urlTextField()->setText(server.address("/second.html").toString());
    screen.browser->go();
    QVERIFY(screen.waitForLoad());
    QCOMPARE(screen.web()->title(), QString("Second"));
  }

private:
  // Created once for the whole run; initTestCase makes it the home folder.
  QTemporaryDir home;
  PageServer server;
  // What "/pic.png" serves, compared against clipped and saved pictures.
  const QImage picture = clipPicture();
};

QUILL_TEST(BrowserTest)
#include "BrowserTest.moc"
