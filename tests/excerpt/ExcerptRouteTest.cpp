/*
 * Tests the editor's clip route. A clip notification puts one widget in flight, starting where the
 * clip was shown. The notification carries text, a picture or a video, and is either posted
 * directly or raised by the drawer's browser on a locally served page. Once the animation clock is
 * advanced, the widget lands centred on the page as the active widget, and undo and redo take it
 * off and put it back. Other tests check that the drawer opens from the excerpt button and from a
 * tapped web address in a read-only text box, and that clips without usable content make nothing.
 * Each test builds its own EditorScreen on the shared temporary home.
 */
#include "ClipPages.h"
#include "EditorScreen.h"
#include "ManualAnimationDriver.h"
#include "PageServer.h"
#include "QuillTest.h"
#include "VideoClip.h"

#include "common/ExcerptNotifications.h"
#include "common/NotificationCenter.h"
#include "common/QNButton.h"
#include "common/SceneWidgetOverlay.h"
#include "editor/EditorBar.h"
#include "editor/ExcerptRoute.h"
#include "editor/NotePageController.h"
#include "editor/NotePageView.h"
#include "editor/PhotoTool.h"
#include "editor/PhotoWidget.h"
#include "editor/TextWidget.h"
#include "editor/VideoWidget.h"
#include "excerpt/ActionSheet.h"
#include "excerpt/LineField.h"
#include "excerpt/QNDrawerViewController.h"
#include "excerpt/QNWebView.h"
#include "excerpt/QNWebViewController.h"
#include "sketch/UndoManager.h"
#include "store/VideoWidgetData.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QGraphicsTextItem>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {
// Upper bound in milliseconds for every wait on the web engine: page loads, script results, hold
// answers and the first painted snapshot.
constexpr int kLoadMs = 60000;

// Keeps the page's widgets in the page's own order; qobject_cast drops those of other kinds, so an
// empty result means none of kind T is on the page.
template <typename T> QList<T *> onPage(NotePageView *page) {
  QList<T *> found;
  for (NoteBookWidget *widget : page->widgets()) {
    if (auto *kind = qobject_cast<T *>(widget))
      found.append(kind);
  }
  return found;
}

// Landed clips are compared against this point: the page's bounding-rectangle centre mapped to
// scene coordinates.
QPointF pageCenterInScene(NotePageView *page) {
  return page->mapToScene(page->boundingRect().center());
}

// In-flight widgets are compared through this with the position or frame the clip was shown at, so
// a widget counts as starting there when its centre matches.
QPointF sceneCenter(const NoteBookWidget *widget) {
  return widget->mapToScene(widget->boundingRect().center());
}

// The middle of the character at index of a one-line box, in scene coordinates.
QPointF characterInScene(const TextWidget *box, int index) {
  // Only the first block is laid out and read, so the box must hold the clicked character in its
  // first paragraph.
  const QTextBlock block = box->textView()->document()->firstBlock();
  const QTextLine line = block.layout()->lineForTextPosition(index);
  // Halfway between the cursor before and after the character, so a click hits the glyph rather
  // than its edge; cursors at 40 and 48 give 44.
  const qreal x = (line.cursorToX(index) + line.cursorToX(index + 1)) / 2;
  const QPointF inBlock(x, line.y() + line.height() / 2);
  // The block's place in the document and the layout's own offset are both added, which turns the
  // in-line point into the text item's coordinates before mapping to the scene.
  const QPointF blockOrigin =
      box->textView()->document()->documentLayout()->blockBoundingRect(block).topLeft();
  return box->textView()->mapToScene(blockOrigin + block.layout()->position() + inBlock);
}
} // namespace

// Each private slot is a Qt Test case; a slot ending in _data feeds its rows to the slot of the
// same name, read there with QFETCH.
class ExcerptRouteTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Runs once, before init is called for the first test, so the web engine's first view has
  // already shown before init starts failing tests on unexpected warnings.
  void initTestCase() {
    serveClipPages(server);
    // A clipped video's widget opens its address as it lands: a real movie stands there.
    const QString movie = QDir(home.path()).filePath("movie.mp4");
    // The movie is read whole into memory and served at /movie.mp4, the address the browser video
    // test expects as the landed video's path.
    QVERIFY(VideoClip::make(movie, 10));
    QFile movieFile(movie);
    QVERIFY(movieFile.open(QIODevice::ReadOnly));
    server.serve("/movie.mp4", "video/mp4", movieFile.readAll());
    // No page is loaded unless a test serves one: most are about the editor's side.
    QNWebViewController::setStartPage(QUrl());
    // WebEngine says once per run, as its first view shows, how it draws (in software here).
    EditorScreen first(home.path());
    first.tap(first.editor->item(EditorBar::kExcerptTag));
    // The drawer opens under the manual animation clock; the real wait of half a second lets the
    // web view's first showing complete before this screen is destroyed.
    animations.advance(1000);
    QTest::qWait(500);
  }
  // Runs before every test: unexpected warnings become failures, and the shared home folder must
  // have been created.
  void init() {
    QuillTest::failOnUnexpectedWarnings();
    QVERIFY(home.isValid());
  }

  // After a second of animation, the drawer is shown with the browser as its front card, 620
  // points wide, and the left controller rests at x 0.
  void theExcerptButtonOpensTheDrawerWithTheBrowser() {
    EditorScreen screen(home.path());
    screen.tap(screen.editor->item(EditorBar::kExcerptTag));
    animations.advance(1000);
    QNDrawerViewController *drawer = screen.editor->excerptRoute()->drawer();
    QVERIFY(drawer && drawer->showing() && drawer->isVisible());
    QVERIFY(qobject_cast<QNWebViewController *>(drawer->frontViewController()));
    QCOMPARE(drawer->cardRect(drawer->frontViewController()).width(), 620.0);
    QCOMPARE(drawer->leftViewController()->x(), 0.0);
    QuillTest::keepSnapshot(screen.render(), "excerpt-drawer-open");
  }

  // A text clip of several lines flies from its position onto the middle of the page as one
  // 500-point-wide box that fits its text; undo takes it off, redo brings it back.
  void aTextClipLandsOnThePageUndoably() {
    EditorScreen screen(home.path());
    screen.tap(screen.editor->item(EditorBar::kExcerptTag));
    animations.advance(1000);
    // Posted with no sender; the route reacts at once, since the flight is checked on the next
    // line without any wait or clock advance.
    NotificationCenter::defaultCenter().postNotification(
        kWebviewExtractTextNotification, nullptr,
        {{kExcerptTextKey, "First line of the clip\nand the second"},
         {kExcerptPositionKey, QPointF(400, 300)}});
    ExcerptRoute *route = screen.editor->excerptRoute();
    QCOMPARE(route->inFlight().size(), 1);
    QCOMPARE(sceneCenter(route->inFlight().first()), QPointF(400, 300));
    QVERIFY(onPage<TextWidget>(screen.page()).isEmpty());
    // At 400 ms the widget has left its start, so it is still flying; by 900 ms in total it has
    // landed and the drawer has closed.
    animations.advance(400);
    QVERIFY(sceneCenter(route->inFlight().first()) != QPointF(400, 300));
    animations.advance(500);
    QVERIFY(route->inFlight().isEmpty());
    QVERIFY(!route->drawer()->showing());

    const QList<TextWidget *> boxes = onPage<TextWidget>(screen.page());
    QCOMPARE(boxes.size(), 1);
    TextWidget *box = boxes.first();
    QCOMPARE(box->text(), QString("First line of the clip\nand the second"));
    QCOMPARE(box->size().width(), ExcerptRoute::kTextWidth);
    // The box's height equals its fitted height, so the two lines of text show without spare space
    // or clipping.
    QCOMPARE(box->size().height(), box->fittedHeight());
    QCOMPARE(sceneCenter(box), pageCenterInScene(screen.page()));
    QCOMPARE(screen.page()->activeWidget(), box);

    // undo and redo both return true; the page holds no text box after undo and exactly one after
    // redo.
    QVERIFY(screen.page()->undoManager()->undo());
    QVERIFY(onPage<TextWidget>(screen.page()).isEmpty());
    QVERIFY(screen.page()->undoManager()->redo());
    QCOMPARE(onPage<TextWidget>(screen.page()).size(), 1);
  }

  // The drawer is never opened here, so the route takes a picture clip on its own. It starts with
  // the clip's frame size at the frame's centre: 120 by 80 at 200,400 gives centre 260,440.
  void aPictureClipBecomesTheActivePhoto() {
    EditorScreen screen(home.path());
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QRectF shown(200, 400, 120, 80);
    NotificationCenter::defaultCenter().postNotification(
        kWebviewExtractImageNotification, nullptr,
        {{kExcerptImageKey, QVariant::fromValue(picture)}, {kExcerptFrameInWindowKey, shown}});
    ExcerptRoute *route = screen.editor->excerptRoute();
    QCOMPARE(route->inFlight().size(), 1);
    QCOMPARE(route->inFlight().first()->sceneBoundingRect().size(), shown.size());
    QCOMPARE(sceneCenter(route->inFlight().first()), shown.center());
    animations.advance(900);

    const QList<PhotoWidget *> photos = onPage<PhotoWidget>(screen.page());
    QCOMPARE(photos.size(), 1);
    QCOMPARE(sceneCenter(photos.first()), pageCenterInScene(screen.page()));
    QCOMPARE(screen.page()->activeWidget(), photos.first());
    // Landing a photo also makes the shared photo tool the editor's current tool.
    QCOMPARE(screen.editor->currentTool(), PhotoTool::sharedPhotoTool());
    // The photo shows the picture where it rests.
    const QImage shot = screen.render();
    // The 120 by 80 blue fill covers the page centre, so that rendered pixel is blue.
    QCOMPARE(shot.pixelColor(pageCenterInScene(screen.page()).toPoint()), QColor(Qt::blue));
    QVERIFY(screen.page()->undoManager()->undo());
    QVERIFY(onPage<PhotoWidget>(screen.page()).isEmpty());
    QVERIFY(screen.page()->undoManager()->redo());
    QCOMPARE(onPage<PhotoWidget>(screen.page()).size(), 1);
    // The photo restored by redo still carries the 120 by 80 picture.
    QCOMPARE(onPage<PhotoWidget>(screen.page()).first()->image().size(), picture.size());
  }

  // A video clip keeps the video's web address and names its page under the player; it lands
  // as the active widget with no tool current, and is stored as a web video.
  void aVideoClipBecomesAWebVideoUndoably() {
    EditorScreen screen(home.path());
    screen.tap(screen.editor->item(EditorBar::kExcerptTag));
    animations.advance(1000);
    const QString address = "https://videos.example/watch?v=42";
    NotificationCenter::defaultCenter().postNotification(
        kWebviewExtractVideoNotification, nullptr,
        {{kExcerptVideoURLKey, address},
         {kExcerptWebPageURLKey, "https://videos.example/page"},
         {kExcerptWebPageTitleKey, "A page"},
         {kExcerptPositionKey, QPointF(300, 500)}});
    ExcerptRoute *route = screen.editor->excerptRoute();
    QCOMPARE(route->inFlight().size(), 1);
    QCOMPARE(sceneCenter(route->inFlight().first()), QPointF(300, 500));
    // While the clip flies, the page has no widgets of any kind.
    QVERIFY(screen.page()->widgets().isEmpty());
    animations.advance(900);
    QVERIFY(route->inFlight().isEmpty());
    QVERIFY(!route->drawer()->showing());

    const QList<VideoWidget *> videos = onPage<VideoWidget>(screen.page());
    QCOMPARE(videos.size(), 1);
    VideoWidget *video = videos.first();
    QCOMPARE(video->videoPath(), address);
    QVERIFY(video->videoName().isEmpty());
    // The title is the page title, a space, then the page address.
    QCOMPARE(video->videoTitle(), QString("A page https://videos.example/page"));
    // The width equals the player width and the height is more than the player's own, leaving room
    // under the player.
    QCOMPARE(video->size().width(), VideoWidget::kPlayerWidth);
    QVERIFY(video->size().height() > VideoWidget::kPlayerHeight);
    QCOMPARE(sceneCenter(video), pageCenterInScene(screen.page()));
    QCOMPARE(screen.page()->activeWidget(), video);
    QCOMPARE(screen.editor->currentTool(), nullptr);
    QuillTest::keepSnapshot(screen.render(), "excerpt-video-landed");

    // The stored record must be video data holding the same address, an empty name and the
    // widget's title; a widget rebuilt from it gets the address back.
    const auto record = std::dynamic_pointer_cast<VideoWidgetData>(video->data());
    QVERIFY(record);
    QCOMPARE(record->videoPath(), address);
    QVERIFY(record->videoName().isEmpty());
    QCOMPARE(record->videoTitle(), video->videoTitle());
    QCOMPARE(VideoWidget(*record).videoPath(), address);

    QVERIFY(screen.page()->undoManager()->undo());
    QVERIFY(onPage<VideoWidget>(screen.page()).isEmpty());
    QVERIFY(screen.page()->undoManager()->redo());
    QCOMPARE(onPage<VideoWidget>(screen.page()).size(), 1);
    QCOMPARE(onPage<VideoWidget>(screen.page()).first()->videoPath(), address);
  }

  // On a page being read, a tap on a web address written in a text box opens the drawer and hands
  // the address on for its browser; a tap anywhere else in the text, or on an address of another
  // kind, does nothing.
  void aTappedWebAddressInATextBoxOpensTheDrawer_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tapped");
    QTest::addColumn<QString>("opened");
    QTest::newRow("address") << "see https://example.test/a page"
                             << "example"
                             << "https://example.test/a";
    QTest::newRow("plain text") << "see https://example.test/a page"
                                << "see" << QString();
    QTest::newRow("after the address") << "see https://example.test/a page"
                                       << "page" << QString();
    // The full stop that ends the sentence is not part of the posted address.
    QTest::newRow("ends a sentence") << "read http://example.test/b/c?d=1."
                                     << "c?d"
                                     << "http://example.test/b/c?d=1";
    // Addresses with ftp or javascript schemes in the text post nothing when tapped.
    QTest::newRow("ftp address") << "see ftp://example.test/a page"
                                 << "example" << QString();
    QTest::newRow("script") << "see javascript:alert(1) page"
                            << "alert" << QString();
  }
  // The box is added and the page made read-only before the click, since the tap opens links on a
  // page being read.
  void aTappedWebAddressInATextBoxOpensTheDrawer() {
    QFETCH(QString, text);
    QFETCH(QString, tapped);
    QFETCH(QString, opened);
    EditorScreen screen(home.path());
    auto *box = new TextWidget(QRectF(100, 200, 500, 80));
    box->setText(text);
    screen.page()->addWidget(box, false);
    screen.page()->setReadOnly(true);
    QStringList posted;
    // Every posted address is collected, and each notification must come from the editor itself.
    NotificationObservation observation(
        kExcerptOpenWebURLNotification, nullptr, [&](const Notification &notification) {
          QCOMPARE(notification.object, static_cast<const void *>(screen.editor));
          posted.append(notification.userInfo.value(kExcerptURLKey).toString());
        });
    screen.input.click(characterInScene(box, int(text.indexOf(tapped)) + 1));
    animations.advance(1000);
    // linkHandOverFault compares the posted addresses with the expected one; any message it
    // returns becomes the failure text.
    const QString fault = screen.linkHandOverFault(posted, opened);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
  }

  // Through the drawer's browser on a served page: a clip starts where it was shown there
  // (the selection's middle, the picture's frame, the held point) and lands on the page with its
  // content, undoably.
  void clipsTakenInTheBrowserLandOnThePage_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QPointF>("held");
    QTest::newRow("text") << "EXTRACT" << QPointF(40, 20);
    QTest::newRow("picture") << "EXTRACT IMG" << QPointF(100, 150);
    QTest::newRow("video") << "EXTRACT VIDEO" << QPointF(100, 350);
  }
  void clipsTakenInTheBrowserLandOnThePage() {
    QFETCH(QString, item);
    QFETCH(QPointF, held);
    const QUrl pageAddress = server.address("/page.html");
    // The start page is set only while this screen's drawer opens, then cleared, so screens built
    // by later tests load nothing.
    QNWebViewController::setStartPage(pageAddress);
    EditorScreen screen(home.path());
    screen.tap(screen.editor->item(EditorBar::kExcerptTag));
    QNWebViewController::setStartPage(QUrl());
    animations.advance(1000);
    ExcerptRoute *route = screen.editor->excerptRoute();
    auto *browser = qobject_cast<QNWebViewController *>(route->drawer()->frontViewController());
    QVERIFY(browser);
    QNWebView *web = browser->webView();
    // Waits for the load to finish and the served page's title to appear, then for the overlay to
    // go live.
    QTRY_VERIFY_WITH_TIMEOUT(!web->isLoading() && web->title() == "Clip page", kLoadMs);
    QTRY_VERIFY(web->overlay()->isLive());
    // The card shows the page: the picture where the page puts it.
    QTRY_COMPARE_WITH_TIMEOUT(web->overlay()->snapshot().pixelColor(100, 150), QColor(Qt::red),
                              kLoadMs);
    {
      // The window as shown: the live web view drawn over the scene where it lies.
      QImage shown = screen.view.grab().toImage();
      QPainter painter(&shown);
      painter.drawImage(web->webWidget()->geometry(), web->overlay()->snapshot());
      painter.end();
      QuillTest::keepSnapshot(shown,
                              QStringLiteral("excerpt-browser-page-") + QTest::currentDataTag());
    }
    // The text clip needs a selection: the script selects the paragraph's contents. It ends in 1
    // so evaluate has a result, and the callback only records that it ran.
    if (item == "EXTRACT") {
      bool selected = false;
      web->evaluate("var r = document.createRange(); "
                    "r.selectNodeContents(document.getElementById('text')); "
                    "getSelection().removeAllRanges(); getSelection().addRange(r); 1",
                    [&](const QVariant &) { selected = true; });
      QTRY_VERIFY_WITH_TIMEOUT(selected, kLoadMs);
    }
    // holdAt answers asynchronously; the test waits for holdAnswered and needs its first argument
    // true before using the menu.
    QSignalSpy answered(web, &QNWebView::holdAnswered);
    web->holdAt(held);
    QVERIFY(answered.wait(kLoadMs) && answered.last().first().toBool());
    QVariantMap clip;
    // Set up before the row is clicked, one observation per clip kind keeps the userInfo of
    // whichever notification the web view posts.
    const auto keep = [&](const Notification &note) { clip = note.userInfo; };
    NotificationObservation text(kWebviewExtractTextNotification, web, keep);
    NotificationObservation image(kWebviewExtractImageNotification, web, keep);
    NotificationObservation video(kWebviewExtractVideoNotification, web, keep);
    QuillTest::keepSnapshot(screen.render(),
                            QStringLiteral("excerpt-browser-menu-") + QTest::currentDataTag());
    screen.input.click(web->actionSheet()->rowRect(item).center());
    QTRY_COMPARE_WITH_TIMEOUT(route->inFlight().size(), 1, kLoadMs);

    NoteBookWidget *flying = route->inFlight().first();
    if (item == "EXTRACT IMG") {
      // The page places the picture at 20,100 with size 200 by 150, which contains the held point
      // 100,150; the clip's frame and the flying widget's scene rectangle must both equal it
      // mapped to the scene.
      const QRectF shown = web->mapRectToScene(QRectF(20, 100, 200, 150));
      QCOMPARE(clip.value(kExcerptFrameInWindowKey).toRectF(), shown);
      QCOMPARE(flying->sceneBoundingRect(), shown);
    } else {
      // A video starts exactly at the held point; a text clip starts at the selection's middle,
      // inside the 300 by 30 strip from 20,10, which also holds the held point 40,20.
      const QPointF position = clip.value(kExcerptPositionKey).toPointF();
      QCOMPARE(sceneCenter(flying), position);
      if (item == "EXTRACT VIDEO")
        QCOMPARE(position, web->mapToScene(held));
      else
        QVERIFY(QRectF(web->mapToScene(QPointF(20, 10)), QSizeF(300, 30)).contains(position));
    }
    // After 900 ms the flight is over and exactly one widget is on the page, active and centred.
    animations.advance(900);
    QVERIFY(route->inFlight().isEmpty());
    QCOMPARE(screen.page()->widgets().size(), 1);
    NoteBookWidget *landed = screen.page()->widgets().first();
    QCOMPARE(screen.page()->activeWidget(), landed);
    QCOMPARE(sceneCenter(landed), pageCenterInScene(screen.page()));
    if (auto *box = qobject_cast<TextWidget *>(landed)) {
      QCOMPARE(item, QString("EXTRACT"));
      QCOMPARE(box->text(), QString("Quill clips this paragraph."));
    } else if (auto *photo = qobject_cast<PhotoWidget *>(landed)) {
      QCOMPARE(item, QString("EXTRACT IMG"));
      // The served picture lands at 40 by 30, and the page centre renders red.
      QCOMPARE(photo->image().size(), QSize(40, 30));
      QCOMPARE(screen.render().pixelColor(pageCenterInScene(screen.page()).toPoint()),
               QColor(Qt::red));
    } else {
      auto *movie = qobject_cast<VideoWidget *>(landed);
      QVERIFY(movie);
      QCOMPARE(item, QString("EXTRACT VIDEO"));
      QCOMPARE(movie->videoPath(), server.address("/movie.mp4").toString());
      // The video title is the page title "Clip page", a space, then the page's address.
      QCOMPARE(movie->videoTitle(), "Clip page " + pageAddress.toString());
    }
    QVERIFY(screen.page()->undoManager()->undo());
    QVERIFY(screen.page()->widgets().isEmpty());
    QVERIFY(screen.page()->undoManager()->redo());
    QCOMPARE(screen.page()->widgets().size(), 1);
  }

  // The whole way: a web address tapped in a text box on a page being read loads in the
  // drawer's browser.
  void aTappedAddressLoadsInTheDrawersBrowser() {
    EditorScreen screen(home.path());
    const QUrl address = server.address("/second.html");
    const QString text = "see " + address.toString() + " now";
    auto *box = new TextWidget(QRectF(100, 200, 500, 80));
    box->setText(text);
    screen.page()->addWidget(box, false);
    screen.page()->setReadOnly(true);
    // The click lands inside the address on the first character of "second", without the +1 offset
    // of the row-driven test.
    screen.input.click(characterInScene(box, int(text.indexOf("second"))));
    animations.advance(1000);
    QNDrawerViewController *drawer = screen.editor->excerptRoute()->drawer();
    QVERIFY(drawer && drawer->showing());
    auto *browser = qobject_cast<QNWebViewController *>(drawer->frontViewController());
    QVERIFY(browser);
    // The load is waited for by title; then the view's address and the browser's address field
    // must both show the tapped address.
    QTRY_COMPARE_WITH_TIMEOUT(browser->webView()->title(), QString("Second"), kLoadMs);
    QCOMPARE(browser->webView()->url(), address);
    QCOMPARE(browser->urlTextField()->text(), address.toString());
  }

  // Each row is a notification name with a userInfo that lacks usable content. These are blank or
  // missing text, a missing image or a string under the image key, and a video address that is
  // empty or relative or uses the file, javascript or ftp scheme.
  void clipsWithoutContentMakeNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariantMap>("info");
    QTest::newRow("blank text") << kWebviewExtractTextNotification
                                << QVariantMap{{kExcerptTextKey, " \n "},
                                               {kExcerptPositionKey, QPointF(10, 10)}};
    QTest::newRow("no text") << kWebviewExtractTextNotification << QVariantMap{};
    QTest::newRow("no picture") << kWebviewExtractImageNotification
                                << QVariantMap{{kExcerptFrameInWindowKey, QRectF(0, 0, 5, 5)}};
    QTest::newRow("not a picture")
        << kWebviewExtractImageNotification << QVariantMap{{kExcerptImageKey, "text"}};
    const auto video = [](const QString &address) {
      return QVariantMap{{kExcerptVideoURLKey, address},
                         {kExcerptWebPageURLKey, "https://videos.example/page"},
                         {kExcerptPositionKey, QPointF(10, 10)}};
    };
    QTest::newRow("no video address") << kWebviewExtractVideoNotification << video({});
    QTest::newRow("local video file")
        << kWebviewExtractVideoNotification << video("file:///etc/passwd");
    QTest::newRow("script video address")
        << kWebviewExtractVideoNotification << video("javascript:alert(1)");
    QTest::newRow("relative video address")
        << kWebviewExtractVideoNotification << video("clip.mp4");
    QTest::newRow("ftp video address")
        << kWebviewExtractVideoNotification << video("ftp://videos.example/clip.mp4");
  }
  // Nothing is in flight right after posting, and after the full landing time the page is still
  // empty.
  void clipsWithoutContentMakeNothing() {
    QFETCH(QString, name);
    QFETCH(QVariantMap, info);
    EditorScreen screen(home.path());
    NotificationCenter::defaultCenter().postNotification(name, nullptr, info);
    QVERIFY(screen.editor->excerptRoute()->inFlight().isEmpty());
    animations.advance(900);
    QVERIFY(screen.page()->widgets().isEmpty());
  }

private:
  // One temporary folder, shared as the home of every EditorScreen the tests build; init checks
  // that it was created.
  QTemporaryDir home;
  // Every test moves animation time with advance on this one driver, including initTestCase.
  ManualAnimationDriver animations;
  // Set up once in initTestCase with the clip pages and the movie; tests reach them by path
  // through address.
  PageServer server;
};

QUILL_TEST(ExcerptRouteTest)
#include "ExcerptRouteTest.moc"
