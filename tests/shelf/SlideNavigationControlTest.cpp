/*
 * Tests the page strip's knob: where it sits for a page, which page a dragged knob stands for, the
 * thumbnail bubble shown while dragging, presses off the knob, cancelled drags, and the editor
 * turning pages when a drag ends. Most tests place the strip alone on a scene through StripScene,
 * with Pages answering as both data source and delegate and recording the pages it is told of. The
 * data rows pin the mapping in numbers: across the 200-point travel each page owns an equal slice,
 * so with five pages the knob top moves 40 points per page. The last test runs the strip inside
 * the real editor through PreviewFixture.
 */
#include "ManualAnimationDriver.h"
#include "PreviewFixture.h"
#include "QuillTest.h"
#include "SceneInput.h"

#include "common/FolderPaths.h"
#include "editor/NotePageController.h"
#include "editor/NotePageView.h"
#include "shelf/SlideBar.h"
#include "shelf/SlideNavigationControl.h"
#include "shelf/SlideNavigationControlDataSource.h"
#include "shelf/SlideNavigationControlDelegate.h"
#include "store/NoteBook.h"
#include "store/NotePage.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGraphicsWidget>
#include <QPainter>
#include <QTest>

namespace {
// The knob travels 200 points.
constexpr QRectF kStrip(700, 100, 20, 244);

// Answers for a notebook of pages plain pictures, and keeps what it is told.
struct Pages : SlideNavigationControlDataSource, SlideNavigationControlDelegate {
  // The number of pages the source reports; current is the page the strip starts on.
  int count = 5;
  int current = 0;
  // changes records each navigationControlPageChanged call in order, and ends records each
  // navigationControlEndDragAtIndex call.
  QList<int> changes;
  QList<int> ends;
  int navigationControlGetPageCount(SlideNavigationControl *) override { return count; }
  int navigationControlGetCurrentIndex(SlideNavigationControl *) override { return current; }
  QImage navigationControlThumbForIndex(SlideNavigationControl *, int index) override {
    QImage thumb(30, 38, QImage::Format_RGB32);
    // These are the same colours as PreviewFixture's stored thumbnails, so a rendered pixel
    // identifies the page.
    thumb.fill(PreviewFixture::pageColour(index));
    return thumb;
  }
  void navigationControlPageChanged(SlideNavigationControl *, int index) override {
    changes.append(index);
  }
  void navigationControlEndDragAtIndex(SlideNavigationControl *, int index) override {
    ends.append(index);
  }
};

// The strip alone on a shown scene, its source set once its size is known.
struct StripScene {
  explicit StripScene(int count, int current = 0) {
    pages.count = count;
    pages.current = current;
    scene.addItem(strip);
    // Geometry is set before the data source, so the strip knows its height when it first places
    // the knob.
    strip->setGeometry(kStrip);
    strip->setDelegate(&pages);
    strip->setDataSource(&pages);
    view.setFrameShape(QFrame::NoFrame);
    view.resize(768, 1024);
    view.setSceneRect(0, 0, 768, 1024);
    view.show();
    (void)QTest::qWaitForWindowExposed(&view);
    settle();
  }
  // Lets the knob's placement animation finish, with 50 ms to spare.
  void settle() { animations.advance(SlideNavigationControl::kPlaceMs + 50); }
  QPointF knobCentre() const { return strip->slideBar()->sceneBoundingRect().center(); }
  // The knob dragged by dy in steps, not lifted.
  void dragKnob(qreal dy) {
    const QPointF from = knobCentre();
    input.press(from);
    // Ten even moves. With dy 170 over five pages, the moves pass tops 17, 34, ..., 170, which
    // stand for pages 0, 0, 1, 1, 2, 2, 2, 3, 3, 4.
    for (int i = 1; i <= 10; ++i)
      input.move(from + QPointF(0, dy * i / 10));
  }

  ManualAnimationDriver animations;
  // Declared before the scene, so the strip, deleted with the scene, goes before the Pages it
  // points to.
  Pages pages;
  QGraphicsScene scene{0, 0, 768, 1024};
  QGraphicsView view{&scene};
  SceneInput input{view};
  SlideNavigationControl *strip = new SlideNavigationControl;
};
} // namespace

class SlideNavigationControlTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // The artwork, before any strip is made.
  void initTestCase() { setResourceFolder(QStringLiteral(QUILL_RESOURCE_DIR)); }
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void knobForPage_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<qreal>("top");
    QTest::newRow("first of five") << 5 << 0 << 0.0;
    QTest::newRow("third of five") << 5 << 2 << 80.0;
    QTest::newRow("last of five") << 5 << 4 << 160.0;
    // The top is index times 200 over count, so page 2 of three sits at 400/3.
    QTest::newRow("last of three") << 3 << 2 << 400.0 / 3;
    QTest::newRow("one page") << 1 << 0 << 0.0;
    // With no pages, the strip is built with one page and then set to zero, and the knob stays at
    // the top.
    QTest::newRow("no pages") << 0 << 0 << 0.0;
  }
  void knobForPage() {
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(qreal, top);
    StripScene strip(count == 0 ? 1 : count);
    strip.strip->setPageCount(count);
    strip.strip->setIndex(index);
    strip.settle();
    QCOMPARE(strip.strip->slideBar()->y(), top);
    // The knob placed for a page stands for that page.
    QCOMPARE(strip.strip->indexForKnobTop(top), index);
  }

  void pageForKnob_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("start");
    QTest::addColumn<qreal>("dy");
    QTest::addColumn<int>("page");
    QTest::addColumn<qreal>("top");
    // The pages the knob stood for after each of the ten moves, as they changed.
    QTest::addColumn<QList<int>>("changes");
    QTest::newRow("a little") << 5 << 0 << 30.0 << 0 << 30.0 << QList<int>{};
    QTest::newRow("onto the second") << 5 << 0 << 40.0 << 1 << 40.0 << QList<int>{1};
    QTest::newRow("to the last") << 5 << 0 << 170.0 << 4 << 170.0 << QList<int>{1, 2, 3, 4};
    // The first moves stop at 90 (page 2) and then 180 (page 4). Later moves clamp at the 200 end
    // and stay on page 4, so only two changes are reported.
    QTest::newRow("past the end") << 5 << 0 << 900.0 << 4 << 200.0 << QList<int>{2, 4};
    // From page 3 (top 120), the first move of -90 lands at 30, which is page 0. Later moves clamp
    // at 0.
    QTest::newRow("past the start") << 5 << 3 << -900.0 << 0 << 0.0 << QList<int>{0};
    QTest::newRow("one page, down") << 1 << 0 << 150.0 << 0 << 150.0 << QList<int>{};
    QTest::newRow("one page, past the end") << 1 << 0 << 900.0 << 0 << 200.0 << QList<int>{};
  }
  void pageForKnob() {
    QFETCH(int, count);
    QFETCH(int, start);
    QFETCH(qreal, dy);
    QFETCH(int, page);
    QFETCH(qreal, top);
    QFETCH(QList<int>, changes);
    StripScene strip(count, start);
    strip.dragKnob(dy);
    QVERIFY(strip.strip->isDragging());
    QCOMPARE(strip.strip->slideBar()->y(), top);
    QCOMPARE(strip.strip->currentIndex(), page);
    QCOMPARE(strip.pages.changes, changes);
    strip.input.release(strip.knobCentre());
    // Release reports the final page once, whether or not it changed.
    QCOMPARE(strip.pages.ends, QList<int>{page});
  }

  void bubbleShowsThePageUnderTheKnob() {
    StripScene strip(5);
    SlideBar *bar = strip.strip->slideBar();
    QVERIFY(!bar->thumbContentView()->isVisible());
    // A top of 85 over 40-point slices is page index 2, shown 1-based as 3.
    strip.dragKnob(85);
    QVERIFY(bar->thumbContentView()->isVisible());
    QCOMPARE(bar->indexText(), QStringLiteral("3"));
    // Left of the knob, vertically centred on it.
    const QRectF bubble = bar->thumbContentView()->sceneBoundingRect();
    // The bubble's right edge reaches 10 points into the knob.
    QCOMPARE(bubble.right(), bar->sceneBoundingRect().left() + 10);
    QCOMPARE(bubble.center().y(), bar->sceneBoundingRect().center().y());
    QImage frame(768, 1024, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::white);
    QPainter painter(&frame);
    strip.scene.render(&painter);
    painter.end();
    const QPointF thumbCentre =
        bar->thumbImageView()->mapToScene(bar->thumbImageView()->boundingRect().center());
    QCOMPARE(frame.pixel(thumbCentre.toPoint()), PreviewFixture::pageColour(2).rgb());
    QuillTest::keepSnapshot(frame, QStringLiteral("page-strip-bubble"));
    strip.input.release(strip.knobCentre());
    strip.animations.advance(SlideBar::kFadeMs + 20);
    QVERIFY(!bar->thumbContentView()->isVisible());
    // After the fade, the bubble is hidden with its opacity back at 1.
    QCOMPARE(bar->thumbContentView()->opacity(), 1.0);
  }

  void pressBesideTheKnobKeepsThePage() {
    StripScene strip(5, 1);
    // Five points above the strip's bottom, well below page 1's knob, whose top is 40 points down
    // the strip.
    strip.input.click(QPointF(kStrip.center().x(), kStrip.bottom() - 5));
    QCOMPARE(strip.pages.ends, QList<int>{1});
    QVERIFY(strip.pages.changes.isEmpty());
    // A press and release off the knob still ends at the current page, with no page change and no
    // bubble.
    QVERIFY(!strip.strip->slideBar()->thumbContentView()->isVisible());
  }

  void cancelledDragPutsTheKnobBack() {
    StripScene strip(5, 1);
    strip.dragKnob(100);
    QCOMPARE(strip.strip->currentIndex(), 3);
    // Losing the grab mid-drag cancels it. After settling, the knob is back at page 1's top of 40,
    // and no end is reported.
    strip.strip->ungrabMouse();
    strip.settle();
    QCOMPARE(strip.strip->currentIndex(), 1);
    QCOMPARE(strip.strip->slideBar()->y(), 40.0);
    QVERIFY(strip.pages.ends.isEmpty());
  }

  void editorTurnsToThePageWhereTheDragEnds() {
    PreviewFixture fixture(6, 1);
    SlideNavigationControl *strip = fixture.editor->sliderNavigation();
    // 20 points wide at the right edge, 80 points clear of the screen's top and bottom.
    const QRectF screen = fixture.editor->sceneBoundingRect();
    QCOMPARE(strip->sceneBoundingRect(),
             QRectF(screen.right() - 20, screen.top() + 80, 20, screen.height() - 160));
    QCOMPARE(strip->pageCount(), 6);
    QCOMPARE(strip->currentIndex(), 1);
    fixture.wait(SlideNavigationControl::kPlaceMs);
    // Each of the six pages owns one step of the knob's travel.
    const qreal step = (strip->size().height() - SlideBar::kSize.height()) / 6;
    const QPointF knob = strip->slideBar()->sceneBoundingRect().center();
    fixture.input.press(knob);
    for (int i = 1; i <= 10; ++i)
      fixture.input.move(knob + QPointF(0, 3 * step * i / 10 + 1));
    // The bubble shows the page's stored thumbnail once it is read.
    fixture.settleThumbnails();
    QCOMPARE(strip->slideBar()->indexText(), QStringLiteral("5"));
    const QImage frame = fixture.render();
    QGraphicsPixmapItem *thumb = strip->slideBar()->thumbImageView();
    const QPointF centre = thumb->mapToScene(thumb->boundingRect().center()) * 2;
    QCOMPARE(fixture.pageOfColour(frame.pixelColor(centre.toPoint())), 4);
    QuillTest::keepSnapshot(frame, QStringLiteral("editor-page-strip"));
    // The editor stays on page 2 while the knob is held; it turns only on release.
    QCOMPARE(fixture.editor->pageLabelText(), QStringLiteral("2/6"));
    fixture.input.release(knob + QPointF(0, 3 * step + 1));
    // Waits out the page curl, with 100 ms to spare.
    fixture.wait(NotePageController::kCurlMs + 100);
    QCOMPARE(fixture.editor->pageView()->notePage()->identifier(), fixture.pages[4]);
    QCOMPARE(fixture.editor->pageLabelText(), QStringLiteral("5/6"));
    QCOMPARE(strip->currentIndex(), 4);
  }
};

QUILL_TEST(SlideNavigationControlTest)
#include "SlideNavigationControlTest.moc"
