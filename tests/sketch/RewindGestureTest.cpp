#include "ManualAnimationDriver.h"
#include "QuillTest.h"
#include "SketchTestScene.h"

#include "common/FolderPaths.h"

#include "sketch/MarkPenTool.h"
#include "sketch/PenTool.h"
#include "sketch/QNRewindGestureRecognizer.h"
#include "sketch/QNRewindView.h"
#include "sketch/SketchView.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QTest>
#include <cmath>

namespace {
constexpr qreal kRadius = 200;

// The page point at angle degrees anticlockwise from the right of the page's centre.
QPointF around(const TestPageItem &page, qreal degrees) {
  const qreal a = qDegreesToRadians(degrees);
  return page.boundingRect().center() + QPointF(kRadius * std::cos(a), -kRadius * std::sin(a));
}

void drawStrokes(SketchTestScene &window, int count) {
  window.page().setActiveTool(PenTool::sharedPenTool());
  for (int i = 0; i < count; ++i)
    window.touchStroke({{100.0 + 20 * i, 100}, {110.0 + 20 * i, 160}, {120.0 + 20 * i, 220}});
}

// Turns finger 0 from one angle to another in steps of at most 10 degrees.
void turn(SketchTestScene &window, qreal from, qreal to) {
  const int steps = qCeil(qAbs(to - from) / 10);
  for (int i = 1; i <= steps; ++i)
    window.touchMove(0, around(window.page(), from + (to - from) * i / steps));
}

// With finger 0 down, finger 1 joins and both are held still until the hold time has passed on
// the test's clock.
void holdSecondFinger(SketchTestScene &window, ManualAnimationDriver &clock) {
  QNRewindGestureRecognizer *recognizer = window.page().recognizer();
  window.touchPress(1, QPointF(120, 880));
  QVERIFY(recognizer->isHolding());
  clock.advance(recognizer->minimumPressDuration() - 50);
  QVERIFY(recognizer->isHolding());
  QVERIFY(!recognizer->rewindBegin());
  clock.advance(100);
  QVERIFY(!recognizer->isHolding());
}

void holdTwoFingers(SketchTestScene &window, ManualAnimationDriver &clock, qreal startAngle) {
  window.touchPress(0, around(window.page(), startAngle));
  holdSecondFinger(window, clock);
}

// The gray of the screen at a page point.
int shownGray(SketchTestScene &window, const QPointF &pagePoint) {
  return qGray(window.grabWindow().pixel(window.toViewport(pagePoint)));
}
} // namespace

// Undo and redo by turning two fingers around the page's centre, and by keys.
class RewindGestureTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { setResourceFolder(QUILL_RESOURCE_DIR); }
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void directionIsAnticlockwiseOnScreen_data() {
    QTest::addColumn<QPointF>("vector");
    QTest::addColumn<qreal>("angle");
    QTest::newRow("right") << QPointF(5, 0) << 0.0;
    QTest::newRow("up") << QPointF(0, -5) << M_PI / 2;
    QTest::newRow("left") << QPointF(-5, 0) << M_PI;
    QTest::newRow("down") << QPointF(0, 5) << 3 * M_PI / 2;
    QTest::newRow("zero") << QPointF(0, 0) << 0.0;
  }
  void directionIsAnticlockwiseOnScreen() {
    QFETCH(QPointF, vector);
    QFETCH(qreal, angle);
    QVERIFY(qAbs(QNRewindGestureRecognizer::direction(vector) - angle) < 1e-9);
  }

  void rotationReadsTheSmallTurn_data() {
    QTest::addColumn<qreal>("from");
    QTest::addColumn<qreal>("to");
    QTest::addColumn<qreal>("turn");
    QTest::newRow("anticlockwise") << 30.0 << 50.0 << 20.0;
    QTest::newRow("clockwise") << 50.0 << 30.0 << -20.0;
    QTest::newRow("across the axis anticlockwise") << 350.0 << 10.0 << 20.0;
    QTest::newRow("across the axis clockwise") << 10.0 << 350.0 << -20.0;
  }
  void rotationReadsTheSmallTurn() {
    QFETCH(qreal, from);
    QFETCH(qreal, to);
    QFETCH(qreal, turn);
    auto at = [](qreal d) {
      return QPointF(100 * std::cos(qDegreesToRadians(d)), -100 * std::sin(qDegreesToRadians(d)));
    };
    const qreal x = QNRewindGestureRecognizer::rotation(QPointF(0, 0), at(from), at(to));
    QVERIFY2(qAbs(x - qDegreesToRadians(turn)) < 1e-9, qPrintable(QString::number(x)));
    QCOMPARE(QNRewindGestureRecognizer::rotation(QPointF(0, 0), QPointF(3, 0), QPointF(0, 5)), 0.0);
  }

  void halfTurnsUndoAndRedo() {
    ManualAnimationDriver clock;
    SketchTestScene window;
    drawStrokes(window, 3);
    SketchView *sketch = window.page().sketchView();
    const QImage withThree = sketch->contentImage();
    holdTwoFingers(window, clock, 340);
    QVERIFY(window.page().recognizer()->rewindBegin());
    QVERIFY(window.page().rewindView()->isVisible());
    QCOMPARE(window.page().rewindView()->rewindStep(), 3u);
    turn(window, 340, 340 + 170); // crosses the positive x axis; a little less than half a turn
    QCOMPARE(sketch->drawables().size(), size_t(3));
    turn(window, 510, 340 + 190);
    QCOMPARE(sketch->drawables().size(), size_t(2));
    QCOMPARE(window.page().counts().redoCount(), 1);
    turn(window, 530, 370); // back clockwise, not yet to where the undo happened
    QCOMPARE(sketch->drawables().size(), size_t(2));
    turn(window, 370, 330); // back past the half turn that undid the step
    QCOMPARE(sketch->drawables().size(), size_t(3));
    QCOMPARE(window.page().counts().redoCount(), 0);
    window.touchRelease(0, around(window.page(), 350));
    window.touchRelease(1, QPointF(120, 880));
    QVERIFY(!window.page().recognizer()->rewindBegin());
    QVERIFY(!window.page().rewindView()->isVisible());
    // The fingers of the gesture drew nothing.
    QCOMPARE(sketch->contentImage(), withThree);
  }

  void turningPastAllStepsDoesNothingMore() {
    ManualAnimationDriver clock;
    SketchTestScene window;
    drawStrokes(window, 1);
    holdTwoFingers(window, clock, 0);
    turn(window, 0, 720);
    QVERIFY(window.page().sketchView()->drawables().empty());
    QCOMPARE(window.page().rewindView()->progress(), 1.0f);
    turn(window, 720,
         720 - 170); // the dial stopped at 1: less than half a turn back redoes nothing
    QVERIFY(window.page().sketchView()->drawables().empty());
    window.touchRelease(0, around(window.page(), 0));
    window.touchRelease(1, QPointF(120, 880));
  }

  void rewindCancelsTheMarkerStroke() {
    ManualAnimationDriver clock;
    SketchTestScene window;
    MarkPenTool::sharedMarkPenTool()->setCurrentColor(QColor(0, 0, 255, 128));
    window.page().setActiveTool(MarkPenTool::sharedMarkPenTool());
    // The marker draws an arc, shown while the finger is down, before the second finger comes.
    window.touchPress(0, around(window.page(), 30));
    turn(window, 30, 90);
    const int paper = shownGray(window, around(window.page(), 0));
    QVERIFY(shownGray(window, around(window.page(), 60)) < paper - 40);
    holdSecondFinger(window, clock);
    QVERIFY(window.page().recognizer()->rewindBegin());
    QCOMPARE(shownGray(window, around(window.page(), 60)), paper); // the arc is gone
    turn(window, 90, 150);
    window.touchRelease(0, around(window.page(), 150));
    window.touchRelease(1, QPointF(120, 880));
    QVERIFY(window.page().sketchView()->drawables().empty());
    QVERIFY(window.page().sketchView()->temps().empty());
  }

  void movingBeforeTheHoldDoesNotStart() {
    ManualAnimationDriver clock;
    SketchTestScene window;
    drawStrokes(window, 2);
    window.touchPress(0, around(window.page(), 0));
    window.touchPress(1, QPointF(120, 880));
    QVERIFY(window.page().recognizer()->isHolding());
    window.touchMove(1, QPointF(125, 880));
    // The hold is given up, so its time passing cannot start the rewind.
    QCOMPARE(window.page().recognizer()->state(), QNRewindGestureRecognizer::Failed);
    QVERIFY(!window.page().recognizer()->isHolding());
    clock.advance(2 * window.page().recognizer()->minimumPressDuration());
    QVERIFY(!window.page().recognizer()->rewindBegin());
    window.touchRelease(0, around(window.page(), 0));
    window.touchRelease(1, QPointF(125, 880));
    // No rewind: the first finger's tap stays as the dot it made, nothing was undone.
    QCOMPARE(window.page().counts().undoCount(), 3);
    QCOMPARE(window.page().sketchView()->drawables().size(), size_t(3));
  }

  void undoKeys() {
    SketchTestScene window;
    drawStrokes(window, 2);
    SketchView *sketch = window.page().sketchView();
    window.pressKey(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(sketch->drawables().size(), size_t(1));
    window.pressKey(Qt::Key_Z, Qt::ControlModifier);
    window.pressKey(Qt::Key_Z, Qt::ControlModifier); // nothing left
    QCOMPARE(sketch->drawables().size(), size_t(0));
    window.pressKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(sketch->drawables().size(), size_t(1));
    QCOMPARE(window.page().counts().undoCount(), 1);
    QCOMPARE(window.page().counts().redoCount(), 1);
  }

  void dialShowsStepsAndSectors() {
    QNRewindView dial;
    QImage image(260, 260, QImage::Format_ARGB32_Premultiplied);
    auto render = [&] {
      image.fill(Qt::transparent);
      QPainter painter(&image);
      dial.paint(&painter, nullptr, nullptr);
    };
    render();
    QCOMPARE(qAlpha(image.pixel(130, 130)), 128); // the face only
    QCOMPARE(qAlpha(image.pixel(130, 14)), 128);  // no dot
    dial.setRewindStep(30);
    dial.setProgress(40);
    QCOMPARE(dial.progress(), 30.0f);
    dial.setProgress(0);
    render();
    QCOMPARE(qRed(image.pixel(130, 14)), 255); // the first dot, at twelve o'clock
    const qreal a = 2 * M_PI / 20;             // twenty dots however many steps
    QCOMPARE(qRed(image.pixel(qRound(130 + 116 * std::sin(a)), qRound(130 - 116 * std::cos(a)))),
             255);
    QVERIFY(qAlpha(image.pixel(130, 60)) > 160); // the whole disc still to rewind
    dial.setProgress(15);
    render();
    // From twelve o'clock clockwise to the hour hand (at six) is still to rewind.
    QVERIFY(qAlpha(image.pixel(160, 130)) > 160);
    QCOMPARE(qAlpha(image.pixel(100, 130)), 128);
  }

  // The dial mid-rewind as the screen shows it: 2.4 of 8 steps rewound, so the hour hand
  // points 0.3 of a turn anticlockwise from twelve, the minute hand 0.4, and clockwise
  // from twelve lie the part of the step still to go (darkest), then the steps still to
  // rewind, then the face alone. Kept for a person to look at on request.
  void dialMidRewindShowsHandsAndSectors() {
    const QColor paper(252, 250, 240);
    QGraphicsScene scene(0, 0, 300, 300);
    scene.setBackgroundBrush(paper);
    auto *dial = new QNRewindView(QRectF(20, 20, 260, 260));
    scene.addItem(dial);
    dial->setRewindStep(8);
    dial->setProgress(2.4f);
    QImage image(600, 600, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter);
    painter.end();
    QuillTest::keepSnapshot(image, QStringLiteral("rewind-dial"));
    // The picture's pixel at radius r from the dial's centre, clockwise degrees from twelve.
    const auto at = [&image](qreal r, qreal clockwise) {
      const qreal a = qDegreesToRadians(clockwise);
      return QColor(
          image.pixel(qRound(2 * (150 + r * std::sin(a))), qRound(2 * (150 - r * std::cos(a)))));
    };
    struct Probe {
      const char *what;
      qreal radius, clockwise;
      int grayFrom, grayTo;
    };
    // Each coat of the dial is black at half alpha: 252 halves to 126, 63 and 31.
    const Probe probes[] = {
        {"the step still to go", 90, 100, 24, 38},
        {"steps still to rewind", 90, 234, 56, 70},
        {"rewound: the face alone", 90, 300, 119, 133},
        {"a step's dot, at twelve", 116, 0, 245, 255},
        {"beyond the dial", 140, 45, 245, 255},
        {"the hour hand", 50, 360 - 108, 200, 255},
    };
    for (const Probe &probe : probes) {
      const int gray = qGray(at(probe.radius, probe.clockwise).rgb());
      QVERIFY2(gray >= probe.grayFrom && gray <= probe.grayTo,
               qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(probe.what)).arg(gray)));
    }
    // The minute hand is orange, past the hour hand's reach.
    const QColor minute = at(80, 360 - 144);
    QVERIFY2(minute.red() > 200 && minute.blue() < 140 && minute.red() - minute.blue() > 100,
             qPrintable(minute.name()));
  }
};

QUILL_TEST(RewindGestureTest)
#include "RewindGestureTest.moc"
