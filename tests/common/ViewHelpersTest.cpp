/*
 * Checks the free view helpers. imageFromView renders an item and its visible children into an
 * image at device pixel ratio 2. It leaves out whatever lies beneath the item and the item's own
 * transform, and can paint on an opaque ground. The frame accessors read and set an item's edges,
 * centres, size and origin in its parent's coordinates. The point helpers test points across
 * coordinate spaces, move items by an offset and remove children. Each slot's init makes any
 * unexpected warning fail the test.
 */
#include "QuillTest.h"

#include "common/ViewFrame.h"
#include "common/ViewHelpers.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsWidget>
#include <QImage>
#include <QPointer>
#include <QTest>

class ViewHelpersTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }
  void snapshotShowsTheItemAndItsChildrenOnly() {
    QGraphicsScene scene(0, 0, 400, 400);
    scene.addRect(0, 0, 400, 400, Qt::NoPen, Qt::yellow); // under the item: left out
    auto *item = scene.addRect(0, 0, 100, 50, Qt::NoPen, Qt::red);
    item->setPos(30, 40);
    item->setRotation(30); // the item's own transform is left out too
    auto *child = new QGraphicsRectItem(0, 0, 10, 10, item);
    child->setBrush(Qt::blue);
    child->setPen(Qt::NoPen);
    child->setPos(80, 30);
    auto *hidden = new QGraphicsRectItem(0, 0, 10, 10, item);
    hidden->setBrush(Qt::green);
    hidden->setVisible(false);

    const QImage image = imageFromView(item);
    // The 100 by 50 item at ratio 2 gives 200 by 100 pixels, whatever its rotation.
    QCOMPARE(image.size(), QSize(200, 100));
    QCOMPARE(image.devicePixelRatio(), 2.0);
    // Pixel (10, 10) divided by the ratio is item point (5, 5), on the red body.
    QCOMPARE(image.pixelColor(10, 10), QColor(Qt::red));
    // The child at (80, 30) covers item points 80 to 90 and 30 to 40; pixel (170, 70) halves to
    // (85, 35), inside it.
    QCOMPARE(image.pixelColor(170, 70), QColor(Qt::blue));
    // The hidden child sits at the item's origin and would have covered this pixel.
    QCOMPARE(image.pixelColor(5, 5), QColor(Qt::red)); // no green from the hidden child
  }

  void snapshotIsTransparentWhereNothingDraws() {
    QGraphicsRectItem item(0, 0, 20, 20);
    item.setPen(Qt::NoPen);
    auto *child = new QGraphicsRectItem(0, 0, 5, 5, &item);
    child->setBrush(Qt::black);
    child->setOpacity(0.5);
    const QImage image = imageFromView(&item);
    // The 20 by 20 item gives 40 by 40 pixels; (30, 30) is item point (15, 15), outside the child,
    // and the item itself has no brush.
    QCOMPARE(image.pixelColor(30, 30).alpha(), 0);
    // Black at opacity 0.5 gives alpha 255 times 0.5, which is 127.5, so 128 within one.
    QVERIFY(qAbs(image.pixelColor(2, 2).alpha() - 128) <= 1);
    QVERIFY(imageFromView(nullptr).isNull());
  }

  // On an opaque ground the picture has no alpha: what is half transparent is blended there.
  void snapshotOnAGround() {
    QGraphicsRectItem item(0, 0, 20, 20);
    item.setPen(Qt::NoPen);
    auto *child = new QGraphicsRectItem(0, 0, 5, 5, &item);
    child->setBrush(Qt::black);
    child->setOpacity(0.5);
    const QImage image = imageFromView(&item, Qt::white);
    QVERIFY(!image.hasAlphaChannel());
    QCOMPARE(image.size(), QSize(40, 40));
    QCOMPARE(image.pixelColor(30, 30), QColor(Qt::white));
    // Half black over white leaves red at about 255 times 0.5, which is 127.5, so 127 within one.
    QVERIFY(qAbs(image.pixelColor(2, 2).red() - 127) <= 1);
  }

  void frameAccessorsMoveAndResize() {
    QGraphicsRectItem item(0, 0, 100, 50);
    item.setPen(Qt::NoPen); // a pen would widen the bounds by half its width
    item.setPos(10, 20);
    // Read in parent coordinates: right is 10 plus 100, bottom is 20 plus 50, and centreX is 10
    // plus 50.
    QCOMPARE(right(&item), 110.0);
    QCOMPARE(bottom(&item), 70.0);
    QCOMPARE(centerX(&item), 60.0);
    QCOMPARE(size(&item), QSizeF(100, 50));
    // Setting an edge moves the item and keeps its size: x becomes 300 minus 100.
    setRight(&item, 300);
    QCOMPARE(origin(&item), QPointF(200, 20));
    setBottom(&item, 100);
    setCenterX(&item, 50);
    // setBottom 100 with height 50 gives y 50, and setCenterX 50 with width 100 gives x 0.
    QCOMPARE(item.pos(), QPointF(0, 50));
    setWidth(&item, 10); // not resizable: unchanged
    QCOMPARE(width(&item), 100.0);

    QGraphicsWidget widget;
    widget.setGeometry(5, 5, 40, 30);
    // A QGraphicsWidget can be resized, so width and height change while the top-left stays at (5,
    // 5).
    setWidth(&widget, 80);
    setHeight(&widget, 60);
    QCOMPARE(widget.geometry(), QRectF(5, 5, 80, 60));
    setOrigin(&widget, {0, 0});
    // A centre y of 100 with height 60 puts the top at 70.
    setCenterY(&widget, 100);
    QCOMPARE(widget.geometry(), QRectF(0, 70, 80, 60));
    // A null item reads as zero.
    QCOMPARE(left(nullptr), 0.0);
  }

  void pointsAndChildren() {
    QGraphicsScene scene;
    auto *outer = scene.addRect(0, 0, 200, 200);
    outer->setPos(100, 100);
    auto *inner = new QGraphicsRectItem(0, 0, 20, 20, outer);
    inner->setPos(50, 50);
    // The centre is in the item's own coordinates: half of 20 by 20.
    QCOMPARE(centerOfView(inner), QPointF(10, 10));
    QVERIFY(containsPoint(inner, QPointF(5, 5)));
    QVERIFY(!containsPoint(inner, QPointF(25, 5)));
    // In outer's coordinates inner spans 50 to 70.
    QVERIFY(containsPoint(inner, QPointF(60, 60), outer));
    // In the scene inner spans 100 plus 50, which is 150, up to 170.
    QVERIFY(containsPoint(inner, QPointF(160, 160), nullptr)); // scene coordinates
    QVERIFY(!containsPoint(inner, QPointF(60, 60), nullptr));

    moveByOffset(inner, {5, -5});
    QCOMPARE(inner->pos(), QPointF(55, 45));
    // A second child, so the removal clears more than one.
    new QGraphicsRectItem(outer);
    removeAllSubviews(outer);
    QVERIFY(outer->childItems().isEmpty());
  }
};

QUILL_TEST(ViewHelpersTest)
#include "ViewHelpersTest.moc"
