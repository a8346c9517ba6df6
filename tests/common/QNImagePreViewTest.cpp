/*
 * Tests the full-screen picture preview in a SceneFixture, with a temporary home folder, a local
 * PictureServer, an ImageCacheManager and a manual animation clock, all rebuilt for each test. A
 * preview opens from a small blue source rect: a flip view turns from the source into the
 * thumbnail, and only after the turn does the image view appear and the full picture load through
 * the cache manager. The tests then check the loading states, closing by a tap on the backdrop,
 * double-tap zoom, local files, a failed fetch, and the clip button's signal and notification.
 */
#include "QuillTest.h"

#include "ManualAnimationDriver.h"
#include "PictureServer.h"
#include "SceneFixture.h"
#include "common/ExcerptNotifications.h"
#include "common/FolderPaths.h"
#include "common/ImageCacheManager.h"
#include "common/ImageFlipView.h"
#include "common/NotificationCenter.h"
#include "common/QNActivityIndicator.h"
#include "common/QNButton.h"
#include "common/QNImagePreView.h"
#include "common/ZoomableImageView.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

namespace {
// The small picture on screen that the preview opens from.
const QRectF kSource(100, 800, 40, 30);
// The centre of the 768 x 1024 scene, where a fitted picture lies.
constexpr QPointF kMiddle(384, 512);

// Compares two rects by the distance between their top-left corners and between their bottom-right
// corners, since the flip frame mid-turn lands within a pixel or two of its target.
bool near(const QRectF &a, const QRectF &b, qreal tolerance) {
  return QLineF(a.topLeft(), b.topLeft()).length() < tolerance &&
         QLineF(a.bottomRight(), b.bottomRight()).length() < tolerance;
}

// Within one step a channel: blending rounds either way.
bool nearColor(const QColor &a, const QColor &b) {
  return qAbs(a.red() - b.red()) <= 1 && qAbs(a.green() - b.green()) <= 1 &&
         qAbs(a.blue() - b.blue()) <= 1;
}

// Formats a rect for failure messages, for example "0,224 768x576".
QString describe(const QRectF &rect) {
  return QStringLiteral("%1,%2 %3x%4")
      .arg(rect.x())
      .arg(rect.y())
      .arg(rect.width())
      .arg(rect.height());
}
} // namespace

// The full-screen picture preview: its opening turn, the load through the image cache, closing
// by a tap and the clip button's hand-over.
class QNImagePreViewTest : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> home;
  // Rebuilt in init. Cleanup destroys the scene first, so the preview items in it go before the
  // cache manager and the server.
  std::unique_ptr<ManualAnimationDriver> animations;
  std::unique_ptr<SceneFixture> fixture;
  std::unique_ptr<PictureServer> server;
  std::unique_ptr<ImageCacheManager> manager;
  // Owned by the scene: the blue rect that previews open from.
  QGraphicsRectItem *source = nullptr;

  // A preview of the server's path, opened from the source and turned to its end.
  QPointer<QNImagePreView> openPreview(const QString &path) {
    // Returns null if showFromView refuses. Otherwise it advances 20 ms past the flip, so the turn
    // has ended when it returns.
    QPointer<QNImagePreView> preview = new QNImagePreView(manager.get());
    preview->setImageUrl(server->address(path).toString());
    if (!preview->showFromView(source))
      return {};
    animations->advance(QNImagePreView::kFlipMs + 20);
    return preview;
  }

private Q_SLOTS:
  void init() {
    QuillTest::failOnUnexpectedWarnings();
    home = std::make_unique<QTemporaryDir>();
    setHomeFolder(home->path());
    setResourceFolder(QUILL_RESOURCE_DIR);
    animations = std::make_unique<ManualAnimationDriver>();
    fixture = std::make_unique<SceneFixture>();
    server = std::make_unique<PictureServer>();
    // A 1200 x 900 red PNG, wider than the 768-wide scene, so fitting must scale it down.
    server->setAnswer("/big.png", PictureServer::answer(PictureServer::png(Qt::red, {1200, 900})));
    manager = std::make_unique<ImageCacheManager>();
    source = fixture->scene.addRect(kSource, Qt::NoPen, Qt::blue);
  }
  void cleanup() {
    fixture.reset();
    manager.reset();
    server.reset();
    animations.reset();
  }

  // A 40 x 30 thumbnail is shown at four times its size, 160 x 120, centred: (768 − 160)/2 = 304
  // and (1024 − 120)/2 = 452. A 400 x 300 thumbnail is scaled to the full width as 768 x 576, with
  // its top at (1024 − 576)/2 = 224.
  void opensTurningOutOfTheSourceIntoTheThumbnail_data() {
    QTest::addColumn<QSize>("thumbnail");
    QTest::addColumn<QRectF>("target");
    QTest::newRow("small: four times its size") << QSize(40, 30) << QRectF(304, 452, 160, 120);
    QTest::newRow("large: as large as fits") << QSize(400, 300) << QRectF(0, 224, 768, 576);
  }
  void opensTurningOutOfTheSourceIntoTheThumbnail() {
    QFETCH(QSize, thumbnail);
    QFETCH(QRectF, target);
    QImage thumb(thumbnail, QImage::Format_RGB32);
    thumb.fill(Qt::green);
    // Holding leaves requests unanswered, so the loading state stays visible.
    server->setHolding(true);
    QPointer<QNImagePreView> preview = new QNImagePreView(manager.get());
    preview->setImageUrl(server->address("/big.png").toString());
    preview->setThumbImage(thumb);
    QVERIFY(preview->showFromView(source));
    QCOMPARE(preview->parentItem(), nullptr);
    QCOMPARE(preview->scene(), &fixture->scene);
    QCOMPARE(preview->boundingRect(), fixture->scene.sceneRect());
    ImageFlipView *flip = preview->flipView();
    QVERIFY(flip);
    QCOMPARE(flip->boundingRect(), kSource); // it starts over the source
    QVERIFY(!preview->imageView()->isVisible() && !preview->extractBtn()->isVisible());

    // Just past halfway, the flip shows its back. The taps made now, one in the middle and one on
    // the source, are both refused, since the preview is still open after the turn.
    animations->advance(QNImagePreView::kFlipMs / 2 + 50);
    QVERIFY(flip->showsBack());
    QuillTest::keepSnapshot(fixture->view.grab().toImage(),
                            QStringLiteral("image_preview_turning_%1").arg(thumbnail.width()));
    fixture->input.tap(kMiddle); // refused while it turns
    fixture->input.tap(kSource.center());
    // That brings the total to kFlipMs − 10. Ten ms before the end, the frame lies within 2 px of
    // the target and nothing has been requested yet.
    animations->advance(QNImagePreView::kFlipMs / 2 - 60);
    QVERIFY2(near(flip->boundingRect(), target, 2), qPrintable(describe(flip->boundingRect())));
    QCOMPARE(server->requestCount(), 0); // the picture loads once the turn has ended

    // Now 30 ms past the end: the flip view is gone, the image view shows the thumbnail, and the
    // spinner runs while the single request goes out.
    animations->advance(40);
    QVERIFY(preview);
    QVERIFY(!preview->flipView());
    QVERIFY(preview->imageView()->isVisible());
    QCOMPARE(preview->imageView()->image(), thumb);
    QVERIFY(preview->loadingView()->isAnimating());
    QTRY_COMPARE(server->requestCount(), 1);
  }

  void showsTheLoadedPictureWithTheClipButton() {
    server->setHolding(true);
    QPointer<QNImagePreView> preview = openPreview("/big.png");
    QVERIFY(preview);
    // With no thumbnail set, the image view shows an image twice the source size, 80 x 60.
    QCOMPARE(preview->imageView()->image().size(), kSource.size().toSize() * 2); // its look
    QVERIFY(preview->loadingView()->isVisible());
    QVERIFY(!preview->extractBtn()->isVisible());
    fixture->input.tap(kMiddle); // on the thumbnail, which takes no taps: the backdrop closes
    animations->advance(QNImagePreView::kFadeMs + 50);
    QVERIFY(!preview);

    preview = openPreview("/big.png");
    // Releasing the held answer lets the load finish. The 1200 x 900 picture then sits at zoom 1.0
    // in a 768 x 576 frame at y 224.
    server->releaseAll();
    QTRY_VERIFY(!preview->loadingView()->isAnimating());
    QVERIFY(!preview->loadingView()->isVisible());
    QCOMPARE(preview->imageView()->image().size(), QSize(1200, 900));
    QVERIFY(preview->extractBtn()->isVisible());
    QCOMPARE(preview->imageView()->zoomScale(), 1.0);
    QCOMPARE(preview->imageView()->imageRect(), QRectF(0, 224, 768, 576));

    const QImage screen = fixture->view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QuillTest::keepSnapshot(screen, "image_preview");
    const auto at = [&](const QPointF &point) {
      // Points are in scene coordinates, so multiplying by the grab's device pixel ratio finds the
      // pixel on a high-density screen.
      return screen.pixelColor(point.toPoint() * screen.devicePixelRatio());
    };
    QCOMPARE(at(kMiddle), QColor(Qt::red));
    const QColor backdrop = at({384, 100}); // the white page under black at 0.3
    // White at 255 under black at 0.3 opacity blends to 255 × 0.7 = 178.5, which rounds to 179 per
    // channel.
    QVERIFY2(nearColor(backdrop, QColor(179, 179, 179)), qPrintable(backdrop.name()));
    // A point inside the clip button must differ from the backdrop, showing the button is drawn.
    QVERIFY(!nearColor(at(preview->extractBtn()->mapToScene(QPointF(10, 22))), backdrop));
  }

  // The full picture may lie on this machine, named by a file address or its path.
  void loadsThePictureFromAFile_data() {
    QTest::addColumn<bool>("asAddress");
    QTest::newRow("file address") << true;
    QTest::newRow("absolute path") << false;
  }
  void loadsThePictureFromAFile() {
    QFETCH(bool, asAddress);
    const QString path = home->filePath("photo.png");
    // The picture is saved into the temporary home folder, so loading it must never reach the
    // server.
    QVERIFY(QImage::fromData(PictureServer::png(Qt::green, {300, 400})).save(path));
    QPointer<QNImagePreView> preview = new QNImagePreView(manager.get());
    preview->setImageUrl(asAddress ? QUrl::fromLocalFile(path).toString() : path);
    QVERIFY(preview->showFromView(source));
    animations->advance(QNImagePreView::kFlipMs + 20);
    QTRY_VERIFY(preview->extractBtn()->isVisible());
    QCOMPARE(preview->imageView()->image().size(), QSize(300, 400));
    QCOMPARE(preview->imageView()->image().pixelColor(150, 200), QColor(Qt::green));
    QCOMPARE(server->requestCount(), 0);
  }

  void failedAddressLeavesTheThumbnail() {
    // On a 404 the preview logs the failed fetch, stops and hides the spinner, keeps the
    // thumbnail-sized image and shows no clip button.
    server->setAnswer("/gone.png", PictureServer::answer("missing", 404, "text/plain"));
    QuillTest::expectLogLine("remote picture not fetched", server->address("/gone.png").toString());
    QPointer<QNImagePreView> preview = openPreview("/gone.png");
    QTRY_VERIFY(!preview->loadingView()->isAnimating());
    QVERIFY(!preview->loadingView()->isVisible());
    QVERIFY(!preview->extractBtn()->isVisible());
    QCOMPARE(preview->imageView()->image().size(), kSource.size().toSize() * 2);
    fixture->input.tap(kMiddle);
    animations->advance(QNImagePreView::kFadeMs + 50);
    QVERIFY(!preview); // it still closes
  }

  void withoutAddressNothingLoads() {
    QPointer<QNImagePreView> preview = new QNImagePreView(manager.get());
    QGraphicsRectItem offScene(0, 0, 10, 10);
    // showFromView returns false for a source outside any scene. With no address set, no loading
    // view exists even after the turn.
    QVERIFY(!preview->showFromView(&offScene)); // in no scene
    QVERIFY(preview->showFromView(source));
    animations->advance(QNImagePreView::kFlipMs + 20);
    QVERIFY(!preview->loadingView());
    QCOMPARE(server->requestCount(), 0);
  }

  void singleTapBesideThePictureCloses_data() {
    QTest::addColumn<QPointF>("tapped");
    QTest::addColumn<bool>("closes");
    QTest::newRow("on the picture") << kMiddle << false;
    QTest::newRow("beside it") << QPointF(384, 100) << true;
  }
  void singleTapBesideThePictureCloses() {
    QFETCH(QPointF, tapped);
    QFETCH(bool, closes);
    QPointer<QNImagePreView> preview = openPreview("/big.png");
    QTRY_VERIFY(preview->extractBtn()->isVisible());
    fixture->input.tap(tapped);
    // A single tap waits kSingleTapDelayMs to be told apart from a double tap, so the clock covers
    // that delay plus the close fade.
    animations->advance(ZoomableImageView::kSingleTapDelayMs + QNImagePreView::kFadeMs + 50);
    QCOMPARE(preview.isNull(), closes);
    if (closes)
      return;
    // A double tap on the picture zooms to the maximum scale without closing.
    fixture->input.doubleTap(tapped); // zooms and stays open
    animations->advance(1000);
    QVERIFY(preview);
    QCOMPARE(preview->imageView()->zoomScale(), preview->imageView()->maximumZoomScale());
  }

  void clipButtonHandsThePictureOver() {
    QPointer<QNImagePreView> preview = openPreview("/big.png");
    QTRY_VERIFY(preview->extractBtn()->isVisible());
    QSignalSpy extracted(preview.data(), &QNImagePreView::imageExtracted);
    QList<Notification> posted;
    NotificationObservation observation(kWebviewExtractImageNotification, preview.data(),
                                        [&](const Notification &note) { posted.append(note); });
    const QPointF button =
        preview->extractBtn()->mapToScene(preview->extractBtn()->boundingRect().center());
    // The clip button is centred horizontally, kExtractButtonRise above the bottom edge.
    QCOMPARE(button, QPointF(384, 1024 - QNImagePreView::kExtractButtonRise));
    fixture->input.tap(button);

    QCOMPARE(extracted.size(), 1);
    const QImage picture = extracted.first().at(0).value<QImage>();
    // 1200 x 900 is scaled so its longer side is 900, giving 900 x 675. Centred on (384, 512),
    // that puts x at 384 − 450 = −66 and y at 512 − 337.5 = 174.5.
    QCOMPARE(picture.size(), QSize(900, 675)); // at most 900 a side
    QCOMPARE(picture.pixelColor(450, 337), QColor(Qt::red));
    const QRectF frame(384 - 450, 512 - 337.5, 900, 675);
    QCOMPARE(extracted.first().at(1).toRectF(), frame);
    QCOMPARE(posted.size(), 1);
    QCOMPARE(posted.first().userInfo.value(kExcerptImageKey).value<QImage>(), picture);
    QCOMPARE(posted.first().userInfo.value(kExcerptFrameInWindowKey).toRectF(), frame);
    // After the hand-over, the preview closes with the shorter quick fade.
    animations->advance(QNImagePreView::kQuickFadeMs + 20);
    QVERIFY(!preview);
  }
};

QUILL_TEST(QNImagePreViewTest)
#include "QNImagePreViewTest.moc"
