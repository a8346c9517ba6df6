#include "ManualAnimationDriver.h"
#include "QuillTest.h"
#include "SceneInput.h"

#include "shelf/BookShelfViewDataSource.h"
#include "shelf/QNBookCoverView.h"
#include "shelf/QNBookShelfView.h"
#include "shelf/ShelfGrid.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTest>

namespace {
// Plain covers of a fixed size, counted as they are made.
class CountingSource : public BookShelfViewDataSource {
public:
  int count = 0;
  int perRow = 3;
  std::optional<QSizeF> size = QSizeF(200, 250);
  int made = 0;
  int numberOfBookInShelf(QNBookShelfView *) override { return count; }
  int numberOfBookPerRowForShelf(QNBookShelfView *) override { return perRow; }
  qreal rowHightOfShelfView(QNBookShelfView *) override { return 300; }
  QNBookCoverView *shelfViewCoverForBookAtIndex(QNBookShelfView *shelf, int) override {
    if (QNBookCoverView *cover = shelf->dequeueReusableCoverWithIdentifier("plain"))
      return cover;
    ++made;
    auto *cover = new QNBookCoverView;
    cover->setIdentifier("plain");
    return cover;
  }
  QNBookShelfCell *shelfViewBackgroundOfRow(QNBookShelfView *, int) override { return nullptr; }
  std::optional<QSizeF> shelfViewCoverViewSizeInRow(QNBookShelfView *, int) override {
    return size;
  }
};

// A shelf of plain covers filling a shown view, touched through the view, on an animation clock
// that moves only when the test says so.
struct ShownShelf {
  explicit ShownShelf(int count) {
    scene.addItem(shelf);
    shelf->resize(768, 979);
    source.count = count;
    shelf->setDataSource(&source);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(768, 979);
    view.setSceneRect(0, 0, 768, 979);
    view.show();
  }
  ~ShownShelf() { shelf->setDataSource(nullptr); }
  QPointF centreOf(int index) const {
    return shelf->mapToScene(shelf->frameForIndex(index).center() -
                             QPointF(0, shelf->contentOffset()));
  }

  ManualAnimationDriver animations;
  QGraphicsScene scene{0, 0, 768, 979};
  QGraphicsView view{&scene};
  CountingSource source;
  QNBookShelfView *shelf = new QNBookShelfView;
  SceneInput input{view};
};
} // namespace

// For QCOMPARE's report; found by argument-dependent lookup, so beside ShelfRange.
char *toString(const ShelfRange &range) {
  return QTest::toString(QStringLiteral("(%1, %2)").arg(range.location).arg(range.length));
}

class QNBookShelfViewTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }
  void gapBetweenCovers_data() {
    QTest::addColumn<int>("perRow");
    QTest::addColumn<qreal>("coverWidth");
    QTest::addColumn<int>("expectedPerRow");
    QTest::addColumn<qreal>("expectedGap");
    QTest::newRow("three covers spread") << 3 << 200.0 << 3 << (768.0 - 20 - 600) / 2;
    QTest::newRow("one per row has no gap") << 1 << 200.0 << 1 << 0.0;
    QTest::newRow("zero per row is one") << 0 << 200.0 << 1 << 0.0;
    QTest::newRow("covers too wide give no gap") << 4 << 300.0 << 4 << 0.0;
  }
  void gapBetweenCovers() {
    QFETCH(int, perRow);
    QFETCH(qreal, coverWidth);
    QFETCH(int, expectedPerRow);
    QFETCH(qreal, expectedGap);
    QGraphicsScene scene;
    auto *shelf = new QNBookShelfView;
    scene.addItem(shelf);
    shelf->resize(768, 979);
    CountingSource source;
    source.count = 7;
    source.perRow = perRow;
    source.size = QSizeF(coverWidth, 250);
    shelf->setDataSource(&source);
    QCOMPARE(shelf->numberPerRow(), expectedPerRow);
    QCOMPARE(shelf->paddingWidth(), expectedGap);
    QCOMPARE(shelf->rowCount(), (7 + expectedPerRow - 1) / expectedPerRow);
    QVERIFY(std::isfinite(shelf->frameForIndex(6).x()));
    // Few covers still scroll (and bounce) by one point.
    if (expectedPerRow > 1)
      QCOMPARE(shelf->contentHeight(), 979.0 + 1);
    shelf->setDataSource(nullptr);
  }

  void onlyVisibleCoversExist() {
    QGraphicsScene scene;
    auto *shelf = new QNBookShelfView;
    scene.addItem(shelf);
    shelf->resize(768, 979);
    CountingSource source;
    source.count = 1000;
    shelf->setDataSource(&source);
    const int visibleRows = int(979 / 300) + 1;
    QCOMPARE(shelf->coverLayer()->childItems().size(), visibleRows * 3);
    for (int step = 1; step <= 200; ++step)
      shelf->setContentOffset(step * 150.0);
    QCOMPARE(shelf->coverLayer()->childItems().size(), visibleRows * 3);
    // Scrolling a whole shelf down made only a few covers beyond the first screen.
    QVERIFY2(source.made <= visibleRows * 3 + 6, qPrintable(QString::number(source.made)));
    for (QNBookCoverView *cover : shelf->covers())
      QVERIFY(shelf->visibleRange().contains(cover->index()));
    shelf->setContentOffset(shelf->contentHeight());
    QCOMPARE(shelf->covers().back()->index() / 3, 999 / 3);
    shelf->setDataSource(nullptr);
  }

  void indexOfRectTargetsEnds() {
    QGraphicsScene scene;
    auto *shelf = new QNBookShelfView;
    scene.addItem(shelf);
    shelf->resize(768, 979);
    CountingSource source;
    source.count = 8;
    shelf->setDataSource(&source);
    QCOMPARE(shelf->indexOfRect(QRectF(-100, -400, 200, 250)), 0);
    QCOMPARE(shelf->indexOfRect(QRectF(700, 2000, 200, 250)), 7);
    QCOMPARE(shelf->indexOfRect(shelf->frameForIndex(4)), 4);
    shelf->setDataSource(nullptr);
  }

  // Rows met by a view 979 high over rows 300 high, three covers each, and their covers.
  void visibleRowsAndCovers_data() {
    QTest::addColumn<int>("coverCount");
    QTest::addColumn<qreal>("offset");
    QTest::addColumn<ShelfRange>("rows");
    QTest::addColumn<ShelfRange>("covers");
    QTest::newRow("top, all covers shown") << 8 << 0.0 << ShelfRange{0, 4} << ShelfRange{0, 8};
    QTest::newRow("top, cut to the rows") << 30 << 0.0 << ShelfRange{0, 4} << ShelfRange{0, 12};
    QTest::newRow("part way, cut at the last")
        << 8 << 450.0 << ShelfRange{1, 4} << ShelfRange{3, 5};
    QTest::newRow("past the last row") << 8 << 3000.0 << ShelfRange{10, 4} << ShelfRange{30, 0};
  }
  void visibleRowsAndCovers() {
    QFETCH(int, coverCount);
    QFETCH(qreal, offset);
    QFETCH(ShelfRange, rows);
    QFETCH(ShelfRange, covers);
    ShelfGrid grid;
    grid.numberPerRow = 3;
    grid.coverCount = coverCount;
    grid.rowHight = 300;
    grid.settle();
    QCOMPARE(grid.rowsForOffset(offset, 979), rows);
    QCOMPARE(grid.coversOfRows(rows), covers);
  }

  // A finger moved up over the covers 16 ms of event time apart, then lifted. The speed of a
  // flick is read from the events' timestamps, whatever time their delivery took.
  void flickGlidesByEventTime_data() {
    QTest::addColumn<qreal>("pointsPerMove");
    QTest::addColumn<int>("stillBeforeLiftMs");
    QTest::addColumn<qreal>("leastGlide");
    QTest::addColumn<qreal>("mostGlide");
    // Eight moves of 40 points 16 ms apart: about 2.46 points per ms, for 350 ms of glide.
    QTest::newRow("quick flick") << 40.0 << 0 << 820.0 << 900.0;
    QTest::newRow("slow drag") << 1.0 << 0 << 0.0 << 0.0;
    QTest::newRow("held still before lifting") << 40.0 << 200 << 0.0 << 0.0;
  }
  void flickGlidesByEventTime() {
    QFETCH(qreal, pointsPerMove);
    QFETCH(int, stillBeforeLiftMs);
    QFETCH(qreal, leastGlide);
    QFETCH(qreal, mostGlide);
    ShownShelf shown(1000);
    QPointF finger = shown.centreOf(6);
    shown.input.press(finger);
    // Past the cover's slack, so the finger scrolls rather than waits for a hold.
    finger.ry() -= 10;
    shown.input.move(finger);
    for (int i = 0; i < 8; ++i) {
      finger.ry() -= pointsPerMove;
      shown.input.move(finger);
    }
    shown.input.wait(stillBeforeLiftMs);
    shown.input.release(finger);
    const qreal lifted = shown.shelf->contentOffset();
    QCOMPARE(lifted, 10 + 8 * pointsPerMove);
    shown.animations.advance(1000);
    const qreal glide = shown.shelf->contentOffset() - lifted;
    QVERIFY2(glide >= leastGlide && glide <= mostGlide, qPrintable(QString::number(glide)));
  }

  // A lifted cover held near the bottom edge scrolls the shelf on the animation clock, faster
  // nearer the edge, and lifting the finger stops it.
  void dragNearBottomEdgeScrollsOnAnimationTime() {
    ShownShelf shown(100);
    const QPointF from = shown.centreOf(3);
    shown.input.press(from);
    // The hold, then the lift to its full scale, which moves the point under the finger.
    shown.animations.advance(QNBookCoverView::kHoldMs + 450);
    QNBookCoverView *cover = shown.shelf->coverAtIndex(3);
    QVERIFY(cover->isHold());
    shown.input.move(from + QPointF(0, 20));
    // 7 points from the edge: ceil((30 - 7) / 5) points a tick.
    const QPointF edge(from.x(), 979 - 7);
    shown.input.move(edge);
    QCOMPARE(shown.shelf->autoscrollDistance(), 5.0);
    const qreal before = shown.shelf->contentOffset();
    shown.animations.advance(500);
    // 60 ticks a second: about 30 in half a second.
    const qreal scrolled = shown.shelf->contentOffset() - before;
    QVERIFY2(scrolled >= 5 * 28 && scrolled <= 5 * 31, qPrintable(QString::number(scrolled)));
    // The cover went along, under the finger.
    QCOMPARE(cover->mapToScene(cover->touchLocation()).y(), edge.y());
    shown.input.release(edge);
    QCOMPARE(shown.shelf->autoscrollDistance(), 0.0);
    const qreal stopped = shown.shelf->contentOffset();
    shown.animations.advance(500);
    QCOMPARE(shown.shelf->contentOffset(), stopped);
  }
};

QUILL_TEST(QNBookShelfViewTest)
#include "QNBookShelfViewTest.moc"
