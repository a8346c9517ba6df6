#include "EditorScreen.h"
#include "ManualAnimationDriver.h"
#include "QuillTest.h"
#include "SceneInput.h"

#include "common/QNButton.h"
#include "common/QNSwitch.h"
#include "editor/EditMenuBar.h"
#include "editor/EmojiTool.h"
#include "editor/EmojiViewController.h"
#include "editor/EmojiWidget.h"
#include "editor/NotePageController.h"
#include "editor/NotePageView.h"
#include "shelf/QNPagingView.h"
#include "sketch/PanelButton.h"
#include "sketch/PopoverItem.h"
#include "store/NoteBook.h"
#include "store/NotePage.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The animation clock of the test's own, made before the editor.
struct OwnClock {
  ManualAnimationDriver clock;
};

// The editor, editable, on the first page of a notebook in home (a new one,
// or the stored one named bookIdentifier, read afresh from disk). Input goes
// through the real view as the mouse; page points are the page view's.
struct Stickers : OwnClock, EditorScreen {
  explicit Stickers(const QString &home, const QString &bookIdentifier = {})
      : EditorScreen(home, bookIdentifier) {
    tap(editor->modeSwitchView());
  }
  ~Stickers() { EditMenuBar::sharedMenu()->hideMenu(); }

  QPointF onPage(const QPointF &point) const { return page()->mapToScene(point); }
  EmojiViewController *openPicker() {
    tap(editor->item(NotePageController::kEmojiTag));
    clock.advance(500);
    return shown<EmojiViewController>();
  }
  void closePicker() {
    input.click(QPointF(700, 950)); // outside the bubble
    clock.advance(500);
  }
  // Turns the picker to its second page with a swipe to the left.
  void swipeToSecondPage(EmojiViewController *picker) {
    const QRectF strip = picker->scrollView()->sceneBoundingRect();
    input.drag(QPointF(strip.right() - 30, strip.top() + 60),
               QPointF(strip.left() + 30, strip.top() + 60), 8);
    clock.advance(500);
  }
  // Chooses the sticker in a newly opened picker and closes it.
  void choose(int number) {
    EmojiViewController *picker = openPicker();
    QVERIFY(picker);
    if (number > 30)
      swipeToSecondPage(picker);
    tap(picker->emojiButton(number));
    closePicker();
    QCOMPARE(EmojiTool::sharedEmojiTool()->emojiIndex(), number);
  }
  void tapPage(const QPointF &point) {
    input.click(onPage(point));
    clock.advance(50);
  }
  // The sticker of that number stamped by a tap at point, or null.
  EmojiWidget *stamp(int number, const QPointF &point) {
    choose(number);
    tapPage(point);
    return stickers().value(0);
  }
  QList<EmojiWidget *> stickers() const {
    QList<EmojiWidget *> found;
    for (NoteBookWidget *widget : page()->widgets()) {
      if (auto *sticker = qobject_cast<EmojiWidget *>(widget))
        found.append(sticker);
    }
    return found;
  }
  void undo() {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    QApplication::sendEvent(&scene, &press);
  }
  bool menuShown() const { return EditMenuBar::sharedMenu()->isMenuVisible(); }
  // The page's look where the sticker sits (or sat), in scene pixels.
  QImage look(const QRectF &pageRect) {
    return render().copy(page()->mapRectToScene(pageRect).toAlignedRect());
  }
};

// Whether the pager's dot of page shows as the current one (orange) rather than grey.
bool dotLooksCurrent(Stickers &s, QNPagingView *pager, int page) {
  const QPointF centre = pager->mapToScene(pager->dotRect(page).center());
  const QColor colour = s.render().pixelColor(centre.toPoint());
  return colour.red() - colour.blue() > 120;
}

QRectF centredBox(const QPointF &centre) {
  return QRectF(centre - QPointF(22, 22), QSizeF(44, 44));
}
} // namespace

// Stickers: the sticker button's picker, stamping by tapping the page,
// dragging with the snap to the page's edges, the hold that opens the menu
// with DELETE, and the sticker's stored form.
class EmojiWidgetTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() {
    QuillTest::failOnUnexpectedWarnings();
    QVERIFY(m_home.isValid());
    EmojiTool::sharedEmojiTool()->setEmojiIndex(0);
    EmojiTool::sharedEmojiTool()->setIsUnderLongPress(false);
  }

  // The picker: 50 stickers on two pages of the pager, swiped or turned with
  // its dots; the chosen button alone looks chosen and its sticker is the tool's.
  void pickerShowsFiftyStickersOnTwoPages() {
    Stickers s(m_home.path());
    EmojiViewController *picker = s.openPicker();
    QVERIFY(picker);
    QCOMPARE(picker->boundingRect().size(), QSizeF(412, 200));
    QCOMPARE(s.editor->currentTool(), EmojiTool::sharedEmojiTool());
    QCOMPARE(s.editor->selectedItem(), s.editor->item(NotePageController::kEmojiTag));
    QNPagingView *pager = picker->scrollView();
    QCOMPARE(pager->pageCount(), 2);
    QCOMPARE(pager->currentPage(), 0);
    // Page one: stickers 1 to 30 in three rows of ten; page two: 31 to 50 in two rows.
    for (int number : {1, 10, 11, 30, 31, 40, 50}) {
      PanelButton *button = picker->emojiButton(number);
      QVERIFY2(button, qPrintable(QString::number(number)));
      const int i = number - 1;
      QCOMPARE(button->tag(), 100 + i);
      QCOMPARE(button->mapRectToItem(pager, button->boundingRect()),
               QRectF((i % 10) * 40 + (i / 30) * 400, (i % 30 / 10) * 40, 40, 40));
    }
    QVERIFY(!picker->emojiButton(51));
    QVERIFY(!picker->selectedSizeBtn());
    QVERIFY(dotLooksCurrent(s, pager, 0));
    QVERIFY(!dotLooksCurrent(s, pager, 1));

    s.tap(picker->emojiButton(5));
    QCOMPARE(picker->selectedSizeBtn(), picker->emojiButton(5));
    QCOMPARE(EmojiTool::sharedEmojiTool()->emojiIndex(), 5);
    s.tap(picker->emojiButton(27));
    QCOMPARE(picker->selectedSizeBtn(), picker->emojiButton(27));
    QCOMPARE(EmojiTool::sharedEmojiTool()->emojiIndex(), 27);

    s.swipeToSecondPage(picker);
    QCOMPARE(pager->currentPage(), 1);
    QCOMPARE(pager->contentOffset(), 400.0);
    QVERIFY(!dotLooksCurrent(s, pager, 0));
    QVERIFY(dotLooksCurrent(s, pager, 1));
    // Stickers of the first page lie out of sight now.
    QVERIFY(!s.view.items(s.view.mapFromScene(picker->emojiButton(1)->sceneBoundingRect().center()))
                 .contains(picker->emojiButton(1)));
    s.tap(picker->emojiButton(42));
    QCOMPARE(EmojiTool::sharedEmojiTool()->emojiIndex(), 42);
    QuillTest::keepSnapshot(s.render(), QStringLiteral("sticker-picker-second-page"));

    // A tap on the left half of the dots turns back to the first page.
    const QRectF dot = pager->mapRectToScene(pager->dotRect(0));
    s.input.click(dot.center() - QPointF(6, 0));
    s.clock.advance(500);
    QCOMPARE(pager->currentPage(), 0);
    QCOMPARE(pager->contentOffset(), 0.0);

    // A picker opened again starts with no button chosen; the tool keeps its sticker.
    s.closePicker();
    picker = s.openPicker();
    QVERIFY(picker);
    QVERIFY(!picker->selectedSizeBtn());
    QCOMPARE(EmojiTool::sharedEmojiTool()->emojiIndex(), 42);
    QuillTest::keepSnapshot(s.render(), QStringLiteral("sticker-picker"));
  }

  // Each single tap stamps the chosen sticker, 44 by 44, centred where the
  // finger touched; a double tap stamps one; a tap on a sticker stamps none;
  // undo takes a stamp back. Nothing is stamped before a sticker is chosen.
  void tapsStampTheChosenSticker() {
    Stickers s(m_home.path());
    s.openPicker();
    s.closePicker();
    s.tapPage(QPointF(200, 300));
    QVERIFY(s.stickers().isEmpty());

    s.choose(12);
    const QImage bare = s.look(centredBox(QPointF(200, 300)));
    s.tapPage(QPointF(200, 300));
    s.tapPage(QPointF(500, 640));
    QCOMPARE(s.stickers().size(), 2);
    QCOMPARE(s.stickers()[0]->frame(), centredBox(QPointF(200, 300)));
    QCOMPARE(s.stickers()[1]->frame(), centredBox(QPointF(500, 640)));
    QCOMPARE(s.stickers()[0]->emojiIndex(), 12);
    QVERIFY(s.look(centredBox(QPointF(200, 300))) != bare);
    QVERIFY(!s.page()->activeWidget());

    s.input.doubleClick(s.onPage(QPointF(400, 150)));
    QCOMPARE(s.stickers().size(), 3);
    s.tapPage(QPointF(500, 640));
    QCOMPARE(s.stickers().size(), 3);

    s.choose(44);
    const QImage bareBelow = s.look(centredBox(QPointF(120, 820)));
    s.tapPage(QPointF(120, 820));
    QCOMPARE(s.stickers().size(), 4);
    QCOMPARE(s.stickers().last()->emojiIndex(), 44);
    QuillTest::keepSnapshot(s.render(), QStringLiteral("stickers-stamped"));

    s.undo();
    QCOMPARE(s.stickers().size(), 3);
    QCOMPARE(s.look(centredBox(QPointF(120, 820))), bareBelow);
  }

  // A sticker follows the finger; let go, it is kept inside at the left and
  // right and jumps to the top or bottom edge when it is within its own
  // height (44) of it. The drawing area is 757 by 910.
  void dragMovesAndSnaps_data() {
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QPointF>("topLeft");
    QTest::newRow("free") << QPointF(400, 500) << QPointF(378, 478);
    QTest::newRow("top at 30 jumps to the edge") << QPointF(300, 52) << QPointF(278, 0);
    QTest::newRow("top at 50 stays") << QPointF(300, 72) << QPointF(278, 50);
    QTest::newRow("top at 44 jumps") << QPointF(300, 66) << QPointF(278, 0);
    QTest::newRow("past the left edge") << QPointF(5, 400) << QPointF(0, 378);
    QTest::newRow("past the right edge") << QPointF(750, 400) << QPointF(713, 378);
    QTest::newRow("near the bottom") << QPointF(300, 850) << QPointF(278, 866);
    QTest::newRow("clear of the bottom") << QPointF(300, 830) << QPointF(278, 808);
  }
  void dragMovesAndSnaps() {
    QFETCH(QPointF, to);
    QFETCH(QPointF, topLeft);
    Stickers s(m_home.path());
    EmojiWidget *sticker = s.stamp(3, QPointF(300, 400));
    QVERIFY(sticker);
    s.input.press(s.onPage(QPointF(310, 405)));
    s.input.move(s.onPage(QPointF(320, 420)));
    QCOMPARE(sticker->center(), QPointF(320, 420));
    s.input.move(s.onPage(to));
    QCOMPARE(sticker->center(), to);
    s.input.release(s.onPage(to));
    QCOMPARE(sticker->frame(), QRectF(topLeft, QSizeF(44, 44)));
    QCOMPARE(s.stickers().size(), 1);
    QVERIFY(!s.menuShown());
  }

  // Held for more than a second (checked every 200 ms), a sticker opens its
  // menu with DELETE; a shorter hold does not. A drag that lasts more than a
  // second opens it too. The next touch on the page only closes the menu.
  void holdOpensTheMenu() {
    Stickers s(m_home.path());
    EmojiWidget *sticker = s.stamp(7, QPointF(300, 400));
    QVERIFY(sticker);

    s.input.press(s.onPage(QPointF(300, 400)));
    s.clock.advance(900);
    s.input.release(s.onPage(QPointF(300, 400)));
    s.clock.advance(1000);
    QVERIFY(!s.menuShown());
    QVERIFY(!sticker->isCheckingHold());

    s.input.press(s.onPage(QPointF(305, 395)));
    s.clock.advance(1000);
    QVERIFY(!s.menuShown());
    s.clock.advance(200);
    QVERIFY(s.menuShown());
    QCOMPARE(EditMenuBar::sharedMenu()->titles(), QStringList{"Delete"});
    QCOMPARE(EditMenuBar::sharedMenu()->owner(), static_cast<const QObject *>(sticker));
    QVERIFY(!sticker->isCheckingHold());
    s.input.release(s.onPage(QPointF(305, 395)));
    QuillTest::keepSnapshot(s.render(), QStringLiteral("sticker-menu"));

    // A double tap: the first tap closes the menu, the second is no single tap.
    s.input.doubleClick(s.onPage(QPointF(500, 700)));
    QVERIFY(!s.menuShown());
    QCOMPARE(s.stickers().size(), 1);
    s.tapPage(QPointF(500, 700));
    QCOMPARE(s.stickers().size(), 2);

    // A slow drag: the finger never leaves the sticker's middle.
    s.input.press(s.onPage(QPointF(300, 400)));
    for (int step = 1; step <= 13; ++step) {
      s.input.move(s.onPage(QPointF(300 + 10 * step, 400)));
      s.clock.advance(100);
    }
    QVERIFY(s.menuShown());
    s.input.release(s.onPage(QPointF(430, 400)));
    QCOMPARE(sticker->center(), QPointF(430, 400));
  }

  // DELETE takes the sticker off the page and undo brings it back with its
  // picture and place; the next tap on the page stamps again.
  void deleteFromTheMenuAndUndo() {
    Stickers s(m_home.path());
    EmojiWidget *sticker = s.stamp(33, QPointF(250, 260));
    QVERIFY(sticker);
    const QImage shown = s.look(centredBox(QPointF(250, 260)));
    s.input.press(s.onPage(QPointF(250, 260)));
    s.clock.advance(1300);
    s.input.release(s.onPage(QPointF(250, 260)));
    EditMenuBar *menu = EditMenuBar::sharedMenu();
    QVERIFY(menu->isMenuVisible());
    s.input.click(menu->itemSceneRect(0).center());
    QVERIFY(!menu->isMenuVisible());
    QVERIFY(s.stickers().isEmpty());
    QVERIFY(s.look(centredBox(QPointF(250, 260))) != shown);

    s.undo();
    QCOMPARE(s.stickers(), QList<EmojiWidget *>{sticker});
    QCOMPARE(sticker->emojiIndex(), 33);
    QCOMPARE(sticker->frame(), centredBox(QPointF(250, 260)));
    QCOMPARE(s.look(centredBox(QPointF(250, 260))), shown);

    s.tapPage(QPointF(600, 500));
    QCOMPARE(s.stickers().size(), 2);
  }

  // A read-only page's stickers neither move nor open their menu.
  void readOnlyStickersStayPut() {
    Stickers s(m_home.path());
    EmojiWidget *sticker = s.stamp(9, QPointF(300, 400));
    QVERIFY(sticker);
    s.tap(s.editor->modeSwitchView());
    QVERIFY(s.page()->isReadOnly());
    s.input.press(s.onPage(QPointF(300, 400)));
    s.input.move(s.onPage(QPointF(400, 500)));
    s.clock.advance(1500);
    s.input.release(s.onPage(QPointF(400, 500)));
    QCOMPARE(sticker->frame(), centredBox(QPointF(300, 400)));
    QVERIFY(!s.menuShown());
  }

  // Stickers are stored with their numbers as JSON numbers and come back
  // where they were, showing the same pictures.
  void storedAndReadBack() {
    QString identifier;
    QImage shown;
    {
      Stickers s(m_home.path());
      identifier = s.book->identifier();
      s.choose(3);
      s.tapPage(QPointF(200, 300));
      s.choose(45);
      s.tapPage(QPointF(500, 600));
      s.input.drag(s.onPage(QPointF(500, 600)), s.onPage(QPointF(520, 20)));
      QCOMPARE(s.stickers()[1]->frame(), QRectF(498, 0, 44, 44));
      QVERIFY(s.editor->savePage());
      shown = s.render();
      QFile file(s.book->homePath() + QLatin1Char('/') + s.book->pageIdentifierAtIndex(0) +
                 QStringLiteral(".json"));
      QVERIFY(file.open(QIODevice::ReadOnly));
      const QJsonArray widgets = QJsonDocument::fromJson(file.readAll())["widgets"].toArray();
      QCOMPARE(widgets.size(), 2);
      QCOMPARE(widgets[0]["className"].toString(), QStringLiteral("EmojiWidgetData"));
      QVERIFY(widgets[0]["emojiIndex"].isDouble());
      QCOMPARE(widgets[1]["emojiIndex"].toInt(), 45);
      QCOMPARE(widgets[1]["center"].toString(), QStringLiteral("{520, 22}"));
    }
    Stickers s(m_home.path(), identifier);
    const QList<EmojiWidget *> stickers = s.stickers();
    QCOMPARE(stickers.size(), 2);
    QCOMPARE(stickers[0]->emojiIndex(), 3);
    QCOMPARE(stickers[0]->frame(), centredBox(QPointF(200, 300)));
    QCOMPARE(stickers[1]->emojiIndex(), 45);
    QCOMPARE(stickers[1]->frame(), QRectF(498, 0, 44, 44));
    const QRect area = s.page()->mapRectToScene(QRectF(150, 0, 450, 400)).toAlignedRect();
    QCOMPARE(s.render().copy(area), shown.copy(area));
  }

  // A stored number that names no sticker (out of range, or not a number at
  // all, such as a path) reads as a sticker that shows nothing; its value
  // never becomes a picture name.
  void badStoredStickerShowsNothing_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("logged");
    QTest::newRow("zero") << QByteArray("0") << "0";
    QTest::newRow("past the last") << QByteArray("51") << "51";
    QTest::newRow("negative") << QByteArray("-3") << "none";
    QTest::newRow("name as text") << QByteArray("\"07\"") << "none";
    QTest::newRow("path up") << QByteArray("\"../07\"") << "none";
    QTest::newRow("path down") << QByteArray("\"artwork/07\"") << "none";
  }
  void badStoredStickerShowsNothing() {
    QFETCH(QByteArray, stored);
    QFETCH(QString, logged);
    QString identifier, pageFile;
    QImage bare;
    {
      Stickers s(m_home.path());
      identifier = s.book->identifier();
      pageFile = s.book->homePath() + QLatin1Char('/') + s.book->pageIdentifierAtIndex(0) +
                 QStringLiteral(".json");
      bare = s.look(QRectF(100, 100, 160, 60));
    }
    QFile file(pageFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"widgets": [{"className":"EmojiWidgetData","center":"{130, 130}",)"
               R"("emojiIndex":)" +
               stored +
               R"(,"size":"{44, 44}"}, {"className":"EmojiWidgetData",)"
               R"("center":"{230, 130}","emojiIndex":7,"size":"{44, 44}"}]})");
    file.close();
    QuillTest::expectLogLine("sticker: no such picture", logged);
    Stickers s(m_home.path(), identifier);
    QCOMPARE(s.stickers().size(), 2);
    QCOMPARE(s.stickers()[0]->frame(), centredBox(QPointF(130, 130)));
    QCOMPARE(s.look(centredBox(QPointF(130, 130))), bare.copy(8, 8, 44, 44));
    QVERIFY(s.look(centredBox(QPointF(230, 130))) != bare.copy(108, 8, 44, 44));
  }

private:
  QTemporaryDir m_home;
};

QUILL_TEST(EmojiWidgetTest)
#include "EmojiWidgetTest.moc"
