/*
 * Drives the pen, the marker, the rubber and a tap-recording tool through a SketchTestScene with
 * synthesized touches, mouse drags and tablet events, then checks the sketch view's committed
 * drawables, temps, undo count and pixels. The content image is at scale 2, so the page point (x,
 * y) is the pixel (2x, 2y), and window grabs are read through toViewport. The helpers build point
 * lists, measure covered runs, and feed tablet samples through a ToolTouchAdapter straight into a
 * tool. init runs before each test and resets the widths and colour of the shared tools, so a
 * value one test sets does not reach the next.
 */
#include "QuillTest.h"
#include "SketchTestScene.h"

#include "common/FolderPaths.h"

#include "sketch/DrawMarkStroke.h"
#include "sketch/DrawPathGroup.h"
#include "sketch/MarkPenTool.h"
#include "sketch/NoteBookTool.h"
#include "sketch/PenTool.h"
#include "sketch/RubberTool.h"
#include "sketch/SketchView.h"
#include "sketch/ToolTouchAdapter.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QTabletEvent>
#include <QTest>
#include <cmath>

namespace {
// Page points along a straight line, every step points.
QList<QPointF> line(const QPointF &from, const QPointF &to, qreal step = 4) {
  // At least one step, so a zero-length line still gives both ends and never divides by zero; from
  // (100, 100) to (300, 200) the length is about 223.6, so n is 55 and the list has 56 points.
  const int n = qMax(1, int(QLineF(from, to).length() / step));
  QList<QPointF> points;
  // i runs up to n inclusive, so the first and last points are exactly the two ends and the
  // spacing is a little over step.
  for (int i = 0; i <= n; ++i)
    points.append(from + (to - from) * (qreal(i) / n));
  return points;
}

// Width in pixels of the run of covered pixels (alpha > half) through (x, y) along the row.
int coveredRun(const QImage &image, int x, int y) {
  // Walks out from x while the neighbour's alpha is over 127, stopping at the first uncovered
  // pixel or at the image's edge.
  int left = x, right = x;
  while (left > 0 && qAlpha(image.pixel(left - 1, y)) > 127)
    --left;
  while (right < image.width() - 1 && qAlpha(image.pixel(right + 1, y)) > 127)
    ++right;
  // An uncovered start pixel gives 0 whatever its neighbours; covered pixels 396 to 404 around x =
  // 400 give 9.
  return qAlpha(image.pixel(x, y)) > 127 ? right - left + 1 : 0;
}

// A tool that draws no ink and only keeps the tap count of every down it is given.
class TapRecorder : public NoteBookTool {
public:
  // One entry per down, in the order the downs arrive.
  QList<int> tapCounts;
  void touchesBegan(const QList<ToolTouch> &touches) override {
    for (const ToolTouch &touch : touches)
      tapCounts.append(touch.tapCount);
  }
  // Moves, ends and cancels are ignored, so the recorder never adds anything to the sketch.
  void touchesMoved(const QList<ToolTouch> &) override {}
  void touchesEnded(const QList<ToolTouch> &) override {}
  void touchesCancelled(const QList<ToolTouch> &) override {}
};

// A one-colour base picture for initContentImage; the tests pass red 200, which the marker test's
// ink measure subtracts from.
QImage solidBase(const QColor &color) {
  QImage image(757, 910, QImage::Format_ARGB32);
  image.fill(color);
  return image;
}

// A stroke that speeds up and slows down, so the width rule shows.
QList<QPointF> wavyStroke() {
  // Each step moves x right by the step and y down by twice it, so the spacing grows from 2 to 36
  // and falls back to 1 while x goes from 100 to 231.
  QList<QPointF> points{{100, 300}};
  qreal x = 100;
  for (const qreal step : {2, 3, 6, 12, 24, 36, 24, 12, 6, 3, 2, 1}) {
    x += step;
    points.append({x, 300 + step * 2});
  }
  return points;
}

// The samples a pen on a tablet gives for points, at one pressure and tilt.
void penStroke(NoteBookTool *tool, const QList<QPointF> &points, qreal pressure, qreal tilt = 0) {
  // A fresh adapter per stroke, so nothing it remembers from an earlier stroke's samples carries
  // into this one.
  ToolTouchAdapter adapter;
  const QPointingDevice *pen = QPointingDevice::primaryPointingDevice();
  for (qsizetype i = 0; i < points.size(); ++i) {
    // The first point is the press, the last the release, the rest moves; a one-point list gives
    // only a press, and two points a press and a release with no move.
    const QEvent::Type type = i == 0                   ? QEvent::TabletPress
                              : i == points.size() - 1 ? QEvent::TabletRelease
                                                       : QEvent::TabletMove;
    // Position and global position are both the page point, pressure and the first tilt come from
    // the arguments and the other axes are 0; the changed button is LeftButton on press and
    // release, and LeftButton is held until the release.
    QTabletEvent event(type, pen, points[i], points[i], pressure, tilt, 0, 0, 0, 0, Qt::NoModifier,
                       type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton,
                       type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton);
    // The samples go to the tool directly rather than through the window; the tests make it the
    // page's active tool first and read the result from the page's sketch view.
    const QList<ToolTouch> samples = adapter.translate(&event);
    if (type == QEvent::TabletPress)
      tool->touchesBegan(samples);
    else if (type == QEvent::TabletMove)
      tool->touchesMoved(samples);
    else
      tool->touchesEnded(samples);
  }
}

// The widest piece of the committed pen stroke.
float widestPiece(SketchView *sketch) {
  // Reads the newest drawable as a pen stroke, a group of pieces each with its own width; an empty
  // group gives 0.
  const auto *group = dynamic_cast<const DrawPathGroup *>(sketch->drawables().back().get());
  float widest = 0;
  for (const DrawPathPtr &piece : group->paths())
    widest = qMax(widest, piece->lineWidth());
  return widest;
}
} // namespace

// The pen, the marker and the rubber driven as a person draws: synthesized
// touches and mouse drags on the view, results read from the layer's pixels.
class DrawingToolsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Set once, before any test runs.
  void initTestCase() { setResourceFolder(QUILL_RESOURCE_DIR); }

  void init() {
    QuillTest::failOnUnexpectedWarnings();
    // Pen width 6 is what the speed bounds in penWidthFollowsSpeedWithinBounds and the 4.8 in the
    // pressure rows are worked from.
    PenTool::sharedPenTool()->setStrokeWidth(6);
    PenTool::sharedPenTool()->setCurrentColor(Qt::black);
    MarkPenTool::sharedMarkPenTool()->setLineWidth(12);
    RubberTool::sharedRubberTool()->setLineWidth(10);
  }

  // Three widths by touch and one by mouse, so the dot's size follows the width and both inputs
  // give the same dot.
  void penTapLeavesRoundDot_data() {
    QTest::addColumn<float>("strokeWidth");
    QTest::addColumn<bool>("mouse");
    QTest::newRow("2 touch") << 2.0f << false;
    QTest::newRow("6 touch") << 6.0f << false;
    QTest::newRow("16 touch") << 16.0f << false;
    QTest::newRow("16 mouse") << 16.0f << true;
  }
  void penTapLeavesRoundDot() {
    QFETCH(float, strokeWidth);
    QFETCH(bool, mouse);
    SketchTestScene window;
    PenTool::sharedPenTool()->setStrokeWidth(strokeWidth);
    window.page().setActiveTool(PenTool::sharedPenTool());
    const QPointF at(200, 300);
    if (mouse)
      window.mouseStroke({at});
    else
      window.touchStroke({at});
    QCOMPARE(window.page().sketchView()->drawables().size(), size_t(1));
    const QImage flat = window.page().sketchView()->contentImage();
    // A dot strokeWidth page points across spans twice that in pixels, so 16 gives 32, with one
    // pixel of slack for antialiasing; page (200, 300) is pixel (400, 600).
    const int diameter = qRound(2 * strokeWidth); // pixels at scale 2
    QVERIFY(qAbs(coveredRun(flat, 400, 600) - diameter) <= 1);
    // Round, not square: the corner of the enclosing square stays empty.
    const int corner = qCeil(strokeWidth * 0.85);
    // The pixel corner steps along both axes lies about 1.2 × strokeWidth from the centre, beyond
    // the dot's radius of strokeWidth pixels but within the enclosing square: for 16, corner is 14
    // and the distance about 19.8.
    QCOMPARE(qAlpha(flat.pixel(400 + corner, 600 + corner)), 0);
    QCOMPARE(qAlpha(flat.pixel(400, 600)), 255);
    // And the screen shows it.
    const QImage screen = window.grabWindow();
    // Grey below 60 means dark ink reaches the window, not only the layer.
    QVERIFY(qGray(screen.pixel(window.toViewport(at))) < 60);
  }

  // The marker's tap is a translucent dot and the rubber's a clear spot, each of lineWidth.
  void markerAndRubberTapsLeaveRoundSpots() {
    SketchTestScene window;
    SketchView *sketch = window.page().sketchView();
    sketch->initContentImage(solidBase(QColor(200, 180, 120)));
    MarkPenTool::sharedMarkPenTool()->setCurrentColor(QColor(0, 0, 255, 128));
    MarkPenTool::sharedMarkPenTool()->setLineWidth(20);
    window.page().setActiveTool(MarkPenTool::sharedMarkPenTool());
    window.touchStroke({{200, 300}});
    RubberTool::sharedRubberTool()->setLineWidth(16);
    window.page().setActiveTool(RubberTool::sharedRubberTool());
    window.touchStroke({{400, 300}});
    QCOMPARE(sketch->drawables().size(), size_t(2));
    const QImage flat = sketch->contentImage();
    const QColor marked = QColor::fromRgba(flat.pixel(400, 600));
    // The marker colour is half-transparent blue, so over the base (200, 180, 120) blue wins while
    // red stays above 60 because the base shows through.
    QVERIFY(marked.blue() > marked.red()); // blue laid over the base, translucent
    QVERIFY(marked.red() > 60);
    // The rubber tap at page (400, 300) centres on pixel (800, 600).
    QCOMPARE(qAlpha(flat.pixel(800, 600)), 0);
    // 14 pixels along both axes is about 19.8 from the centre, outside the spot's radius of 16, so
    // the opaque base remains there.
    QCOMPARE(qAlpha(flat.pixel(800 + 14, 600 + 14)), 255); // outside the round spot
    int clearRun = 0;
    // Clear pixels counted across row 600 from 760 to 839 must be the spot's diameter, 2 × 16 =
    // 32, within one.
    for (int x = 760; x < 840; ++x)
      clearRun += qAlpha(flat.pixel(x, 600)) < 128;
    QVERIFY(qAbs(clearRun - 32) <= 1);
  }

  void penStrokeCommitsWhenTheFingerLifts() {
    SketchTestScene window;
    window.page().setActiveTool(PenTool::sharedPenTool());
    SketchView *sketch = window.page().sketchView();
    const QList<QPointF> points = line({100, 100}, {300, 200});
    window.touchPress(0, points.first());
    for (const QPointF &p : points.mid(1))
      window.touchMove(0, p);
    // While the finger is down nothing is committed; the live stroke is held as temps, one per
    // move.
    QVERIFY(sketch->drawables().empty());
    QCOMPARE(sketch->temps().size(), size_t(points.size() - 1));
    window.touchRelease(0, points.last());
    QVERIFY(sketch->temps().empty());
    QCOMPARE(sketch->drawables().size(), size_t(1));
    // The whole stroke is one undo step.
    QCOMPARE(window.page().counts().undoCount(), 1);
    QVERIFY(window.page().sketched());
    const auto *group = dynamic_cast<const DrawPathGroup *>(sketch->drawables().front().get());
    QVERIFY(group);
    QCOMPARE(group->paths().size(), size_t(points.size())); // one per move and the closing one
  }

  void penWidthFollowsSpeedWithinBounds() {
    SketchTestScene window;
    window.page().setActiveTool(PenTool::sharedPenTool());
    QList<QPointF> points{{100, 400}};
    qreal x = 100;
    // Steps from 1 to 40 points per move make the speed swing, so the width rule has something to
    // follow.
    for (qreal step : {2, 2, 3, 6, 12, 24, 40, 40, 30, 10, 4, 2, 1, 1, 1}) {
      x += step;
      points.append({x, 400 + step});
    }
    window.touchStroke(points);
    const auto *group =
        dynamic_cast<const DrawPathGroup *>(window.page().sketchView()->drawables().front().get());
    const auto &pieces = group->paths();
    // The first piece is 0.8 of width 6, that is 4.8, and every piece must lie between 0.2 × 6 =
    // 1.2 and 4.8.
    QCOMPARE(pieces.front()->lineWidth(), 0.8f * 6);
    float thinnest = 6, thickest = 0;
    for (const DrawPathPtr &piece : pieces) {
      QVERIFY(piece->lineWidth() >= 0.2f * 6 && piece->lineWidth() <= 0.8f * 6);
      thinnest = qMin(thinnest, piece->lineWidth());
      thickest = qMax(thickest, piece->lineWidth());
    }
    QVERIFY(thinnest < thickest); // the speed changed the width
  }

  // One coat where the stroke crosses itself, while it is drawn, once committed and when
  // redrawn from the history; all three are the same pixels.
  void markerCrossingKeepsOneCoat_data() {
    QTest::addColumn<bool>("overBase");
    QTest::newRow("on a clear layer") << false;
    QTest::newRow("over a base picture") << true;
  }
  void markerCrossingKeepsOneCoat() {
    QFETCH(bool, overBase);
    SketchTestScene window;
    SketchView *sketch = window.page().sketchView();
    if (overBase)
      sketch->initContentImage(solidBase(QColor(200, 180, 120)));
    MarkPenTool *marker = MarkPenTool::sharedMarkPenTool();
    marker->setCurrentColor(QColor(0, 0, 255, 128));
    marker->setLineWidth(20);
    window.page().setActiveTool(marker);
    // How much ink a pixel shows: its alpha on a clear layer, the red it lost over the base.
    const auto ink = [overBase](QRgb pixel) {
      // Over the base, a blue coat at alpha 128 keeps about half of red 200, so one coat scores
      // about 100; on a clear layer it scores alpha 128.
      return overBase ? 200 - qRed(pixel) : qAlpha(pixel);
    };
    const auto checkOneCoat = [&](const QImage &flat) {
      // Page (150, 300) lies on the first leg only, so it gives a single coat.
      const int single = ink(flat.pixel(2 * 150, 2 * 300));
      QVERIFY2(qAbs(single - (overBase ? 100 : 128)) <= 2, qPrintable(QString::number(single)));
      int darkest = 0;
      // The third leg meets y = 300 at x = 325, inside this box, so any double coat there would
      // exceed the single one.
      for (int y = 2 * 280; y < 2 * 320; ++y)
        for (int x = 2 * 280; x < 2 * 330; ++x)
          darkest = qMax(darkest, ink(flat.pixel(x, y)));
      QCOMPARE(darkest, single);
    };
    // Right, up, then down-left across the first leg: the stroke crosses itself at (300, 300).
    QList<QPointF> points = line({100, 300}, {400, 300});
    points += line({400, 300}, {400, 150}).mid(1);
    points += line({400, 150}, {250, 450}).mid(1);
    // Kept to check that undoing the stroke restores the layer exactly.
    const QImage before = sketch->contentImage();
    window.touchPress(0, points.first());
    for (const QPointF &p : points.mid(1))
      window.touchMove(0, p);
    const QImage live = sketch->contentImage();
    checkOneCoat(live);
    window.touchRelease(0, points.last());
    QCOMPARE(sketch->drawables().size(), size_t(1));
    QVERIFY(sketch->temps().empty());
    // Committing must not change the pixels drawn live.
    QCOMPARE(sketch->contentImage(), live);
    // Undone and redone through the undo history.
    QVERIFY(window.page().undoManager()->undo());
    QCOMPARE(sketch->contentImage(), before);
    QVERIFY(window.page().undoManager()->redo());
    QCOMPARE(sketch->contentImage(), live);
    // Redrawn from the whole history, as a new size does.
    sketch->setSize(sketch->boundingRect().size());
    QCOMPARE(sketch->contentImage(), live);
    // And the screen shows the layer.
    const QColor shown = window.grabWindow().pixel(window.toViewport({300, 300}));
    QVERIFY(shown.blue() > shown.red() + 40);
  }

  void rubberLeavesTransparentPixels() {
    SketchTestScene window;
    SketchView *sketch = window.page().sketchView();
    sketch->initContentImage(solidBase(QColor(200, 180, 120)));
    window.page().setActiveTool(PenTool::sharedPenTool());
    window.touchStroke(line({100, 200}, {100, 500}));
    RubberTool::sharedRubberTool()->setLineWidth(26);
    window.page().setActiveTool(RubberTool::sharedRubberTool());
    // A rubber 26 wide along y = 350 clears both the pen stroke at x = 100 and the base beside it.
    window.touchStroke(line({50, 350}, {400, 350}));
    const QImage flat = sketch->contentImage();
    QCOMPARE(qAlpha(flat.pixel(2 * 100, 2 * 350)), 0); // over the stroke
    QCOMPARE(qAlpha(flat.pixel(2 * 300, 2 * 350)), 0); // over the base only
    // Page (300, 300) is 50 points above the rubber's line, beyond its half width of 13, so the
    // base stays opaque there.
    QCOMPARE(qAlpha(flat.pixel(2 * 300, 2 * 300)), 255);
    QCOMPARE(qGray(flat.pixel(2 * 100, 2 * 250)), 0);
    // Two strokes, so two undo steps.
    QCOMPARE(window.page().counts().undoCount(), 2);
  }

  void clearAndItsUndo() {
    SketchTestScene window;
    SketchView *sketch = window.page().sketchView();
    sketch->initContentImage(solidBase(QColor(200, 180, 120)));
    window.page().setActiveTool(PenTool::sharedPenTool());
    window.touchStroke(line({100, 200}, {300, 200}));
    const QImage before = sketch->contentImage();
    sketch->clearView();
    QImage cleared = sketch->contentImage();
    QImage transparent(cleared.size(), cleared.format());
    transparent.fill(Qt::transparent);
    // The expected image gets the same device pixel ratio of 2 as the layer, whose
    // device-independent size must equal the view's bounding rect.
    transparent.setDevicePixelRatio(2);
    QCOMPARE(cleared, transparent);
    QCOMPARE(cleared.deviceIndependentSize(), sketch->boundingRect().size());
    window.touchStroke(line({100, 400}, {300, 400})); // drawn on the cleared layer
    QCOMPARE(qGray(sketch->contentImage().pixel(2 * 200, 2 * 400)), 0);
    // The first undo takes back the stroke drawn after the clear, the second takes back the clear
    // itself.
    QVERIFY(window.page().undoManager()->undo());
    QVERIFY(window.page().undoManager()->undo());
    QCOMPARE(sketch->contentImage(), before);
    // Redo reapplies only the clear, leaving the layer fully transparent.
    QVERIFY(window.page().undoManager()->redo());
    QCOMPARE(sketch->contentImage(), transparent);
  }

  void secondFingerNeitherStartsNorDisturbs() {
    SketchTestScene window;
    window.page().setActiveTool(PenTool::sharedPenTool());
    // Spacing 6 gives 51 points for the first line and 48 for the second.
    const QList<QPointF> first = line({100, 100}, {100, 400}, 6);
    const QList<QPointF> second = line({400, 100}, {600, 300}, 6);
    window.touchPress(0, first.first());
    for (int i = 1; i < first.size(); ++i) {
      // The second finger goes down at the first finger's fifth move, moves through second[1] to
      // second[24], and lifts at second[25], all while the first finger keeps moving.
      if (i == 5)
        window.touchPress(1, second.first());
      if (i > 5 && i < 30)
        window.touchMove(1, second.at(i - 5));
      if (i == 30)
        window.touchRelease(1, second.at(25));
      window.touchMove(0, first.at(i));
    }
    window.touchRelease(0, first.last());
    SketchView *sketch = window.page().sketchView();
    QCOMPARE(sketch->drawables().size(), size_t(1));
    // Only the first finger's line at x = 100, plus its half width, is committed.
    QVERIFY(sketch->drawables().front()->frame().right() < 120);
    const QImage flat = sketch->contentImage();
    for (const QPointF &p : second)
      QCOMPARE(qAlpha(flat.pixel((2 * p).toPoint())), 0);
    // Every seventh pixel along the first line at pixel x 200 is inked, so the second finger broke
    // nothing.
    for (int y = 2 * 110; y < 2 * 390; y += 7)
      QVERIFY2(qAlpha(flat.pixel(200, y)) > 200, qPrintable(QString::number(y)));
  }

  // Taps count by the events' own times, however fast the test delivers them: a second tap a
  // frame after the first counts 2, one after a pause longer than the double-click interval 1.
  void tapsCountByEventTime_data() {
    QTest::addColumn<bool>("mouse");
    QTest::addColumn<bool>("quick");
    QTest::addColumn<QList<int>>("tapCounts");
    QTest::newRow("touch, double tap") << false << true << QList<int>{1, 2};
    QTest::newRow("touch, taps a pause apart") << false << false << QList<int>{1, 1};
    QTest::newRow("mouse, double click") << true << true << QList<int>{1, 2};
    QTest::newRow("mouse, clicks a pause apart") << true << false << QList<int>{1, 1};
  }
  void tapsCountByEventTime() {
    QFETCH(bool, mouse);
    QFETCH(bool, quick);
    QFETCH(QList<int>, tapCounts);
    // The pause between separate taps must outlast the platform's double-click interval, or the
    // rows expecting 1, 1 would count 1, 2.
    QVERIFY(SceneInput::kPauseMs > QGuiApplication::styleHints()->mouseDoubleClickInterval());
    SketchTestScene window;
    TapRecorder recorder;
    window.page().setActiveTool(&recorder);
    SceneInput &input = window.input();
    const QPointF at(300, 300);
    if (quick) {
      mouse ? input.doubleClick(at) : input.doubleTap(at);
    } else {
      mouse ? input.click(at) : input.tap(at);
      mouse ? input.click(at) : input.tap(at);
    }
    // recorder, declared after window, is destroyed first, so the page stops holding it as its
    // active tool before then.
    window.page().setActiveTool(nullptr);
    QCOMPARE(recorder.tapCounts, tapCounts);
    QVERIFY(!window.page().sketched()); // the tool draws no ink
  }

  void mouseAndTabletAreOneFinger() {
    ToolTouchAdapter adapter;
    const QPointingDevice *pen = QPointingDevice::primaryPointingDevice();
    // Pressure 0.4 on the press must come through unchanged on the down.
    QTabletEvent press(QEvent::TabletPress, pen, QPointF(10, 20), QPointF(10, 20), 0.4, 0, 0, 0, 0,
                       0, Qt::NoModifier, Qt::LeftButton, Qt::LeftButton);
    QTabletEvent move(QEvent::TabletMove, pen, QPointF(15, 25), QPointF(15, 25), 0.6, 0, 0, 0, 0, 0,
                      Qt::NoModifier, Qt::NoButton, Qt::LeftButton);
    const QList<ToolTouch> down = adapter.translate(&press);
    const QList<ToolTouch> moved = adapter.translate(&move);
    QCOMPARE(down.size(), 1);
    QCOMPARE(down.first().phase, ToolTouch::Down);
    QCOMPARE(down.first().touchId, ToolTouch::kPointerId);
    QCOMPARE(down.first().pressure, 0.4);
    QCOMPARE(moved.first().phase, ToolTouch::Move);
    // The move's previous position is the press point, so the adapter remembers the last sample of
    // its pointer.
    QCOMPARE(moved.first().previousPosition, QPointF(10, 20));
    // A mouse move while the pointer is down continues the same finger.
    QMouseEvent mouseMove(QEvent::MouseMove, QPointF(20, 30), QPointF(20, 30), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(adapter.translate(&mouseMove).first().touchId, ToolTouch::kPointerId);
    QMouseEvent hover(QEvent::MouseMove, QPointF(20, 30), QPointF(20, 30), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(20, 30), QPointF(20, 30),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // Checked after the release: a move with no button held is a hover and yields no touch.
    QCOMPARE(adapter.translate(&release).first().phase, ToolTouch::Up);
    QVERIFY(adapter.translate(&hover).isEmpty());
  }

  // Pictures of these strokes were taken before pressure counted; they must not change.
  void mouseAndTouchStrokesKeepTheirPixels_data() {
    QTest::addColumn<bool>("touch");
    QTest::addColumn<QString>("picture");
    QTest::newRow("mouse") << false << "pen_mouse_stroke.png";
    QTest::newRow("touch") << true << "pen_touch_stroke.png";
  }

  void mouseAndTouchStrokesKeepTheirPixels() {
    QFETCH(bool, touch);
    QFETCH(QString, picture);
    SketchTestScene window;
    window.page().setActiveTool(PenTool::sharedPenTool());
    if (touch)
      window.touchStroke(wavyStroke());
    else
      window.mouseStroke(wavyStroke());
    // Both sides become RGB32, so only colours are compared and alpha or format cannot make them
    // differ.
    const QImage shown = window.grabWindow().convertToFormat(QImage::Format_RGB32);
    QuillTest::keepSnapshot(shown, QFileInfo(picture).completeBaseName());
    const QImage expected = QImage(QStringLiteral(QUILL_TEST_DATA_DIR "/") + picture)
                                .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown, expected);
  }

  void penWidthFollowsPressureAndTilt_data() {
    QTest::addColumn<qreal>("pressure");
    QTest::addColumn<qreal>("tilt");
    QTest::addColumn<float>("widest");
    // The stroke's widest piece by the speed rule alone is 0.8 of the pen's width, 4.8.
    QTest::newRow("light") << 0.1 << 0.0 << 4.8f * 0.52f;
    QTest::newRow("half") << 0.5 << 0.0 << 4.8f;
    QTest::newRow("firm") << 1.0 << 0.0 << 4.8f * 1.6f;
    QTest::newRow("half, leaning 60 degrees") << 0.5 << 60.0 << 4.8f * 1.5f;
  }

  void penWidthFollowsPressureAndTilt() {
    QFETCH(qreal, pressure);
    QFETCH(qreal, tilt);
    QFETCH(float, widest);
    SketchTestScene window;
    window.page().setActiveTool(PenTool::sharedPenTool());
    penStroke(PenTool::sharedPenTool(), wavyStroke(), pressure, tilt);
    // An exact float comparison, so the factors must yield these widths exactly.
    QCOMPARE(widestPiece(window.page().sketchView()), widest);
  }

  // The same stroke at two pressures: the firmer one covers more of the page.
  void firmerPenDrawsWiderInk() {
    // Each pressure is drawn in its own scene so the second count sees only its own ink.
    int inked[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
      SketchTestScene window;
      window.page().setActiveTool(PenTool::sharedPenTool());
      penStroke(PenTool::sharedPenTool(), wavyStroke(), i == 0 ? 0.2 : 0.9);
      const QImage shown = window.grabWindow();
      for (int y = 250; y < 400; ++y) {
        for (int x = 80; x < 260; ++x)
          inked[i] += qGray(shown.pixel(x, y)) < 128;
      }
    }
    // The firmer stroke must darken more than twice as many window pixels in the box as the
    // lighter one.
    QVERIFY2(inked[1] > inked[0] * 2,
             qPrintable(QStringLiteral("%1 %2").arg(inked[0]).arg(inked[1])));
  }

  void markerCoatFollowsTheFirmestPress() {
    SketchTestScene window;
    MarkPenTool *marker = MarkPenTool::sharedMarkPenTool();
    window.page().setActiveTool(marker);
    penStroke(marker, wavyStroke(), 0.2);
    const auto *light =
        dynamic_cast<const DrawMarkStroke *>(window.page().sketchView()->drawables().back().get());
    const qreal alpha = marker->currentColor().alphaF();
    // Every sample has pressure 0.2, so the coat is 0.3 + 0.7 × 0.2 = 0.44 of the colour's alpha.
    QCOMPARE(light->opacity(), alpha * (0.3 + 0.7 * 0.2));
    penStroke(marker, wavyStroke(), 1.0);
    const auto *firm =
        dynamic_cast<const DrawMarkStroke *>(window.page().sketchView()->drawables().back().get());
    // At pressure 1.0 the factor reaches 1, so the coat equals the colour's own alpha.
    QCOMPARE(firm->opacity(), alpha);
  }
};

QUILL_TEST(DrawingToolsTest)
#include "DrawingToolsTest.moc"
