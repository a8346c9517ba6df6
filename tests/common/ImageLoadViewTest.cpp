/*
 * Places ImageLoadView items on a SceneFixture page and grabs pixels from the fixture's view to
 * check what a user would see. It covers the spinner while loading, the aspect-fit picture, an
 * empty view after a bad answer, a disk-cache hit after a restart, a change of address, and taps.
 * Animations run on a ManualAnimationDriver made for each test, so spinner frames move only when a
 * test calls advance. Each test also gets its own temporary home folder, so the image folder that
 * cachedFiles lists starts empty.
 */
#include "QuillTest.h"

#include "ManualAnimationDriver.h"
#include "PictureServer.h"
#include "SceneFixture.h"
#include "common/FolderPaths.h"
#include "common/ImageCacheManager.h"
#include "common/ImageLoadOperation.h"
#include "common/ImageLoadView.h"
#include "common/QNActivityIndicator.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace {
// On the upper spoke of the spinner of a 100 x 100 view at the origin.
constexpr QPointF kSpoke(50, 38);

// The grab is in device pixels. The scene point is mapped to view coordinates and scaled by
// devicePixelRatio, which picks the same spot on high-density screens.
QColor pixelAt(QGraphicsView &view, const QPointF &scenePoint) {
  const QImage image = view.grab().toImage();
  return image.pixelColor((view.mapFromScene(scenePoint) * image.devicePixelRatio()));
}

QStringList cachedFiles() {
  return QDir(ImageCacheManager::getImageFolder()).entryList(QDir::Files);
}

// Pixels of one bit, all zero, compress well. The file stays small while its stated size is large,
// so the side and pixel-count checks are reached instead of the byte limit.
QByteArray monoPng(const QSize &size) {
  QImage image(size, QImage::Format_Mono);
  image.fill(0);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}
} // namespace

// The view of a remote picture on the scene: its spinner, the picture it shows, what it shows
// when the address gives none, and taps.
class ImageLoadViewTest : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> home;
  std::unique_ptr<ManualAnimationDriver> animations;

private Q_SLOTS:
  void init() {
    QuillTest::failOnUnexpectedWarnings();
    home = std::make_unique<QTemporaryDir>();
    setHomeFolder(home->path());
    animations = std::make_unique<ManualAnimationDriver>();
  }
  // The driver is destroyed after each test, so no test inherits another's animation clock.
  void cleanup() { animations.reset(); }

  void twoViewsOfOneAddressShareOneDownload() {
    SceneFixture fixture;
    PictureServer server;
    server.setHolding(true);
    server.setAnswer("/red.png", PictureServer::answer(PictureServer::png(Qt::red, {20, 10})));
    const QString url = server.address("/red.png").toString();
    ImageCacheManager manager;
    // Created with new and given the page as parent; both views share one manager.
    auto *left = new ImageLoadView({100, 100}, fixture.page, &manager);
    auto *right = new ImageLoadView({100, 100}, fixture.page, &manager);
    right->setPos(300, 0);
    // The signal is watched on the left view only, and it is expected exactly once.
    QSignalSpy loaded(left, &ImageLoadView::imageViewDidLoadImage);
    left->setImageUrl(url);
    right->setImageUrl(url);
    // Two views of one address cause a single request.
    QTRY_COMPARE(server.requestCount(), 1);
    QVERIFY(left->isLoading() && right->isLoading());
    QVERIFY(left->indicatorView()->isAnimating());
    // Moving the clock 100 ms lets the spinner draw a frame before the grab.
    animations->advance(100);
    // The point (50, 20) lies above the spinner, so it stays white.
    QCOMPARE(pixelAt(fixture.view, {50, 20}), QColor(Qt::white)); // nothing but the spinner yet
    QVERIFY(pixelAt(fixture.view, kSpoke) != QColor(Qt::white));

    server.releaseAll();
    QTRY_VERIFY(!left->image().isNull() && !right->image().isNull());
    QCOMPARE(loaded.size(), 1);
    QVERIFY(!left->isLoading() && !right->isLoading());
    // Aspect-fit: the 2:1 picture fills the width and half the height, centred.
    for (qreal x : {50.0, 350.0}) {
      QCOMPARE(pixelAt(fixture.view, {x, 50}), QColor(Qt::red));
      // x − 48 lies 2 px inside the left edge. The 20 × 10 picture scales to 100 × 50 and spans y
      // 25 to 75, so y 20 is white.
      QCOMPARE(pixelAt(fixture.view, {x - 48, 50}), QColor(Qt::red));
      QCOMPARE(pixelAt(fixture.view, {x, 20}), QColor(Qt::white));
    }
    QCOMPARE(server.requestCount(), 1);
    // One download gives one file on disk for both views.
    QCOMPARE(cachedFiles().size(), 1);
  }

  void badAnswerLeavesTheViewEmpty_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("logLabel");
    const QByteArray png = PictureServer::png(Qt::red, {64, 64});
    QTest::newRow("not found") << PictureServer::answer("missing", 404, "text/plain")
                               << QByteArray("remote picture not fetched");
    QTest::newRow("web page") << PictureServer::answer("<html><body>hi</body></html>", 200,
                                                       "text/html")
                              << QByteArray("remote picture refused");
    // The answer announces the full body, sends half of it, then closes.
    QTest::newRow("cut on the wire")
        << PictureServer::truncatedAnswer(png) << QByteArray("remote picture not fetched");
    QTest::newRow("cut picture") << PictureServer::answer(png.left(png.size() - 20))
                                 << QByteArray("remote picture refused");
    QTest::newRow("over the byte limit")
        << PictureServer::answer(QByteArray(ImageLoadOperation::kMaxBytes + 1, 'x'))
        << QByteArray("remote picture over the byte limit");
    QTest::newRow("side too long")
        << PictureServer::answer(monoPng({9000, 4})) << QByteArray("remote picture refused");
    QTest::newRow("too many pixels")
        << PictureServer::answer(monoPng({6000, 6000})) << QByteArray("remote picture refused");
  }
  void badAnswerLeavesTheViewEmpty() {
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, logLabel);
    SceneFixture fixture;
    PictureServer server;
    server.setAnswer("/p", answer);
    const QString url = server.address("/p").toString();
    ImageCacheManager manager;
    auto *view = new ImageLoadView({100, 100}, fixture.page, &manager);
    QSignalSpy loaded(view, &ImageLoadView::imageViewDidLoadImage);
    // The log line must carry both the label and the address.
    QuillTest::expectLogLine(logLabel.constData(), url);
    view->setImageUrl(url);
    QVERIFY(view->isLoading());
    QTRY_COMPARE(loaded.size(), 1);
    QVERIFY(!view->isLoading());
    QVERIFY(view->image().isNull());
    // The clock is advanced so a running spinner would have drawn; the spoke stays white.
    animations->advance(100);
    QCOMPARE(pixelAt(fixture.view, kSpoke), QColor(Qt::white)); // no spinner, no picture
    QVERIFY(cachedFiles().isEmpty());
    // A failed answer leaves nothing on disk and nothing in memory.
    QVERIFY(!manager.isImageInMemoryCacheWithUrl(url));

    // Asking again at once neither spins nor fetches.
    auto *again = new ImageLoadView({100, 100}, fixture.page, &manager);
    // The failure record answers at once: the view does not spin and no new request is made.
    again->setImageUrl(url);
    QVERIFY(!again->isLoading());
    QCOMPARE(server.requestCount(), 1);
  }

  void diskCacheSurvivesARestart() {
    SceneFixture fixture;
    // The address is kept outside the block, because the server and the first manager are
    // destroyed at its end.
    QString url;
    {
      PictureServer server;
      server.setAnswer("/red.png", PictureServer::answer(PictureServer::png(Qt::red)));
      url = server.address("/red.png").toString();
      ImageCacheManager manager;
      // This view is not on any scene; it only serves to fill the cache.
      ImageLoadView view({100, 100}, nullptr, &manager);
      view.setImageUrl(url);
      QTRY_VERIFY(!view.image().isNull());
    }
    // The new manager starts with an empty memory cache but the same home folder, so the file on
    // disk is still there.
    ImageCacheManager restarted;
    QVERIFY(!restarted.isImageInMemoryCacheWithUrl(url));
    auto *view = new ImageLoadView({100, 100}, fixture.page, &restarted);
    QSignalSpy started(view, &ImageLoadView::imageViewDidStartLoadImage);
    QSignalSpy loaded(view, &ImageLoadView::imageViewDidLoadImage);
    // When loaded is emitted, started has not yet been emitted. For a disk hit, loaded therefore
    // comes first, and both signals come within setImageUrl.
    connect(view, &ImageLoadView::imageViewDidLoadImage, this,
            [&] { QCOMPARE(started.size(), 0); }); // a hit is told inside the load call
    view->setImageUrl(url);
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(started.size(), 1);
    QVERIFY(!view->isLoading());
    QCOMPARE(pixelAt(fixture.view, {50, 50}), QColor(Qt::red));
  }

  void changingAddressWithdrawsAndClears() {
    SceneFixture fixture;
    PictureServer server;
    server.setAnswer("/red.png", PictureServer::answer(PictureServer::png(Qt::red)));
    server.setAnswer("/blue.png", PictureServer::answer(PictureServer::png(Qt::blue)));
    ImageCacheManager manager;
    auto *view = new ImageLoadView({100, 100}, fixture.page, &manager);
    view->setImageUrl(server.address("/red.png").toString());
    QTRY_VERIFY(!view->image().isNull());
    // From here on, requests are held, so the blue download waits.
    server.setHolding(true);
    view->setImageUrl(server.address("/blue.png").toString());
    QVERIFY(view->image().isNull()); // no stale picture under the spinner
    QTRY_COMPARE(server.requestCount(), 2);
    // Switching back withdraws the view from the blue download.
    view->setImageUrl(server.address("/red.png").toString()); // cached: shown at once
    QCOMPARE(pixelAt(fixture.view, {50, 50}), QColor(Qt::red));
    server.releaseAll();
    // The blue answer still fills the cache but no longer reaches the view.
    QTRY_VERIFY(manager.isImageInMemoryCacheWithUrl(server.address("/blue.png").toString()));
    QCOMPARE(pixelAt(fixture.view, {50, 50}), QColor(Qt::red));
  }

  void tapRunsTheAction() {
    SceneFixture fixture;
    ImageCacheManager manager;
    auto *view = new ImageLoadView({100, 100}, fixture.page, &manager);
    view->setPos(200, 200);
    int taps = 0;
    view->setAction([&] { ++taps; });
    fixture.input.tap({250, 250});
    // Both a tap and a click count. The tap at (350, 350) falls outside the view, which spans 200
    // to 300, so the count ends at 2.
    fixture.input.click({250, 250});
    fixture.input.tap({350, 350});
    QCOMPARE(taps, 2);
  }
};

QUILL_TEST(ImageLoadViewTest)
#include "ImageLoadViewTest.moc"
