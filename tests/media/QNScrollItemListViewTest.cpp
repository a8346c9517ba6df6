/*
 * Drives the horizontal strip of filter buttons: its layout from an item list, its selection, and
 * how taps and drags move the selection and the scroll offset. Taps reach a Recorder delegate that
 * stores the tapped index along with the strip's selection at the moment it was told. This shows
 * that the delegate hears of a tap before the selection moves. The expected numbers follow a pitch
 * of 66 points per item in a strip 320 points wide.
 */
#include "QuillTest.h"

#include "SceneHarness.h"
#include "common/FolderPaths.h"
#include "media/QNScrollItemListView.h"
#include "media/QNScrollItemListViewDelegate.h"

#include <QTest>

namespace {
// Reading selectedIndex inside the callback captures the selection as it stood when the delegate
// was called.
struct Recorder : QNScrollItemListViewDelegate {
  QList<int> chosen;
  QList<int> selectedWhenTold;
  void ScrollItemListView(QNScrollItemListView *view, int index) override {
    chosen.append(index);
    selectedWhenTold.append(view->selectedIndex());
  }
};

// Each item is a map with image, selectedImage and title keys; the title is the index as text,
// which lets selectedItem be checked.
QVariantList items(int count) {
  QVariantList list;
  for (int i = 0; i < count; ++i)
    list.append(QVariantMap{{"image", QString("filter_%1.jpg").arg(i)},
                            {"selectedImage", QString()},
                            {"title", QString::number(i)}});
  return list;
}
} // namespace

class QNScrollItemListViewTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { setResourceFolder(QUILL_RESOURCE_DIR); }
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void laysOutItemsInARow() {
    QNScrollItemListView strip("filter");
    strip.resize(320, 90);
    strip.setItems(items(10));
    // Ten items at 66 points make 660 points of content. buttonRect(3) sits 3 × 66 = 198 points
    // right of the first button at x = 8. The first button's centre, (8 + 25, 10 + 25), is the
    // starting selection centre (33, 35).
    QCOMPARE(strip.contentWidth(), 660.0);
    QCOMPARE(strip.buttonRect(0), QRectF(8, 10, 50, 50));
    QCOMPARE(strip.buttonRect(3), QRectF(8 + 198, 10, 50, 50));
    QCOMPARE(strip.selectedIndex(), 0);
    QCOMPARE(strip.selectionCentre(), QPointF(33, 35));
    QCOMPARE(strip.selectedItem().value("title").toString(), QString("0"));
    strip.setSelectedIndex(12);
    // Index 12 is past the ten items, so selectedItem gives an empty map.
    QVERIFY(strip.selectedItem().isEmpty());
  }

  void aTapTellsTheDelegateThenCentresTheItem_data() {
    QTest::addColumn<int>("tapped");
    QTest::addColumn<qreal>("offset");
    // Centre 66·i + 33, less half the 320-point strip, kept within 0..660-320.
    QTest::newRow("first items stay put") << 1 << 0.0;
    // Item 4's centre is 4 × 66 + 33 = 297, and 297 − 160 gives an offset of 137. Item 1's centre
    // is 99, and 99 − 160 is negative, so the offset is clamped to 0.
    QTest::newRow("middle item centred") << 4 << 4 * 66.0 + 33 - 160;
  }
  void aTapTellsTheDelegateThenCentresTheItem() {
    QFETCH(int, tapped);
    QFETCH(qreal, offset);
    SceneHarness harness;
    auto *strip = new QNScrollItemListView("filter");
    harness.scene.addItem(strip);
    // Placing the strip at y = 900 keeps it inside the harness's 1024-point window, so the mapped
    // tap lands on the button.
    strip->setGeometry(0, 900, 320, 90);
    strip->setItems(items(10));
    Recorder recorder;
    strip->setDelegate(&recorder);
    harness.tap(strip->mapToScene(strip->buttonRect(tapped).center()));
    QCOMPARE(recorder.chosen, QList<int>{tapped});
    QCOMPARE(recorder.selectedWhenTold, QList<int>{0}); // told before the selection moves
    QCOMPARE(strip->selectedIndex(), tapped);
    // QTRY waits because the offset and the selection centre animate towards these values.
    QTRY_COMPARE(strip->contentOffset(), offset);
    QTRY_COMPARE(strip->selectionCentre(), QPointF(66.0 * tapped + 33, 35));
  }

  void aDragScrollsWithoutChoosing() {
    SceneHarness harness;
    auto *strip = new QNScrollItemListView("filter");
    harness.scene.addItem(strip);
    strip->setGeometry(0, 900, 320, 90);
    strip->setItems(items(10));
    Recorder recorder;
    strip->setDelegate(&recorder);
    // Dragging 200 points left scrolls by 200 without telling the delegate. The second drag would
    // add 250 more and reach 450, but the offset stops at 660 − 320 = 340.
    harness.drag(QPointF(300, 935), QPointF(100, 935));
    QVERIFY(recorder.chosen.isEmpty());
    QCOMPARE(strip->contentOffset(), 200.0);
    harness.drag(QPointF(300, 935), QPointF(50, 935)); // no further than the content's end
    QCOMPARE(strip->contentOffset(), 340.0);
  }
};

QUILL_TEST(QNScrollItemListViewTest)
#include "QNScrollItemListViewTest.moc"
