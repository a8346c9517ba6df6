/*
 * Draws each alert type from the shared QNAlertCenter over a ruled white page in a QGraphicsScene,
 * renders the scene into an image at scale 1 and checks pixels. These are the dimmed page, the
 * dark centred panel, a white title and tip, a blue confirm button and a bright activity
 * indicator. ManualAnimationDriver moves the animation clock by hand, so the pop-in has always
 * ended before the picture is taken.
 */
#include "QuillTest.h"

#include "ManualAnimationDriver.h"

#include "common/FolderPaths.h"
#include "common/Localization.h"
#include "common/QNActivityIndicator.h"
#include "common/QNAlertCenter.h"
#include "common/QNAlertView.h"
#include "common/QNButton.h"

#include <QCoreApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTest>

namespace {
// Highest channel of the brightest pixel in rect (scene points at scale 1).
int brightest(const QImage &image, const QRect &rect) {
  // qGray gives a weighted grey level from 0 to 255, so the result is the lightest grey in the
  // rect. QRect's right and bottom are inclusive, so the loops cover exactly the rect, and an
  // empty rect returns 0.
  int best = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      best = std::max(best, qGray(image.pixel(x, y)));
  return best;
}
} // namespace

// Each alert type as the user sees it over a page. Set QUILL_SNAPSHOT_DIR to
// keep the pictures.
class AlertRenderingTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { setResourceFolder(QUILL_RESOURCE_DIR); }
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void alertOverAPage_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("tip");
    // The waiting row has no tip, so the text-area check further down is skipped for it.
    QTest::newRow("waiting") << int(QNAlertTypeWaiting) << "SAVING" << QString();
    QTest::newRow("confirm") << int(QNAlertTypeConfirm) << "TIP"
                             << "Delete this page? The handwriting and widgets on it go too.";
    QTest::newRow("notice") << int(QNAlertTypeNotice) << "TIP"
                            << "Saved to the photo album";
    QTest::newRow("message") << int(QNAlertTypeMessage) << "NetWork Fail"
                             << "Please check the network connection and try again.";
  }
  void alertOverAPage() {
    QFETCH(int, type);
    QFETCH(QString, title);
    QFETCH(QString, tip);
    QGraphicsScene scene(0, 0, 768, 1024);
    scene.addRect(0, 0, 768, 1024, Qt::NoPen, Qt::white);
    for (int y = 120; y < 1024; y += 40)
      scene.addLine(40, y, 728, y, QPen(QColor(150, 190, 230), 1));
    auto &center = QNAlertCenter::sharedQNAlertCenter();
    // Alerts made after this appear in this scene; the scene is detached again at the end of the
    // test, before it goes out of scope.
    center.setScene(&scene);
    ManualAnimationDriver clock;
    QPointer<QNAlertView> alert = QNAlertView::alertWithTitle(localizedString(title), tip, type);
    // Advancing 500 ms of animation time finishes the pop-in, so the panel is drawn at full size.
    clock.advance(500); // popped in
    QCOMPARE(alert->scale(), 1.0);

    QImage image(768, 1024, QImage::Format_ARGB32_Premultiplied);
    {
      QPainter painter(&image);
      painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
      scene.render(&painter);
    }
    const QRect panel = alert->sceneBoundingRect().toRect();
    QuillTest::keepSnapshot(image, QStringLiteral("alert-%1").arg(QTest::currentDataTag()));

    // The page is dimmed by the black mask at 0.3.
    QVERIFY(qAbs(qGray(image.pixel(10, 10)) - 178) <= 2);
    // The panel is dark and centred; its title is drawn in white.
    QCOMPARE(panel.center(), QPoint(383, 511));
    // A point inside the panel must be darker than 90, well below the 178 of the dimmed page.
    QVERIFY(qGray(image.pixel(panel.left() + 12, panel.top() + 45)) < 90);
    // titleRect is in the alert's own coordinates; mapping it to the scene gives image pixels,
    // because the scene is rendered at scale 1.
    QVERIFY(brightest(image, alert->mapRectToScene(alert->titleRect()).toRect()) > 200);
    if (!tip.isEmpty())
      QVERIFY(brightest(image, alert->mapRectToScene(alert->textRect()).toRect()) > 200);
    if (alert->confirmBtn()) {
      const QColor ok = image.pixelColor(
          alert->confirmBtn()->sceneBoundingRect().toRect().topLeft() + QPoint(6, 8));
      QVERIFY2(ok.blue() > ok.red() + 60, qPrintable(ok.name()));
    }
    if (alert->indicator())
      QVERIFY(brightest(image, alert->indicator()->sceneBoundingRect().toRect()) > 200);

    // Detaching the scene and then delivering DeferredDelete events runs pending deleteLater
    // deletions now, while the local scene still exists.
    center.setScene(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

QUILL_TEST(AlertRenderingTest)
#include "AlertRenderingTest.moc"
