/*
 * Checks ZoomableImageView on a SceneFixture page, with a ManualAnimationDriver so that animations
 * move only when the test calls advance. Each test places a view at kOrigin and size kViewSize,
 * gives it a red picture and a TapRecorder delegate, and drives input through the fixture. It then
 * checks the zoom scale, the content offset, the picture's shown rect and the single taps
 * reported. Zoom 1 is the fit. The tables show the maximum as the zoom at which the picture
 * appears at its own pixel size.
 */
#include "QuillTest.h"

#include "ManualAnimationDriver.h"
#include "SceneFixture.h"
#include "common/ZoomableImageView.h"
#include "common/ZoomableImageViewDelegate.h"

#include <QImage>
#include <QLineF>
#include <memory>

namespace {
// The view lies at kOrigin in the scene, kViewSize large.
constexpr QPointF kOrigin(100, 100);
constexpr QSizeF kViewSize(400, 300);

QImage picture(const QSize &size, const QColor &color = Qt::red) {
  // RGB32 has no alpha, so the picture is fully opaque red.
  QImage image(size, QImage::Format_RGB32);
  image.fill(color);
  return image;
}

// Keeps each reported single tap's inImage flag, in order.
struct TapRecorder : ZoomableImageViewDelegate {
  QList<bool> taps;
  void imageZoomableViewSingleTappedInImage(ZoomableImageView *, bool inImage) override {
    taps.append(inImage);
  }
};

bool near(const QPointF &a, const QPointF &b) {
  // Positions mapped through zoom transforms are compared within a hundredth, not exactly.
  return QLineF(a, b).length() < 0.01;
}
} // namespace

// The zoomable picture on the scene: how it fits, zooms by double taps and pinches, pans, and
// reports single taps.
class ZoomableImageViewTest : public QObject {
  Q_OBJECT
  std::unique_ptr<ManualAnimationDriver> animations;
  std::unique_ptr<SceneFixture> fixture;
  ZoomableImageView *view = nullptr;
  TapRecorder recorder;

  ZoomableImageView *makeView(const QSize &pictureSize) {
    view = new ZoomableImageView(kViewSize, fixture->page);
    view->setPos(kOrigin);
    view->setImage(picture(pictureSize));
    view->setTapDelegate(&recorder);
    return view;
  }

private Q_SLOTS:
  void init() {
    QuillTest::failOnUnexpectedWarnings();
    animations = std::make_unique<ManualAnimationDriver>();
    fixture = std::make_unique<SceneFixture>();
    recorder.taps.clear();
  }
  void cleanup() {
    // The fixture goes before the animation driver, the reverse of the order they were made in.
    fixture.reset();
    animations.reset();
  }

  void fitsThePictureAndLimitsTheZoom_data() {
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<QRectF>("shown");
    QTest::addColumn<QPointF>("beside");
    QTest::addColumn<qreal>("maximumZoom");
    // A 1600 by 300 picture fits at a quarter scale as 400 by 75, centred at y 112.5. 1600 over
    // 400 gives a maximum of 4, and (200, 100) lies above the band.
    QTest::newRow("wide") << QSize(1600, 300) << QRectF(0, 112.5, 400, 75) << QPointF(200, 100)
                          << 4.0;
    // A 300 by 600 picture fits at half scale as 150 by 300, centred at x 125; 600 over 300 gives
    // 2.
    QTest::newRow("tall") << QSize(300, 600) << QRectF(125, 0, 150, 300) << QPointF(110, 150)
                          << 2.0;
    // A 100 by 60 picture is limited by width to scale 4 and shows as 400 by 240. Its maximum is
    // the inverse of 4, below the fit.
    QTest::newRow("smaller than the view")
        << QSize(100, 60) << QRectF(0, 30, 400, 240) << QPointF(200, 20) << 0.25;
    // Without a picture nothing is shown, the maximum is 1 and the whole view is white.
    QTest::newRow("no picture") << QSize() << QRectF() << QPointF(200, 150) << 1.0;
  }
  void fitsThePictureAndLimitsTheZoom() {
    QFETCH(QSize, pictureSize);
    QFETCH(QRectF, shown);
    QFETCH(QPointF, beside);
    QFETCH(qreal, maximumZoom);
    makeView(pictureSize);
    QCOMPARE(view->imageRect(), shown);
    QCOMPARE(view->maximumZoomScale(), maximumZoom);
    QCOMPARE(view->minimumZoomScale(), 1.0);
    QCOMPARE(view->zoomScale(), 1.0);
    const QImage screen = fixture->view.grab().toImage();
    const auto at = [&](const QPointF &point) {
      // The grab may be at a higher device pixel ratio, so view points are scaled to screen
      // pixels.
      return screen.pixelColor((kOrigin + point).toPoint() * screen.devicePixelRatio());
    };
    QCOMPARE(at(beside), QColor(Qt::white));
    if (!shown.isEmpty()) {
      QCOMPARE(at(shown.center()), QColor(Qt::red));
      // Inset by 2 so that rounding at the picture's edge does not land on white.
      QCOMPARE(at(shown.topLeft() + QPointF(2, 2)), QColor(Qt::red));
    }

    // A picture too small to zoom into stays fitted on a double tap.
    fixture->input.doubleTap(kOrigin + QPointF(200, 150));
    animations->advance(1000);
    QCOMPARE(view->zoomScale(), maximumZoom > 1 ? maximumZoom : 1.0);
  }

  void doubleTapZoomsInAtThePlaceThenOut() {
    // 1600 by 1200 fits the 400 by 300 view at a quarter scale, so zoom 4 is the maximum.
    makeView({1600, 1200}); // zoom 4 shows it at its own size
    const QPointF tapped(100, 75);
    fixture->input.doubleTap(kOrigin + tapped);
    // Halfway through the zoom-in animation the scale is strictly between the two ends.
    animations->advance(ZoomableImageView::kZoomInMs / 2);
    QVERIFY(view->zoomScale() > 1 && view->zoomScale() < 4);
    animations->advance(ZoomableImageView::kZoomInMs);
    QCOMPARE(view->zoomScale(), 4.0);
    // The tapped place stays under the finger: offset = place * (zoom - 1).
    QCOMPARE(view->contentOffset(), QPointF(300, 225));
    // At zoom 4 the picture has its full 1600 by 1200 size, placed at minus the content offset.
    QCOMPARE(view->imageRect(), QRectF(-300, -225, 1600, 1200));

    fixture->input.doubleTap(kOrigin + QPointF(350, 250)); // zoomed in: back to the fit
    // The expected zoom-out time is (4 minus 1) over 4 of kZoomOutMaxMs.
    const int outMs = (4 - 1) * ZoomableImageView::kZoomOutMaxMs / 4;
    animations->advance(outMs / 2);
    QVERIFY(view->zoomScale() > 1 && view->zoomScale() < 4);
    animations->advance(outMs);
    QCOMPARE(view->zoomScale(), 1.0);
    QCOMPARE(view->contentOffset(), QPointF(0, 0));
    // Waiting past the single-tap delay lets any stray single tap be reported before the check.
    animations->advance(1000);
    QVERIFY(recorder.taps.isEmpty()); // the taps of a double tap are no single taps
  }

  void pinchZoomsWithinTheLimits_data() {
    QTest::addColumn<qreal>("fromSpan");
    QTest::addColumn<qreal>("toSpan");
    QTest::addColumn<qreal>("settled");
    // 250 over 100 is 2.5, within 1 to 4, so it is kept.
    QTest::newRow("spread within") << 100.0 << 250.0 << 2.5;
    // 390 over 50 is 7.8. On release the zoom is between 4 and 7.8, then springs back to 4.
    QTest::newRow("spread past the maximum") << 50.0 << 390.0 << 4.0;
    // 40 over 300 is about 0.13, so the zoom springs back up to 1.
    QTest::newRow("closed past the minimum") << 300.0 << 40.0 << 1.0;
  }
  void pinchZoomsWithinTheLimits() {
    QFETCH(qreal, fromSpan);
    QFETCH(qreal, toSpan);
    QFETCH(qreal, settled);
    makeView({1600, 1200});
    const QPointF middle(200, 150);
    fixture->input.pinch(kOrigin + middle, fromSpan, toSpan);
    // Past a limit the fingers' zoom shows only in part, and springs back.
    const qreal fingers = toSpan / fromSpan;
    const qreal released = view->zoomScale();
    // Within the limits the zoom on release equals the ratio of the fingers' spans.
    if (qFuzzyCompare(fingers, settled))
      QCOMPARE(released, settled);
    else
      QVERIFY2(std::min(fingers, settled) < released && released < std::max(fingers, settled),
               qPrintable(QString::number(released)));
    // 50 ms past the bounce so that it has surely ended.
    animations->advance(ZoomableImageView::kBounceMs + 50);
    QCOMPARE(view->zoomScale(), settled);
    // Pinching about the middle keeps the middle place in the middle.
    QVERIFY(near(view->pointToCenterAfterRotation(), middle));
    animations->advance(1000);
    QVERIFY(recorder.taps.isEmpty());
  }

  void oneFingerPansTheZoomedPictureWithinIt() {
    makeView({1600, 1200});
    // Centring (200, 150) at zoom 4 gives offset 800 minus 200 and 600 minus 150.
    view->restoreCenterPoint({200, 150}, 4);
    QCOMPARE(view->contentOffset(), QPointF(600, 450));
    fixture->input.touchDrag(kOrigin + QPointF(200, 150), kOrigin + QPointF(150, 170));
    // The finger moves by (-50, +20) and the offset moves the opposite way, to (650, 430).
    QCOMPARE(view->contentOffset(), QPointF(650, 430));
    fixture->input.touchDrag(kOrigin + QPointF(10, 10), kOrigin + QPointF(390, 290));
    // A drag of (+380, +280) brings the offset to (270, 150), still within range.
    QCOMPARE(view->contentOffset(), QPointF(270, 150));
    fixture->input.touchDrag(kOrigin + QPointF(10, 10), kOrigin + QPointF(390, 290));
    // The same drag again would reach (-110, -130), so the offset is clamped at its minimum.
    QCOMPARE(view->contentOffset(), view->minimumContentOffset());
    for (int drag = 0; drag < 4; ++drag) // the mouse too
      fixture->input.drag(kOrigin + QPointF(390, 290), kOrigin + QPointF(0, 0));
    QCOMPARE(view->contentOffset(), view->maximumContentOffset());
    // The picture at zoom 4 is 1600 by 1200; minus the 400 by 300 view that leaves (1200, 900).
    QCOMPARE(view->maximumContentOffset(), QPointF(1200, 900));
    animations->advance(1000);
    QVERIFY(recorder.taps.isEmpty()); // a drag is no tap
  }

  void wheelZoomsAboutThePointerWithinTheLimits() {
    makeView({1600, 1200});
    const QPointF pointer(100, 75);
    // That many notches double the zoom from 1 to 2, and the offset becomes pointer times (2 minus
    // 1).
    fixture->input.wheel(kOrigin + pointer, ZoomableImageView::kWheelNotchesPerDoubling);
    QCOMPARE(view->zoomScale(), 2.0);
    QCOMPARE(view->contentOffset(), pointer); // the place under the pointer stays there
    // Twenty more notches would go past 4, so the zoom is clamped there.
    fixture->input.wheel(kOrigin + pointer, 20);
    QCOMPARE(view->zoomScale(), 4.0);
    // Forty notches back are clamped at the fit, which also brings the offset back to zero.
    fixture->input.wheel(kOrigin + pointer, -40);
    QCOMPARE(view->zoomScale(), 1.0);
    QCOMPARE(view->contentOffset(), QPointF(0, 0));

    view->setUserInteractionEnabled(false); // then the wheel reaches what lies below
    fixture->input.wheel(kOrigin + pointer, 4);
    QCOMPARE(view->zoomScale(), 1.0);
  }

  void singleTapIsToldAfterTheDoubleTapWait_data() {
    QTest::addColumn<QPointF>("tapped");
    QTest::addColumn<qreal>("zoom");
    QTest::addColumn<bool>("inImage");
    // The wide picture fills the band 112.5 to 187.5 at the fit.
    QTest::newRow("on the picture") << QPointF(200, 150) << 1.0 << true;
    QTest::newRow("beside it") << QPointF(200, 60) << 1.0 << false;
    // At zoom 4 the band grows from 75 to 300 and fills the view's height, so y 60 is on the
    // picture.
    QTest::newRow("zoomed in, on it") << QPointF(200, 60) << 4.0 << true;
  }
  void singleTapIsToldAfterTheDoubleTapWait() {
    QFETCH(QPointF, tapped);
    QFETCH(qreal, zoom);
    QFETCH(bool, inImage);
    makeView({1600, 300});
    view->restoreCenterPoint({200, 150}, zoom);
    fixture->input.tap(kOrigin + tapped);
    // Twenty ms before the double-tap wait ends nothing has been told; 40 ms more passes it.
    animations->advance(ZoomableImageView::kSingleTapDelayMs - 20);
    QVERIFY(recorder.taps.isEmpty());
    animations->advance(40);
    QCOMPARE(recorder.taps, QList<bool>{inImage});
    fixture->input.click(kOrigin + tapped); // the mouse too
    animations->advance(ZoomableImageView::kSingleTapDelayMs + 20);
    QCOMPARE(recorder.taps, (QList<bool>{inImage, inImage}));
  }

  void resizeKeepsThePlaceAndZoom() {
    makeView({1600, 1200});
    view->restoreCenterPoint({150, 100}, 2);
    view->setSize({300, 300});
    QCOMPARE(view->zoomScale(), 2.0);
    QVERIFY(near(view->pointToCenterAfterRotation(), {150, 100}));
    // At 300 by 300 the width limits the fit to 300 over 1600, so the maximum becomes 1600 over
    // 300.
    QCOMPARE(view->maximumZoomScale(), 1600.0 / 300);

    view->restoreCenterPoint({150, 100}, 1); // at the fit it fits again
    view->setSize({200, 100});
    QCOMPARE(view->zoomScale(), 1.0);
    QCOMPARE(view->contentOffset(), QPointF(0, 0));
    // At the fit the view refits: scale is the smaller of 200 over 1600 and 100 over 1200, which
    // is 1 over 12. That gives 400 over 3 by 100, centred at x 100 over 3.
    QCOMPARE(view->imageRect(), QRectF(100.0 / 3, 0, 400.0 / 3, 100));
  }
};

QUILL_TEST(ZoomableImageViewTest)
#include "ZoomableImageViewTest.moc"
