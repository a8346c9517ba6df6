/*
 * Tests the photo widget on an editor page by driving it with touches and checking its geometry,
 * menu, clipboard, undo and files. Each test builds an EditorFixture, usually shows a new page,
 * and places a PhotoWidget with placePhoto. It then moves the photo with the fixture's one-finger
 * drag and tap helpers, or with two-finger touch events sent through Fingers. The pictures come
 * from halves, whose red left half and blue right half let pixel checks tell which way a picture
 * is turned or whether it was replaced. Menu items are reached by a double tap on the photo
 * followed by chooseMenuItem, which needs that menu to be showing.
 */
#include "EditorFixture.h"
#include "QuillTest.h"

#include "common/FolderPaths.h"
#include "common/QNButton.h"
#include "editor/EditMenu.h"
#include "editor/EditMenuBar.h"
#include "editor/NotePageView.h"
#include "editor/PhotoFilterPanel.h"
#include "editor/PhotoTipView.h"
#include "editor/PhotoTool.h"
#include "editor/PhotoWidget.h"
#include "editor/TextWidget.h"
#include "media/ImageFilterViewController.h"
#include "media/QNScrollItemListView.h"
#include "sketch/PopoverItem.h"
#include "sketch/UndoManager.h"
#include "store/NotePage.h"
#include "store/PhotoWidgetData.h"
#include "store/StoredPicture.h"

#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPointingDevice>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QtMath>

namespace {
// A picture of w by h points, its left half red and its right half blue.
QImage halves(int w, int h, qreal scale = 1) {
  // The image's pixel size is the point size times scale, so halves(900, 700, 2) has 1800 by 1400
  // pixels but a device-independent size of 900 by 700.
  QImage image(QSize(w, h) * scale, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::blue);
  QPainter painter(&image);
  // The painter works in points because of the device pixel ratio, so the red covers the left half
  // of the pixels at any scale; dividing by 2.0 keeps the split exact for odd widths.
  painter.fillRect(QRectF(0, 0, w / 2.0, h), Qt::red);
  return image;
}

// The angle in (-π, π].
qreal normalized(qreal radians) {
  // std::remainder subtracts the nearest whole number of turns, so 2π + 0.1 gives 0.1 and 3π/2
  // gives -π/2.
  return std::remainder(radians, 2 * M_PI);
}

// Mapping the rectangle into the parent gives the axis-aligned box around the rotated photo, in
// page coordinates.
QRectF box(const PhotoWidget *photo) {
  return photo->mapRectToParent(photo->boundingRect());
}

bool near(qreal a, qreal b, qreal tolerance = 0.01) {
  return std::abs(a - b) <= tolerance;
}

// Two fingers on the screen, in the page view's coordinates.
class Fingers {
public:
  explicit Fingers(EditorFixture &f) : f(f) {}
  void press(const QPointF &a, const QPointF &b) {
    // Finger 0 goes down alone, then a second event holds it stationary while finger 1 goes down,
    // so the page sees one finger become two.
    QTest::touchEvent(f.view.viewport(), device()).press(0, at(a));
    QTest::touchEvent(f.view.viewport(), device()).stationary(0).press(1, at(b));
  }
  void move(const QPointF &a, const QPointF &b) {
    // Both fingers move in one event, so each step shows the page a single new pair of positions.
    QTest::touchEvent(f.view.viewport(), device()).move(0, at(a)).move(1, at(b));
  }
  void release(const QPointF &a, const QPointF &b) {
    QTest::touchEvent(f.view.viewport(), device()).release(0, at(a)).release(1, at(b));
  }
  // Both fingers go from their start to their end in steps, then lift.
  void gesture(QPointF a0, QPointF b0, QPointF a1, QPointF b1, int steps) {
    press(a0, b0);
    for (int i = 1; i <= steps; ++i) {
      // t runs from 1/steps up to 1, so with steps 4 the moves land at 0.25, 0.5, 0.75 and 1 of
      // the way, and the last move is already at the end points when the fingers lift.
      const qreal t = qreal(i) / steps;
      move(a0 + (a1 - a0) * t, b0 + (b1 - b0) * t);
    }
    release(a1, b1);
  }

private:
  static QPointingDevice *device() {
    // The function-local static creates one touch device on first use and hands the same one to
    // every Fingers in every test.
    static QPointingDevice *screen = QTest::createTouchDevice();
    return screen;
  }
  // Page coordinates go to the scene and then to the viewport, rounded to whole points, because
  // touch events are sent to the viewport.
  QPoint at(const QPointF &p) const { return f.view.mapFromScene(f.page->mapToScene(p)); }
  EditorFixture &f;
};

// The constructor picks the photo's size from the picture; only its centre is set before it goes
// on the page.
PhotoWidget *placePhoto(EditorFixture &f, const QImage &image, const QPointF &centre) {
  auto *photo = new PhotoWidget(image);
  photo->setCenter(centre);
  f.page->addWidget(photo);
  return photo;
}

// The fixture's tap takes page coordinates, so a scene rectangle such as a menu item is reduced to
// its centre in the page.
QPointF inPage(EditorFixture &f, const QRectF &sceneRect) {
  return f.page->mapFromScene(sceneRect.center());
}

// Taps the menu item with that key's title.
bool chooseMenuItem(EditorFixture &f, const QString &title) {
  EditMenuBar *menu = EditMenuBar::sharedMenu();
  const int index = int(menu->titles().indexOf(title));
  // False when the menu is hidden or lacks the title, so a caller's QVERIFY fails instead of
  // tapping an empty spot.
  if (!menu->isMenuVisible() || index < 0)
    return false;
  f.tap(inPage(f, menu->itemSceneRect(index)));
  return true;
}
} // namespace

class PhotoWidgetTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }
  // The menu bar is one shared object, so a menu left open by one test would carry over into the
  // next unless hidden here.
  void cleanup() { EditMenuBar::sharedMenu()->hideMenu(); }

  void madeFromPicture_data() {
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QSizeF>("expected");
    // The longer side is capped at 1000 points with the aspect kept: 3000 by 1500 becomes 1000 by
    // 500, and 600 by 2400 becomes 250 by 1000.
    QTest::newRow("wide, capped") << halves(3000, 1500) << QSizeF(1000, 500);
    QTest::newRow("tall, capped") << halves(600, 2400) << QSizeF(250, 1000);
    QTest::newRow("fits") << halves(800, 600) << QSizeF(800, 600);
    // A scale-2 picture is measured in points (900 by 700), not in its 1800 by 1400 pixels, so it
    // fits uncapped.
    QTest::newRow("fits at scale 2") << halves(900, 700, 2) << QSizeF(900, 700);
    // With no picture the widget still gets a 50 by 50 size, but its image has size zero.
    QTest::newRow("no picture") << QImage() << QSizeF(50, 50);
  }
  void madeFromPicture() {
    QFETCH(QImage, picture);
    QFETCH(QSizeF, expected);
    EditorFixture f;
    PhotoWidget photo(picture);
    QCOMPARE(photo.size(), expected);
    QCOMPARE(photo.pos(), QPointF(0, 0));
    QCOMPARE(photo.image().deviceIndependentSize(), picture.isNull() ? QSizeF(0, 0) : expected);
    // A picture is named and waits in the temporary folder once a worker has written it; no
    // picture, no file.
    QCOMPARE(photo.imageFile().isEmpty(), picture.isNull());
    if (!picture.isNull())
      QTRY_VERIFY(QFile::exists(temporaryPathWithName(photo.imageFile())));
    QCOMPARE(photo.toolForWidget(), static_cast<NoteBookTool *>(PhotoTool::sharedPhotoTool()));
  }

  // One finger: a corner scales about the centre, keeping the aspect; elsewhere it moves.
  void oneFinger_data() {
    QTest::addColumn<QPointF>("grab"); // in the photo's own coordinates
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<bool>("scales");
    // The photo is 400 by 300, so (380, 280) lies 20 points inside the bottom-right corner; the
    // top-right row expects the same kind of grab there to move the photo instead.
    QTest::newRow("bottom-right corner") << QPointF(380, 280) << QPointF(60, 30) << true;
    QTest::newRow("top-left corner") << QPointF(20, 20) << QPointF(-40, -40) << true;
    QTest::newRow("corner, shrinking") << QPointF(380, 280) << QPointF(-80, -50) << true;
    QTest::newRow("middle") << QPointF(200, 150) << QPointF(60, 30) << false;
    QTest::newRow("top-right corner") << QPointF(380, 20) << QPointF(60, -30) << false;
  }
  void oneFinger() {
    QFETCH(QPointF, grab);
    QFETCH(QPointF, offset);
    QFETCH(bool, scales);
    EditorFixture f;
    f.showNewPage();
    // A 400 by 300 photo has a diagonal of 500, the base figure used in the checks below.
    PhotoWidget *photo = placePhoto(f, halves(400, 300), QPointF(350, 400));
    const QPointF centre = photo->center();
    const QPointF from = photo->mapToParent(grab);
    f.drag(from, from + offset);
    QCOMPARE(f.page->activeWidget(), static_cast<NoteBookWidget *>(photo));
    QCOMPARE(f.activeTool(), static_cast<NoteBookTool *>(PhotoTool::sharedPhotoTool()));
    if (!scales) {
      QCOMPARE(photo->size(), QSizeF(400, 300));
      QCOMPARE(photo->center(), centre + offset);
      return;
    }
    // The diagonal grows by the change in the finger's distance from the centre. For the
    // bottom-right row the photo's top-left is (150, 250), so from is (530, 530), 222.04 from the
    // centre (350, 400); after the (60, 30) offset it is 288.44 away, so grown is 66.40 and the
    // diagonal should be about 566.4.
    const qreal grown = QLineF(centre, from + offset).length() - QLineF(centre, from).length();
    QVERIFY(near(photo->diagonal(), 500 + grown));
    // The width-to-height ratio stays 4:3 while scaling.
    QVERIFY(near(photo->size().width() / photo->size().height(), 4.0 / 3.0, 1e-6));
    QVERIFY(near(photo->center().x(), centre.x()) && near(photo->center().y(), centre.y()));
  }

  void twoFingersMoveScaleAndTurn_data() {
    QTest::addColumn<QPointF>("aEnd"); // offsets of the fingers' ends from their starts
    QTest::addColumn<QPointF>("bEnd");
    QTest::addColumn<QPointF>("moved");
    QTest::addColumn<qreal>("grown");
    QTest::newRow("both move") << QPointF(50, 30) << QPointF(50, 30) << QPointF(50, 30) << 0.0;
    // The fingers start 100 apart, so spreading each by 40 makes them 180 apart and adds exactly
    // that 80 to the diagonal.
    QTest::newRow("spread") << QPointF(-40, 0) << QPointF(40, 0) << QPointF(0, 0) << 80.0;
    QTest::newRow("pinch") << QPointF(30, 0) << QPointF(-30, 0) << QPointF(0, 0) << -60.0;
    // Here the fingers end at (300, 420) and (460, 420): 160 apart, so 60 more, and their midpoint
    // (380, 420) is 30 right and 20 down of the start.
    QTest::newRow("spread while moving")
        << QPointF(0, 20) << QPointF(60, 20) << QPointF(30, 20) << 60.0;
  }
  void twoFingersMoveScaleAndTurn() {
    QFETCH(QPointF, aEnd);
    QFETCH(QPointF, bEnd);
    QFETCH(QPointF, moved);
    QFETCH(qreal, grown);
    EditorFixture f;
    f.showNewPage();
    PhotoWidget *photo = placePhoto(f, halves(400, 300), QPointF(350, 400));
    // The fingers straddle the photo's centre, so their midpoint starts at (350, 400) and their
    // distance at 100.
    const QPointF a(300, 400), b(400, 400);
    Fingers(f).gesture(a, b, a + aEnd, b + bEnd, 4);
    QVERIFY(near(photo->diagonal(), 500 + grown));
    QVERIFY(near(photo->center().x(), 350 + moved.x()) &&
            near(photo->center().y(), 400 + moved.y()));
    // The fingers stay level in every row, so no turn is expected.
    QVERIFY(near(normalized(photo->rotate()), 0));
  }

  // Fingers turning clockwise on screen turn the photo clockwise, by the same angle.
  void twoFingersTurnWithTheScreen_data() {
    QTest::addColumn<qreal>("degrees"); // clockwise on screen
    QTest::newRow("clockwise") << 30.0;
    QTest::newRow("anticlockwise") << -45.0;
  }
  void twoFingersTurnWithTheScreen() {
    QFETCH(qreal, degrees);
    EditorFixture f;
    f.showNewPage();
    PhotoWidget *photo = placePhoto(f, halves(400, 300), QPointF(350, 400));
    Fingers fingers(f);
    const QPointF middle(350, 400);
    const auto around = [&](qreal clockwise, qreal radius) {
      const qreal r = qDegreesToRadians(clockwise + 10);          // start a little below the x axis
      return middle + QPointF(std::cos(r), std::sin(r)) * radius; // y down: clockwise on screen
    };
    // The fingers sit opposite each other on a circle of radius 80 about the photo's centre, so
    // their distance and midpoint stay fixed and only the angle changes.
    fingers.press(around(0, 80), around(180, 80));
    const int steps = 6;
    for (int i = 1; i <= steps; ++i)
      fingers.move(around(degrees * i / steps, 80), around(180 + degrees * i / steps, 80));
    fingers.release(around(degrees, 80), around(180 + degrees, 80));
    // Whole-point touch positions leave a little error.
    QVERIFY2(near(normalized(photo->rotate()), qDegreesToRadians(degrees), 0.03),
             qPrintable(QString::number(photo->rotate())));
    // rotation() is the item's rotation in degrees and must agree with rotate(), which is in
    // radians.
    QVERIFY(near(photo->rotation(), qRadiansToDegrees(photo->rotate()), 1e-6));
  }

  // Pinching stops growing past a diagonal of 1500 and shrinking below 100; turning goes on.
  void pinchLimits_data() {
    QTest::addColumn<QSizeF>("start");
    QTest::addColumn<qreal>("spread"); // per finger, per step
    QTest::addColumn<qreal>("low");
    QTest::addColumn<qreal>("high");
    // 1164 by 873 has a diagonal of 1455. Eight steps of 10 per finger push the fingers from 80 to
    // 240 apart, which would add 160 without the cap, so the diagonal must end between 1500 and
    // 1520.
    QTest::newRow("largest") << QSizeF(1164, 873) << 10.0 << 1500.0 << 1520.0;
    // 96 by 72 has a diagonal of 120. Eight steps of -4 per finger bring the fingers from 80 to 16
    // apart, which would take off 64 without the floor, so the diagonal must end between 90 and
    // 100.
    QTest::newRow("smallest") << QSizeF(96, 72) << -4.0 << 90.0 << 100.0;
  }
  void pinchLimits() {
    QFETCH(QSizeF, start);
    QFETCH(qreal, spread);
    QFETCH(qreal, low);
    QFETCH(qreal, high);
    EditorFixture f;
    f.showNewPage();
    PhotoWidget *photo = placePhoto(f, halves(400, 300), QPointF(380, 450));
    photo->setSize(start);
    // The centre is set again after the resize so the photo stays centred at (380, 450), midway
    // between the fingers.
    photo->setCenter(QPointF(380, 450));
    Fingers fingers(f);
    QPointF a(340, 450), b(420, 450);
    fingers.press(a, b);
    for (int i = 0; i < 8; ++i) {
      a -= QPointF(spread, 0);
      b += QPointF(spread, 0);
      fingers.move(a, b);
    }
    QVERIFY2(photo->diagonal() > low && photo->diagonal() < high,
             qPrintable(QString::number(photo->diagonal())));
    const qreal limit = photo->diagonal();
    // At the limit the fingers still turn the photo (a quarter turn clockwise on screen).
    const QPointF middle = (a + b) / 2, half = (b - a) / 2;
    // Turning half by a quarter in y-down coordinates sends (d, 0) to (0, d): finger a, which was
    // on the left, goes to the top, a clockwise turn at the same distance, so only the angle
    // changes.
    const QPointF turned(-half.y(), half.x());
    fingers.move(middle - turned, middle + turned);
    fingers.release(middle - turned, middle + turned);
    QVERIFY(near(photo->diagonal(), limit));
    QVERIFY2(near(normalized(photo->rotate()), M_PI / 2, 0.03),
             qPrintable(QString::number(photo->rotate())));
  }

  // When the finger lifts, the box around the (rotated) photo is brought back onto the page.
  void snapsBackOntoThePage_data() {
    QTest::addColumn<qreal>("rotate");
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<QString>("edge");
    QTest::addColumn<qreal>("expected");
    // The 200 by 100 photo starts with edges at 250, 450, 350 and 450. Dragged 500 left, its right
    // edge would be at -50; it snaps back to 40, leaving 40 points on the page. The other rows
    // likewise pull the far edge back to 717, 40 or 860.
    QTest::newRow("off the left") << 0.0 << QPointF(-500, 0) << "right" << 40.0;
    QTest::newRow("off the right") << 0.0 << QPointF(600, 0) << "left" << 717.0;
    QTest::newRow("above the top") << 0.0 << QPointF(0, -500) << "bottom" << 40.0;
    QTest::newRow("below the page") << 0.0 << QPointF(0, 600) << "top" << 860.0;
    // At 45 degrees the box is a square of about 212 points a side, yet its right edge still snaps
    // to 40.
    QTest::newRow("rotated, off the left") << M_PI / 4 << QPointF(-500, 0) << "right" << 40.0;
    QTest::newRow("rotated, below the page") << M_PI / 4 << QPointF(0, 600) << "top" << 860.0;
    QTest::newRow("on the page stays") << 0.0 << QPointF(100, 200) << "left" << 350.0;
    // Dragged 300 left, the right edge sits at 150, more than the 40 points kept, so the left edge
    // stays at -50 and there is no snap.
    QTest::newRow("partly off the left stays") << 0.0 << QPointF(-300, 0) << "left" << -50.0;
  }
  void snapsBackOntoThePage() {
    QFETCH(qreal, rotate);
    QFETCH(QPointF, offset);
    QFETCH(QString, edge);
    QFETCH(qreal, expected);
    EditorFixture f;
    f.showNewPage();
    PhotoWidget *photo = placePhoto(f, halves(200, 100), QPointF(350, 400));
    photo->setRotate(rotate);
    // The drag starts on the photo's centre and goes in 8 steps; the snap happens on release.
    f.drag(QPointF(350, 400), QPointF(350, 400) + offset, 8);
    const QRectF frame = box(photo);
    const QHash<QString, qreal> edges{{"left", frame.left()},
                                      {"right", frame.right()},
                                      {"top", frame.top()},
                                      {"bottom", frame.bottom()}};
    QVERIFY2(near(edges.value(edge), expected), qPrintable(QString::number(edges.value(edge))));
  }

  // A touch in the gap between a rotated photo and its box misses it.
  void rotatedShapeHits() {
    EditorFixture f;
    f.showNewPage();
    // A 200 by 200 photo turned 45 degrees is a diamond in a box about 283 points square, which
    // leaves empty corners inside the box.
    PhotoWidget *photo = placePhoto(f, halves(200, 200), QPointF(300, 300));
    photo->setRotate(M_PI / 4);
    const QRectF frame = box(photo);
    QVERIFY(!photo->containsPoint(frame.topLeft() + QPointF(15, 15), f.page));
    // When the touch hits nothing on it, hitTest returns the page item itself.
    QCOMPARE(f.page->hitTest(frame.topLeft() + QPointF(15, 15)),
             static_cast<QGraphicsItem *>(f.page));
    // Five points in from the box's left edge at half height lies just inside the diamond's left
    // tip.
    QCOMPARE(f.page->hitTest(frame.topLeft() + QPointF(5, frame.height() / 2)),
             static_cast<QGraphicsItem *>(photo));
  }

  void doubleTapOpensMenu() {
    EditorFixture f;
    f.showNewPage();
    PhotoWidget *photo = placePhoto(f, halves(400, 300), QPointF(350, 400));
    f.doubleTap(QPointF(350, 400));
    EditMenuBar *menu = EditMenuBar::sharedMenu();
    QVERIFY(menu->isMenuVisible());
    // The menu's titles in the order they are shown.
    QCOMPARE(menu->titles(), QStringList({"Filter", "Reset", "Copy", "Delete", "Share"}));
    QCOMPARE(menu->owner(), static_cast<const QObject *>(photo));
    QVERIFY(photo->tipView()->isVisible());
    // The page leaves the menu's touches to it.
    QVERIFY(EditMenu::isVisible());
    QVERIFY(EditMenu::frame().contains(menu->itemSceneRect(0).center()));
    // The next touch on the photo hides it; so does deactivation.
    f.tap(QPointF(300, 420));
    QVERIFY(!menu->isMenuVisible());
    QVERIFY(!EditMenu::isVisible());
    f.doubleTap(QPointF(350, 400));
    QVERIFY(menu->isMenuVisible());
    // Deactivating the photo hides both the menu and the tip view.
    f.page->setActiveWidget(nullptr);
    QVERIFY(!menu->isMenuVisible());
    QVERIFY(!photo->tipView()->isVisible());
  }

  void resetBringsItUprightToTheMiddle() {
    EditorFixture f;
    f.showNewPage();
    PhotoWidget *photo = placePhoto(f, halves(400, 300), QPointF(250, 300));
    photo->setRotate(0.7);
    // Turned and enlarged first, so every value that Reset restores differs from its starting one.
    photo->setDiagonal(800);
    f.doubleTap(QPointF(250, 300));
    QVERIFY(chooseMenuItem(f, "Reset"));
    QVERIFY(!EditMenuBar::sharedMenu()->isMenuVisible());
    QCOMPARE(photo->rotate(), 0.0);
    QCOMPARE(photo->rotation(), 0.0);
    QCOMPARE(photo->size(), QSizeF(400, 300));
    // Reset centres the photo on the container view's middle, not where it was placed.
    QCOMPARE(photo->center(), f.page->containerView()->boundingRect().center());
  }

  void copyAndDelete() {
    EditorFixture f;
    f.showNewPage();
    PhotoWidget *photo = placePhoto(f, halves(120, 80), QPointF(350, 400));
    f.doubleTap(QPointF(350, 400));
    QVERIFY(chooseMenuItem(f, "Copy"));
    const QImage copied = QGuiApplication::clipboard()->image();
    // The clipboard holds the picture's own 120 by 80 pixels, red on the left.
    QCOMPARE(copied.size(), QSize(120, 80));
    QCOMPARE(copied.pixelColor(10, 10), QColor(Qt::red));
    f.doubleTap(QPointF(320, 380)); // away from the last taps, or it counts as a third
    QVERIFY(chooseMenuItem(f, "Delete"));
    QVERIFY(f.page->widgets().isEmpty());
    // Deleting puts the photo's file in the temporary folder on the page's list of data to clean.
    QVERIFY(f.page->dataToClean().contains(temporaryPathWithName(photo->imageFile())));
    QVERIFY(f.page->undoManager()->undo());
    // Undo brings back the same widget object, not a copy.
    QCOMPARE(f.page->widgets(), QList<NoteBookWidget *>{photo});
  }

  // On a read-only page, a drag, a two-finger gesture and a double tap must leave the photo
  // exactly as placed.
  void readOnlyTakesNoTouches() {
    EditorFixture f;
    f.showNewPage();
    PhotoWidget *photo = placePhoto(f, halves(400, 300), QPointF(350, 400));
    f.page->setReadOnly(true);
    f.drag(QPointF(350, 400), QPointF(450, 500));
    Fingers(f).gesture(QPointF(300, 400), QPointF(400, 400), QPointF(250, 380), QPointF(450, 440),
                       3);
    f.doubleTap(QPointF(350, 400));
    QCOMPARE(photo->center(), QPointF(350, 400));
    QCOMPARE(photo->size(), QSizeF(400, 300));
    QCOMPARE(photo->rotate(), 0.0);
    QVERIFY(!EditMenuBar::sharedMenu()->isMenuVisible());
    // Unlike the editable page in rotatedShapeHits, a read-only page's hit test returns no item at
    // all.
    QVERIFY(f.page->hitTest(QPointF(350, 400)) == nullptr);
    // Even a direct call cannot open the menu while the page is read-only.
    photo->showMenuAtPoint(QPointF(10, 10));
    QVERIFY(!EditMenuBar::sharedMenu()->isMenuVisible());
  }

  // Photos and text boxes made within one second get names of their own,
  // also past files that are already there.
  void namesAreUnique() {
    EditorFixture f;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Names are seconds since the epoch, so files named for the next three seconds, with and
    // without extensions and in both folders, must be skipped by the name generator.
    QFile(f.resourcePath() + "/" + QString::number(now + 1)).open(QIODevice::WriteOnly);
    QFile(temporaryPathWithName(QString::number(now + 2) + ".png")).open(QIODevice::WriteOnly);
    QFile(f.resourcePath() + "/" + QString::number(now + 3) + ".plist").open(QIODevice::WriteOnly);
    PhotoWidget first(halves(40, 40));
    PhotoWidget second(halves(40, 40));
    TextWidget box(QRectF(0, 0, 200, 100));
    PhotoWidget third(halves(40, 40));
    const QStringList names{first.imageFile(), second.imageFile(), box.textName(),
                            third.imageFile()};
    // Four names, four distinct values.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 4);
    for (const QString &name : names) {
      // Each name reads as a number no earlier than the test's start.
      QVERIFY(name.toLongLong() >= now);
      for (qint64 taken : {now + 1, now + 2, now + 3})
        QVERIFY(name != QString::number(taken));
    }
    QTRY_VERIFY(QFile::exists(temporaryPathWithName(first.imageFile())));
    QTRY_VERIFY(QFile::exists(temporaryPathWithName(second.imageFile())));
    // A stored photo's name is not given out again.
    PhotoWidgetData stored;
    stored.setFrame(QRectF(0, 0, 40, 40));
    stored.setPhotoName(QString::number(now + 20));
    // The stored photo has no file, so loading logs a warning; declaring it here keeps
    // failOnUnexpectedWarnings from failing the test.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("photo: load"));
    PhotoWidget loaded(stored);
    QCOMPARE(loaded.imageFile(), QString::number(now + 20));
    // Twenty new photos in a row never reuse the loaded photo's name.
    for (int i = 0; i < 20; ++i)
      QVERIFY(PhotoWidget(halves(10, 10)).imageFile() != loaded.imageFile());
  }

  void roundTripThroughThePage() {
    EditorFixture f;
    NotePage *page = f.showNewPage();
    PhotoWidget *photo = placePhoto(f, halves(300, 200), QPointF(360, 420));
    photo->setRotate(0.5);
    // A diagonal of hypot(450, 300) scales the 300 by 200 picture by 1.5 to 450 by 300.
    photo->setDiagonal(std::hypot(450, 300));
    const QString name = photo->imageFile();
    // Saving moves the picture from the temporary folder into the resource folder and reports it
    // as an ADD.
    QVERIFY(f.page->savePageData());
    QVERIFY(QFile::exists(f.resourcePath() + "/" + name));
    QVERIFY(!QFile::exists(temporaryPathWithName(name)));
    QVERIFY(f.fileChanges().contains("ADD " + name));

    // The page is read back from storage, so the checks below see only what was saved.
    f.page->setNotePage(f.reread(page->identifier()));
    QCOMPARE(f.page->widgets().size(), 1);
    auto *loaded = qobject_cast<PhotoWidget *>(f.page->widgets().first());
    QVERIFY(loaded);
    QCOMPARE(loaded->imageFile(), name);
    QVERIFY(near(loaded->rotate(), 0.5, 1e-6));
    QVERIFY(near(loaded->size().width(), 450, 1e-3) && near(loaded->size().height(), 300, 1e-3));
    QVERIFY(near(loaded->center().x(), 360, 1e-3) && near(loaded->center().y(), 420, 1e-3));
    const QImage picture = loaded->image();
    QCOMPARE(picture.deviceIndependentSize(), QSizeF(300, 200));
    const qreal scale = picture.devicePixelRatio();
    // Pixel positions are multiplied by the device pixel ratio, so the red and blue checks hold
    // whatever scale the picture is read at.
    QCOMPARE(picture.pixelColor(QPoint(40, 100) * scale), QColor(Qt::red));
    QCOMPARE(picture.pixelColor(QPoint(260, 100) * scale), QColor(Qt::blue));
    // The shown page has the picture turned: red at the rotated left part.
    const QImage shown = f.render();
    // (60, 150) is in the left, red part of the 450 by 300 photo; mapping it through the photo's
    // rotation finds where that red shows on screen.
    const QPointF redPoint = f.page->mapToScene(loaded->mapToParent(QPointF(60, 150)));
    QCOMPARE(shown.pixelColor(redPoint.toPoint()), QColor(Qt::red));
    // Saving again without a change writes nothing.
    f.notifications.clear();
    // The page is marked edited so savePageData really saves, while the picture itself is
    // unchanged.
    f.page->setPageEdited(true);
    QVERIFY(f.page->savePageData());
    QVERIFY(!f.fileChanges().contains("ADD " + name));
  }

  // FILTER opens the filter screen over the photo; its OK replaces the picture,
  // which the next save writes over the file already in the resource folder.
  void filteredPictureReplacesTheStoredOne() {
    EditorFixture f;
    f.showNewPage();
    PhotoWidget *photo = placePhoto(f, halves(200, 150), QPointF(370, 300));
    // The first save stores the original picture in the resource folder.
    QVERIFY(f.page->savePageData());
    const QString file = f.resourcePath() + "/" + photo->imageFile();
    QImage green(QSize(200, 150), QImage::Format_ARGB32_Premultiplied);
    green.fill(Qt::green);
    // Writing green over the stored file lets the test see whether the later save writes the
    // picture again.
    QVERIFY(StoredPicture::writePng(file, green)); // what a stale file would hold

    f.doubleTap(QPointF(370, 300));
    QVERIFY(chooseMenuItem(f, "Filter"));
    PopoverItem *popover = photo->popOver();
    QVERIFY(popover && popover->isPopoverVisible());
    auto *panel = qobject_cast<PhotoFilterPanel *>(popover->contentItem());
    QVERIFY(panel);
    // The panel starts from the photo's current picture.
    QCOMPARE(panel->controller()->originImage(), photo->image());
    // The bubble hangs from the photo's centre.
    QVERIFY(near(popover->bubbleRect().center().x(), f.page->mapToScene(photo->center()).x(), 1));
    popover->setOpacity(1); // the fade-in is not what is tested
    // OK is tapped without choosing a filter, which still marks the picture as changed and closes
    // the popover.
    f.tap(inPage(f, panel->okButton()->sceneBoundingRect()));
    QVERIFY(photo->imageChanged());
    QVERIFY(!photo->popOver());
    QVERIFY(!popover->isPopoverVisible());

    f.notifications.clear();
    f.page->setPageEdited(true);
    QVERIFY(f.page->savePageData());
    // The save clears the changed mark.
    QVERIFY(!photo->imageChanged());
    QVERIFY(f.fileChanges().contains("ADD " + photo->imageFile()));
    const QImage stored = StoredPicture::read(file);
    // The stored file's left half is red again, so the save wrote the photo's picture over the
    // green.
    QCOMPARE(stored.pixelColor(QPoint(20, 75) * stored.devicePixelRatio()), QColor(Qt::red));
  }

  // A photo read from a page is kept at scale 2. Filtered with a look through the popover, it
  // keeps its size in points and all its pixels, so RESET still gives the picture's own size.
  void filteredPhotoKeepsItsScale() {
    EditorFixture f;
    f.showNewPage();
    // At scale 2 the 300 by 200 point picture has 600 by 400 pixels.
    PhotoWidget *photo = placePhoto(f, halves(300, 200, 2), QPointF(370, 300));
    f.doubleTap(QPointF(370, 300));
    QVERIFY(chooseMenuItem(f, "Filter"));
    photo->popOver()->setOpacity(1);
    auto *panel = qobject_cast<PhotoFilterPanel *>(photo->popOver()->contentItem());
    QVERIFY(panel);
    QNScrollItemListView *strip = panel->controller()->strip();
    // The tap goes to the strip's fourth button, which selects filter type 3.
    f.tap(inPage(f, strip->mapRectToScene(strip->buttonRect(3))));
    QCOMPARE(panel->controller()->filterType(), 3);
    f.tap(inPage(f, panel->okButton()->sceneBoundingRect()));
    QVERIFY(photo->imageChanged());
    // After the filter the picture keeps all 600 by 400 pixels and its 300 by 200 point size.
    QCOMPARE(photo->image().size(), QSize(600, 400));
    QCOMPARE(photo->image().deviceIndependentSize(), QSizeF(300, 200));
    // The red half took the look: it is no longer pure red.
    QVERIFY(photo->image().pixelColor(100, 200) != QColor(Qt::red));
    photo->setDiagonal(100);
    // Reset after shrinking returns to the picture's own size in points, which depends on the
    // scale having been kept.
    photo->reset();
    QCOMPARE(photo->size(), QSizeF(300, 200));
  }

  void filterResultAndCancel() {
    EditorFixture f;
    f.showNewPage();
    PhotoWidget *photo = placePhoto(f, halves(100, 100), QPointF(300, 300));
    // Canceling leaves the picture unchanged.
    photo->filterControllerCanceled(nullptr);
    QVERIFY(!photo->imageChanged());
    // A result without a kFilteredImage entry changes nothing.
    photo->filterController(nullptr, {{"UIImagePickerControllerMediaType", "public.image"}});
    QVERIFY(!photo->imageChanged());
    QImage green(QSize(100, 100), QImage::Format_ARGB32_Premultiplied);
    green.fill(Qt::green);
    // A kFilteredImage entry replaces the picture.
    photo->filterController(nullptr, {{"kFilteredImage", green}});
    QVERIFY(photo->imageChanged());
    QCOMPARE(photo->image().pixelColor(5, 5), QColor(Qt::green));
    // The new picture is already written to the temporary file when filterController returns.
    const QImage waiting = StoredPicture::read(temporaryPathWithName(photo->imageFile()));
    QCOMPARE(waiting.pixelColor(5, 5), QColor(Qt::green));
  }

  // Pictures for a look: QUILL_SNAPSHOT_DIR keeps them.
  void snapshots() {
    EditorFixture f;
    f.showNewPage();
    QImage picture = halves(300, 200);
    {
      QPainter painter(&picture);
      // The painter is scoped so it ends before the picture is handed to the widget.
      painter.fillRect(QRectF(100, 60, 100, 80), Qt::yellow);
    }
    PhotoWidget *photo = placePhoto(f, picture, QPointF(380, 330));
    photo->setRotate(-0.35);
    // A single tap activates the photo and shows its tip view.
    f.tap(QPointF(380, 330));
    QVERIFY(photo->tipView()->isVisible());
    const QImage page = f.render();
    f.doubleTap(QPointF(380, 330));
    const QImage menu = f.render();
    // The first item's rectangle is read now, because choosing Filter hides the menu.
    const QRectF firstItem = EditMenuBar::sharedMenu()->itemSceneRect(0);
    QVERIFY(chooseMenuItem(f, "Filter"));
    photo->popOver()->setOpacity(1);
    auto *panel = qobject_cast<PhotoFilterPanel *>(photo->popOver()->contentItem());
    QVERIFY(panel);
    QSignalSpy shown(panel->controller(), &ImageFilterViewController::previewChanged);
    // The render waits up to five seconds for the panel's first preview.
    QVERIFY(shown.wait(5000));
    const QImage filter = f.render();
    QuillTest::keepSnapshot(page, QStringLiteral("photo-page"));
    QuillTest::keepSnapshot(filter, QStringLiteral("photo-filter"));
    QuillTest::keepSnapshot(menu, QStringLiteral("photo-menu"));
    // The photo's red half shows turned on the page; the panel's bar is dark.
    QCOMPARE(page.pixelColor(f.page->mapToScene(photo->mapToParent(QPointF(40, 100))).toPoint()),
             QColor(Qt::red));
    // The menu is a dark bar above the tap.
    QVERIFY(firstItem.bottom() < f.page->mapToScene(QPointF(380, 330)).y());
    // Four points inside the first item, the gray level is below 80.
    QVERIFY(qGray(menu.pixel((firstItem.topLeft() + QPointF(4, 4)).toPoint())) < 80);
    const QPointF bar = panel->mapToScene(QPointF(20, 10));
    // A point near the panel's top-left must also be darker than 80.
    QVERIFY(qGray(filter.pixel(bar.toPoint())) < 80);
  }
};

QUILL_TEST(PhotoWidgetTest)
#include "PhotoWidgetTest.moc"
