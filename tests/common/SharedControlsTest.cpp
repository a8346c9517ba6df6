/*
 * Tests three shared controls. For QNCircleProgressView it checks geometry, progress clamping and
 * drawing, sampling pixels from the rendered ring. For QNSwitch it checks taps, drags and target
 * callbacks in a real scene. For QNScrollTitleView it checks that a title that fits stays centred,
 * while a longer one scrolls to its right end and back on the manual clock.
 */
#include "QuillTest.h"

#include "ManualAnimationDriver.h"
#include "SceneFixture.h"
#include "common/QNCircleProgressView.h"
#include "common/QNScrollTitleView.h"
#include "common/QNSwitch.h"
#include "common/ViewHelpers.h"

#include <QImage>

#include <cmath>
#include <numbers>

namespace {
// The ring's colour at angle degrees (anticlockwise from three o'clock) on its circle.
QColor ringColourAt(const QNCircleProgressView &ring, qreal degrees) {
  // Renders the ring, then samples the point at its radius from the centre along the given angle.
  // The sine is negated because scene y grows downward, so 90 degrees lies straight above the
  // centre.
  const QImage image = imageFromView(&ring);
  const qreal a = degrees * std::numbers::pi / 180;
  const QPointF centre = ring.boundingRect().center();
  const QPointF p = centre + ring.radius() * QPointF(std::cos(a), -std::sin(a));
  return image.pixelColor((p * image.devicePixelRatio()).toPoint());
}

// Red marks progress and grey the unfilled part, so a sample tells filled from empty. The caller
// owns the ring.
QNCircleProgressView *colouredRing(qreal progress) {
  auto *ring = new QNCircleProgressView(40);
  ring->setInnerColor(Qt::red);
  ring->setEmptyColor(Qt::gray);
  ring->setProgress(progress);
  return ring;
}
} // namespace

// The ring, the slide switch and the scrolling title.
class SharedControlsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }
  void ringSizeAndClampedProgress() {
    QNCircleProgressView ring(40);
    // Radius 40 gives a 95 x 95 item. Radius 20 shrinks it to 55 x 55 around the same centre, 100
    // + 47.5 = 147.5, so its top-left becomes 147.5 − 27.5 = 120.
    QCOMPARE(ring.boundingRect(), QRectF(0, 0, 95, 95));
    ring.setPos(100, 100);
    ring.setRadius(20);
    QCOMPARE(ring.sceneBoundingRect(), QRectF(120, 120, 55, 55)); // same centre
    ring.setOuterWidth(5);
    QCOMPARE(ring.sceneBoundingRect().center(), QPointF(147.5, 147.5));
    // Progress is clamped into the range 0 to 1.
    ring.setProgress(1.5);
    QCOMPARE(ring.progress(), 1.0);
    ring.setProgress(-0.2);
    QCOMPARE(ring.progress(), 0.0);
  }

  void ringDrawsClockwiseFromNine() {
    std::unique_ptr<QNCircleProgressView> quarter(colouredRing(0.25));
    // Quarter progress, drawn clockwise from nine o'clock, fills 180 down to 90 degrees in this
    // anticlockwise measure, so 135 is red while 0 and 225 are grey.
    QCOMPARE(ringColourAt(*quarter, 135), QColor(Qt::red)); // between nine and twelve
    QCOMPARE(ringColourAt(*quarter, 0), QColor(Qt::gray));
    QCOMPARE(ringColourAt(*quarter, 225), QColor(Qt::gray));
    std::unique_ptr<QNCircleProgressView> over(colouredRing(1.5));
    std::unique_ptr<QNCircleProgressView> full(colouredRing(1));
    for (qreal degrees : {0, 90, 270})
      QCOMPARE(ringColourAt(*over, degrees), QColor(Qt::red));
    // Clamping makes 1.5 draw exactly like full progress, and −0.2 exactly like none.
    QCOMPARE(imageFromView(over.get()), imageFromView(full.get()));
    std::unique_ptr<QNCircleProgressView> below(colouredRing(-0.2));
    std::unique_ptr<QNCircleProgressView> none(colouredRing(0));
    QCOMPARE(imageFromView(below.get()), imageFromView(none.get()));
  }

  void switchTapsAndDrags() {
    SceneFixture window;
    auto *toggle = new QNSwitch(QRectF(100, 100, 80, 30), QPixmap(), QPixmap(), QPixmap());
    window.scene.addItem(toggle);
    QObject target;
    QList<int> heard;
    toggle->setTarget(&target, [&](QNSwitch *sender) { heard << sender->state(); });
    // The knob travels from 0 when off to 50 when on, inside the 80-wide switch.
    QCOMPARE(toggle->knobLeft(), 0.0);
    QCOMPARE(toggle->leftImageOpacity(), 1.0);

    window.input.click({160, 115}); // a tap anywhere flips it
    QCOMPARE(toggle->state(), 1);
    QCOMPARE(toggle->knobLeft(), 50.0);
    QCOMPARE(toggle->rightImageOpacity(), 1.0);
    toggle->setState(1); // unchanged: nobody is told
    QCOMPARE(heard, QList<int>{1});

    // Dragging the knob back a little cross-fades, but stays on; letting go snaps right.
    window.input.press({165, 115});
    // A 15 px drag left from on moves the knob to 35. The left image opacity is 1 − 35/50 = 0.3,
    // and the state stays on.
    window.input.move({150, 115});
    QCOMPARE(toggle->knobLeft(), 35.0);
    QCOMPARE(toggle->leftImageOpacity(), 1 - 0.7);
    window.input.release({150, 115});
    QCOMPARE(toggle->state(), 1);
    QCOMPARE(toggle->knobLeft(), 50.0);

    // Past the middle and let go: off, snapped to the left edge.
    window.input.press({165, 115});
    // A 45 px drag to 120 passes the middle, so the state turns off during the drag. Release snaps
    // the knob to 0, and the target has heard 1 and then 0.
    window.input.move({120, 115});
    QCOMPARE(toggle->state(), 0);
    window.input.release({120, 115});
    QCOMPARE(toggle->knobLeft(), 0.0);
    QCOMPARE(heard, (QList<int>{1, 0}));

    // Dragging from off the knob moves nothing.
    window.input.press({170, 115});
    window.input.move({130, 115});
    window.input.release({130, 115});
    QCOMPARE(toggle->knobLeft(), 0.0);
    QCOMPARE(toggle->state(), 0);

    // Once the target is removed, later changes go unreported.
    toggle->removeTarget();
    toggle->setState(1);
    QCOMPARE(heard.size(), 2);
  }

  // A target destroyed while registered stops the callbacks, with no call to removeTarget.
  void switchForgetsAGoneTarget() {
    QNSwitch toggle(QRectF(0, 0, 80, 30), QPixmap(), QPixmap(), QPixmap());
    int heard = 0;
    {
      QObject target;
      toggle.setTarget(&target, [&](QNSwitch *) { ++heard; });
      toggle.setState(1);
    }
    toggle.setState(0);
    QCOMPARE(heard, 1);
  }

  // "Rec" fits in 300, so animating starts no scroll, the label fills the rect and the duration is
  // 0.
  void shortTitleStaysCentred() {
    QNScrollTitleView title(QRectF(0, 0, 300, 32));
    title.setTitle("Rec");
    title.startAnimating();
    QVERIFY(title.isAnimating());
    QVERIFY(!title.isScrolling());
    QCOMPARE(title.labelRect(), QRectF(0, 0, 300, 32));
    QCOMPARE(title.scrollDuration(), 0);
  }

  // The scroll lasts overhang × 100 ms. Half of that reaches the right end, and the other half
  // returns to the left end before the scroll repeats.
  void longTitleScrollsThereAndBack() {
    ManualAnimationDriver clock;
    QNScrollTitleView title(QRectF(0, 0, 75, 32));
    title.setTitle("A recording with a rather long name");
    const qreal overhang = title.labelRect().width() - 75;
    QVERIFY(overhang > 20);
    QCOMPARE(title.labelRect().center().x(), 37.5); // centred while still
    QCOMPARE(title.scrollDuration(), qRound(overhang * 100));
    title.startAnimating();
    QVERIFY(title.isScrolling());
    QVERIFY(qAbs(title.labelRect().left()) < 0.5); // starts at its left end
    clock.advance(title.scrollDuration() / 2);
    QVERIFY(qAbs(title.labelRect().right() - 75) < 0.5); // there: its right end shows
    clock.advance(title.scrollDuration() / 4);
    QVERIFY(title.labelRect().left() < -1 && title.labelRect().right() > 76); // on its way back
    clock.advance(title.scrollDuration() / 4);
    QVERIFY(qAbs(title.labelRect().left()) < 0.5); // back at its left end, and round again
    QVERIFY(title.isScrolling());
    // A new title that fits ends the scroll, and a long one starts it again while still animating.
    title.setTitle("Rec"); // a new text that fits ends the scroll
    QVERIFY(!title.isScrolling());
    title.setTitle("A recording with a rather long name");
    QVERIFY(title.isScrolling());
    title.stopAnimating();
    QVERIFY(!title.isScrolling());
    QCOMPARE(title.labelRect().center().x(), 37.5);
  }
};

QUILL_TEST(SharedControlsTest)
#include "SharedControlsTest.moc"
