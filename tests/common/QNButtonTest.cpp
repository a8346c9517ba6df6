/*
 * Tests QNButton both on its own and inside a SceneFixture. Focus swaps its normal and highlighted
 * pictures and mirrors the state in a dynamic property. Its size follows the picture in
 * device-independent pixels unless set explicitly. Clicked fires only when a press and a release
 * both land on an enabled button.
 */
#include "QuillTest.h"

#include "SceneFixture.h"
#include "common/QNButton.h"

#include <QSignalSpy>

namespace {
// A 40 x 20 pixmap of one colour, so reading a single pixel tells which picture a button shows.
QPixmap filled(const QColor &colour) {
  QPixmap picture(40, 20);
  picture.fill(colour);
  return picture;
}
} // namespace

class QNButtonTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }
  void focusSwapsPicturesOnceEachWay() {
    QNButton button(filled(Qt::red), filled(Qt::blue));
    QCOMPARE(button.focused(), false);
    // Before the first setFocused call the property is unset, not false.
    QCOMPARE(button.property("com.quill.uibutton.focused"), QVariant());
    button.setFocused(true);
    QCOMPARE(button.property("com.quill.uibutton.focused"), QVariant(true));
    QCOMPARE(button.normalPicture().toImage().pixelColor(0, 0), QColor(Qt::blue));
    button.setFocused(true); // the same value changes nothing
    QCOMPARE(button.normalPicture().toImage().pixelColor(0, 0), QColor(Qt::blue));
    button.setFocused(false);
    QCOMPARE(button.normalPicture().toImage().pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(button.highlightedPicture().toImage().pixelColor(0, 0), QColor(Qt::blue));
  }

  void sizeFollowsPictureUnlessSet() {
    QPixmap retina = filled(Qt::red);
    retina.setDevicePixelRatio(2);
    QNButton button(retina, QPixmap());
    // A 40 x 20 pixmap at device pixel ratio 2 gives a 20 x 10 item.
    QCOMPARE(button.boundingRect(), QRectF(0, 0, 20, 10));
    button.setSize({84, 32});
    button.setCenter({100, 100});
    // setCenter places the 84 x 32 size around (100, 100): 100 − 42 = 58 and 100 − 16 = 84.
    QCOMPARE(button.sceneBoundingRect(), QRectF(58, 84, 84, 32));
  }

  void clickNeedsPressAndReleaseOnTheButton() {
    SceneFixture window;
    auto *button = new QNButton(filled(Qt::red), filled(Qt::blue));
    button->setPos(100, 100);
    window.scene.addItem(button);
    QSignalSpy clicked(button, &QNButton::clicked);
    window.input.click({120, 110});
    QCOMPARE(clicked.count(), 1);

    // Pressed, shown highlighted, then dragged off and released: no click.
    window.input.press({120, 110});
    QVERIFY(button->isHighlighted());
    window.input.move({300, 300});
    QVERIFY(!button->isHighlighted());
    window.input.release({300, 300});
    QCOMPARE(clicked.count(), 1);

    // A disabled button ignores a full click on it.
    button->setEnabled(false);
    window.input.click({120, 110});
    QCOMPARE(clicked.count(), 1);
  }
};

QUILL_TEST(QNButtonTest)
#include "QNButtonTest.moc"
