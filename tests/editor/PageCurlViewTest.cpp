#include "QuillTest.h"

#include "ManualAnimationDriver.h"
#include "editor/PageCurlView.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {
QImage filled(const QColor &color) {
  QImage image(200, 300, QImage::Format_ARGB32_Premultiplied);
  image.fill(color);
  return image;
}

QImage render(PageCurlView &curl) {
  QImage image(200, 300, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  QPainter painter(&image);
  curl.paint(&painter, nullptr, nullptr);
  return image;
}

bool near(const QColor &a, const QColor &b) {
  return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
         std::abs(a.blue() - b.blue()) < 40;
}
} // namespace

// The page-turn picture: which page shows where as the fold sweeps the page.
class PageCurlViewTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }
  void foldSweepsFromBottomRight_data() {
    QTest::addColumn<qreal>("progress");
    QTest::addColumn<QColor>("topLeft");
    QTest::addColumn<QColor>("bottomRight");
    QTest::newRow("flat") << 0.0 << QColor(Qt::blue) << QColor(Qt::blue);
    QTest::newRow("halfway") << 0.5 << QColor(Qt::blue) << QColor(Qt::red);
    QTest::newRow("gone") << 1.0 << QColor(Qt::red) << QColor(Qt::red);
  }
  void foldSweepsFromBottomRight() {
    QFETCH(qreal, progress);
    PageCurlView curl(filled(Qt::red), filled(Qt::blue), true, nullptr);
    curl.setProgress(progress);
    const QImage picture = render(curl);
    QTEST(picture.pixelColor(2, 2), "topLeft");
    // The corner lifts first; the page beneath shows there (shaded near the fold).
    QVERIFY(near(picture.pixelColor(197, 297), QTest::currentDataTag() == QByteArray("flat")
                                                   ? QColor(Qt::blue)
                                                   : QColor(Qt::red)));
  }

  void foldedPartShowsThePaleBack() {
    PageCurlView curl(filled(Qt::red), filled(Qt::blue), true, nullptr);
    curl.setProgress(0.4);
    const QImage picture = render(curl);
    // Along the sweep, from the corner: the page beneath, then the folded back
    // (paler than either page), then the flat leaving page.
    bool sawBack = false;
    for (int y = 299; y >= 0 && !sawBack; --y) {
      const QColor c = picture.pixelColor(150, y);
      sawBack = c.red() > 150 && c.green() > 150 && c.blue() > 150;
    }
    QVERIFY(sawBack);
  }

  void curlDownRunsBackwards() {
    PageCurlView curl(filled(Qt::red), filled(Qt::blue), false, nullptr);
    QCOMPARE(curl.progress(), 1.0);
    QCOMPARE(render(curl).pixelColor(100, 150), QColor(Qt::red));
  }

  // A turn runs on the animation clock, eased at both ends, and the picture
  // takes itself away when it ends.
  void turnRunsItsDurationThenGoes_data() {
    QTest::addColumn<bool>("upwards");
    QTest::addColumn<qreal>("from");
    QTest::addColumn<qreal>("to");
    QTest::newRow("curl up") << true << 0.0 << 1.0;
    QTest::newRow("curl down") << false << 1.0 << 0.0;
  }
  void turnRunsItsDurationThenGoes() {
    QFETCH(bool, upwards);
    QFETCH(qreal, from);
    QFETCH(qreal, to);
    ManualAnimationDriver clock;
    QPointer<PageCurlView> curl =
        new PageCurlView(filled(Qt::red), filled(Qt::blue), upwards, nullptr);
    QSignalSpy finished(curl.data(), &PageCurlView::finished);
    curl->start(400);
    advanceTo(clock, 80); // slow to start
    QVERIFY(qAbs(curl->progress() - from) < 0.15);
    QVERIFY(curl->progress() != from);
    advanceTo(clock, 200);
    QVERIFY(qAbs(curl->progress() - (from + to) / 2) < 0.1);
    QCOMPARE(finished.count(), 0);
    advanceTo(clock, 416);
    QCOMPARE(finished.count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(curl.isNull());
  }

private:
  // Qt starts the animation clock at a frame after the turn starts, the first
  // or a later one depending on what ran before; it counts from that frame,
  // as the turn does.
  static void advanceTo(ManualAnimationDriver &clock, int ms) {
    for (int frames = 0; clock.elapsed() < ms && frames < 100; ++frames)
      clock.advance(qMin<qint64>(16, ms - clock.elapsed()));
  }
};

QUILL_TEST(PageCurlViewTest)
#include "PageCurlViewTest.moc"
