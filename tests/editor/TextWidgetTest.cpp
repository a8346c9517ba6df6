/*
 * Tests the editor's text box through an EditorFixture page. A box is made with the text tool by a
 * double tap or a drag, styled run by run with the shared text tool's font and colour, saved to
 * its own plist and read back, widened by its strip, and grown with its text by an animation. The
 * tests also cover undoable deletion, plain mode and the text tool settings panel's sizes, colours
 * and rendering. Each test builds its own fixture and new page, and init puts the shared tool back
 * to 18-point black so no test sees another's style.
 */
#include "EditorFixture.h"
#include "ManualAnimationDriver.h"
#include "QuillTest.h"

#include "common/FolderPaths.h"
#include "editor/NotePageView.h"
#include "editor/TextSampleView.h"
#include "editor/TextTool.h"
#include "editor/TextToolSetController.h"
#include "editor/TextWidget.h"
#include "sketch/PanelButton.h"
#include "sketch/UndoManager.h"
#include "store/NoteBook.h"
#include "store/NotePage.h"
#include "store/StyledText.h"
#include "store/TextWidgetData.h"

#include <QDateTime>
#include <QFile>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QInputMethodEvent>
#include <QPainter>
#include <QTest>
#include <QTextCursor>
#include <algorithm>

namespace {
// The height animation and the frame or two before Qt starts the animation clock.
constexpr int kFitMs = 300 + 40;

// Keeps the application's font family and changes only the point size, so the expected sizes in
// the run strings match what the tool sets.
QFont systemFont(qreal size) {
  QFont font = QGuiApplication::font();
  font.setPointSizeF(size);
  return font;
}

// Collects the text boxes among the page's widgets, in the order the page lists them.
QList<TextWidget *> boxes(const NotePageView *page) {
  QList<TextWidget *> found;
  for (NoteBookWidget *widget : page->widgets()) {
    if (auto *box = qobject_cast<TextWidget *>(widget))
      found.append(box);
  }
  return found;
}

// (text, point size, colour name) of each run.
QStringList runs(const StyledText &text) {
  // Flattens each run to "text|size|colour" with the colour as "#rrggbb", e.g. two red 36-point
  // letters give "ab|36|#ff0000", so whole run lists compare in one QCOMPARE.
  QStringList out;
  for (const StyledText::Run &run : text.runs)
    out.append(QString("%1|%2|%3").arg(run.text).arg(run.pointSize).arg(run.color.name()));
  return out;
}
// The bounds of the pixels within area that are close to colour, or an empty rectangle.
QRect pixelsNear(const QImage &image, const QRect &area, const QColor &colour) {
  // Grows found as the bounding box of every matching pixel; it stays empty when none match.
  QRect found;
  // Clipping to the image keeps pixelColor inside the picture when an item's rectangle reaches
  // past its edge.
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // A pixel matches when its red, green and blue differences add up to under 30, e.g.
      // (100,95,90) against (90,90,90) differs by 15 and counts. This tolerates antialiased edges.
      if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) +
              qAbs(c.blue() - colour.blue()) <
          30)
        found |= QRect(x, y, 1, 1);
    }
  }
  return found;
}
} // namespace

class TextWidgetTest : public QObject {
  Q_OBJECT
private:
  // A new box made with the text tool by a double tap, editing.
  TextWidget *newBox(EditorFixture &f, const QPointF &at = QPointF(100, 200)) {
    // Selecting the text tool first makes the double tap create a box rather than act with another
    // tool.
    f.setCurrentTool(TextTool::sharedTextTool());
    f.doubleTap(at);
    const QList<TextWidget *> made = boxes(f.page);
    // Takes the last box listed as the new one; nullptr if the tap made no box.
    return made.isEmpty() ? nullptr : made.last();
  }

  void type(EditorFixture &f, const QString &text) {
    // Splits on newlines so each line break is sent as a Return key press and the other text as
    // key clicks.
    const QStringList lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (i > 0)
        QTest::keyClick(&f.view, Qt::Key_Return);
      QTest::keyClicks(&f.view, lines[i]);
    }
  }

private Q_SLOTS:
  void init() {
    QuillTest::failOnUnexpectedWarnings();
    // The text tool is shared across tests, so its font and colour are reset before each one; the
    // expected "|18|#000000" runs rely on this.
    TextTool::sharedTextTool()->setFont(systemFont(18));
    TextTool::sharedTextTool()->setTextColor(Qt::black);
  }

  void doubleTapMakesAnEditingBox() {
    EditorFixture f;
    f.showNewPage();
    TextWidget *box = newBox(f);
    QVERIFY(box);
    QCOMPARE(box->pos(), QPointF(100, 200));
    // A box made by a double tap gets a width of 380 points, unlike the dragged width checked in
    // dragMakesABox.
    QCOMPARE(box->size().width(), 380.0);
    QVERIFY(box->isEditing());
    QVERIFY(box->isActive());
    QCOMPARE(f.page->activeWidget(), static_cast<NoteBookWidget *>(box));
    // Making the box counts as one undo step on the page.
    QCOMPARE(f.page->undoCount(), 1);
  }

  void dragMakesABox_data() {
    QTest::addColumn<qreal>("dx");
    QTest::addColumn<qreal>("width"); // 0: no box
    // A drag of exactly 100 points across makes no box, 101 makes one 101 wide, and a drag to the
    // left makes none.
    QTest::newRow("100 points") << 100.0 << 0.0;
    QTest::newRow("101 points") << 101.0 << 101.0;
    QTest::newRow("to the left") << -150.0 << 0.0;
  }
  void dragMakesABox() {
    QFETCH(qreal, dx);
    QFETCH(qreal, width);
    EditorFixture f;
    f.showNewPage();
    f.setCurrentTool(TextTool::sharedTextTool());
    // The drag starts at (300, 400), which becomes the box's position when one is made.
    f.drag(QPointF(300, 400), QPointF(300 + dx, 430));
    const QList<TextWidget *> made = boxes(f.page);
    QCOMPARE(made.size(), width > 0 ? 1 : 0);
    if (width > 0) {
      QCOMPARE(made[0]->pos(), QPointF(300, 400));
      QCOMPARE(made[0]->size().width(), width);
    }
  }

  void typingTakesTheCurrentFontAndColour() {
    EditorFixture f;
    f.showNewPage();
    // The style is set before the box exists, so the first letters take 36-point red. Changing
    // only the size afterwards splits a new run that keeps the red.
    TextTool::sharedTextTool()->setFont(systemFont(36));
    TextTool::sharedTextTool()->setTextColor(Qt::red);
    TextWidget *box = newBox(f);
    type(f, "ab");
    QCOMPARE(box->text(), QString("ab"));
    TextTool::sharedTextTool()->setFont(systemFont(12));
    type(f, "c");
    QCOMPARE(runs(box->saveAttributeString()), (QStringList{"ab|36|#ff0000", "c|12|#ff0000"}));
  }

  // Typing through keys: the typed characters take the current style, the
  // ones around them keep theirs, even where a typed letter equals its neighbours.
  void typedLettersTakeTheStyleWhereTheyLand_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("after");
    // caret is the number of Right presses from Home and selected the number of Shift+Right
    // presses after it. For example "abc" with caret 1 and selected 2 selects "bc", and typing "c"
    // leaves "a" plain and the new "c" in 36-point red.
    QTest::newRow("in front of the same letter")
        << "ab" << 0 << 0 << "a" << QStringList{"a|36|#ff0000", "ab|18|#000000"};
    QTest::newRow("in front of a doubled letter")
        << "xaab" << 1 << 0 << "a" << QStringList{"x|18|#000000", "a|36|#ff0000", "aab|18|#000000"};
    QTest::newRow("between two equal letters")
        << "aa" << 1 << 0 << "aa" << QStringList{"a|18|#000000", "aa|36|#ff0000", "a|18|#000000"};
    QTest::newRow("over a selection ending in the typed letter")
        << "abc" << 1 << 2 << "c" << QStringList{"a|18|#000000", "c|36|#ff0000"};
    QTest::newRow("over a selection, the same letters again")
        << "abcd" << 1 << 2 << "bc" << QStringList{"a|18|#000000", "bc|36|#ff0000", "d|18|#000000"};
  }
  void typedLettersTakeTheStyleWhereTheyLand() {
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(int, selected);
    QFETCH(QString, typed);
    EditorFixture f;
    f.showNewPage();
    TextWidget *box = newBox(f);
    type(f, before);
    TextTool::sharedTextTool()->setFont(systemFont(36));
    TextTool::sharedTextTool()->setTextColor(Qt::red);
    // Home first puts the caret at the start, whatever position typing left it in.
    QTest::keyClick(&f.view, Qt::Key_Home);
    for (int i = 0; i < caret; ++i)
      QTest::keyClick(&f.view, Qt::Key_Right);
    for (int i = 0; i < selected; ++i)
      QTest::keyClick(&f.view, Qt::Key_Right, Qt::ShiftModifier);
    type(f, typed);
    QTEST(runs(box->saveAttributeString()), "after");
  }

  void restylingTheSelection() {
    EditorFixture f;
    f.showNewPage();
    TextWidget *box = newBox(f);
    type(f, "hello world");
    QTextCursor cursor = box->textView()->textCursor();
    // Positions 6 to 11 select "world" in "hello world", so only that word is restyled.
    cursor.setPosition(6);
    cursor.setPosition(11, QTextCursor::KeepAnchor);
    box->textView()->setTextCursor(cursor);
    TextTool::sharedTextTool()->setFont(systemFont(36));
    QCOMPARE(runs(box->saveAttributeString()),
             (QStringList{"hello |18|#000000", "world|36|#000000"}));
    // Restyling keeps the selection, so the following colour change applies to the same word.
    QVERIFY(box->textView()->textCursor().hasSelection());
    TextTool::sharedTextTool()->setTextColor(Qt::blue);
    QCOMPARE(runs(box->saveAttributeString()),
             (QStringList{"hello |18|#000000", "world|36|#0000ff"}));
  }

  // Composing text is shown but not in the document; committed text is restyled.
  void inputMethodCommitIsRestyled() {
    EditorFixture f;
    f.showNewPage();
    TextWidget *box = newBox(f);
    TextTool::sharedTextTool()->setFont(systemFont(24));
    // A preedit string is only on display; the saved text must still be empty.
    QInputMethodEvent composing("ni", {});
    QCoreApplication::sendEvent(&f.view, &composing);
    QCOMPARE(box->saveAttributeString().plainText(), QString());
    QInputMethodEvent commit;
    // The committed character takes the tool's current 24-point size, not the style of the
    // preedit.
    commit.setCommitString(QString::fromUtf8("你"));
    QCoreApplication::sendEvent(&f.view, &commit);
    QCOMPARE(runs(box->saveAttributeString()), QStringList{QString::fromUtf8("你|24|#000000")});
  }

  void styledTextRoundTrip() {
    EditorFixture f;
    NotePage *page = f.showNewPage();
    TextWidget *box = newBox(f);
    type(f, "big");
    TextTool::sharedTextTool()->setFont(systemFont(14));
    TextTool::sharedTextTool()->setTextColor(Qt::darkGreen);
    // "big" is 18-point black and " small\nline" is 14-point dark green; the line break stays
    // inside the second run, which gives two runs.
    type(f, " small\nline");
    const StyledText written = box->saveAttributeString();
    QCOMPARE(written.runs.size(), 2);
    QVERIFY(f.page->savePageData());
    // Each box keeps its styled text in "<textName>.plist" in the notebook's resource folder, and
    // saving reports it as an ADD file change.
    const QString file = f.resourcePath() + "/" + box->textName() + ".plist";
    QVERIFY(QFile::exists(file));
    QVERIFY(f.fileChanges().contains("ADD " + box->textName() + ".plist"));
    const QString id = page->identifier();
    const QString name = box->textName();
    f.showNewPage();
    // The page is reread from storage by identifier and shown on a fresh page, so the boxes come
    // from the saved files and not from the live objects.
    f.page->setNotePage(f.reread(id));
    const QList<TextWidget *> loaded = boxes(f.page);
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(loaded[0]->saveAttributeString(), written);
    QCOMPARE(loaded[0]->text(), QString("big small\nline"));
    QCOMPARE(loaded[0]->textName(), name);
  }

  void recordWithoutItsFileShowsStoredStyle() {
    EditorFixture f;
    TextWidgetData record;
    record.setFrame(QRectF(0, 0, 200, 80));
    record.setText("stored");
    // No plist of this name is written, so the box builds its single run from the record's own
    // font and colour.
    record.setTextName("12345");
    record.setFont(systemFont(24));
    record.setTextColor(QColor(0, 0, 255));
    TextWidget box(record);
    QCOMPARE(runs(box.saveAttributeString()), QStringList{"stored|24|#0000ff"});
    QCOMPARE(box.font().pointSizeF(), 24.0);
  }

  // Two boxes made within one second used to share one styled-text file.
  void textNamesAreUnique() {
    EditorFixture f;
    f.showNewPage();
    // Text names are whole seconds since the epoch: the first box's name is compared numerically
    // below.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Names of earlier runs, on disk, are taken too.
    for (qint64 s = now; s < now + 3; ++s)
      QFile(f.resourcePath() + QString("/%1.plist").arg(s)).open(QIODevice::WriteOnly);
    TextWidget *first = newBox(f, QPointF(50, 50));
    type(f, "first");
    TextWidget *second = newBox(f, QPointF(50, 400));
    type(f, "second");
    QVERIFY(first->textName() != second->textName());
    QVERIFY(first->textName().toLongLong() >= now + 3);
    QVERIFY(f.page->savePageData());
    const auto read = [&](TextWidget *box) {
      return StyledText::read(f.resourcePath() + "/" + box->textName() + ".plist").plainText();
    };
    // Each box's own file holds its own text, so the two saves did not write to the same name.
    QCOMPARE(read(first), QString("first"));
    QCOMPARE(read(second), QString("second"));
  }

  void plainModeRemovesABlankBox() {
    EditorFixture f;
    f.showNewPage();
    // Styled mode is a global switch on TextWidget, turned back on at the end of the test.
    TextWidget::setStyledMode(false);
    auto *kept = new TextWidget(QRectF(400, 600, 200, 60));
    kept->setText("kept");
    f.page->addWidget(kept, false);
    TextWidget *blank = newBox(f);
    type(f, "   ");
    // The tap lands inside the kept box at (400, 600, 200, 60). This ends editing of the blank
    // box, and because it holds only spaces it is taken off the page.
    f.tap(QPointF(450, 620));
    QCOMPARE(f.page->activeWidget(), static_cast<NoteBookWidget *>(kept));
    QCOMPARE(boxes(f.page), QList<TextWidget *>{kept});
    // The removal leaves an undo step behind.
    QVERIFY(f.page->undoManager()->canUndo());
    (void)blank;
    TextWidget::setStyledMode(true);
  }

  void resizeStripWidensTheBox_data() {
    QTest::addColumn<qreal>("dx");
    QTest::addColumn<qreal>("width");
    // The width follows the drag's x offset from 200: +50 gives 250 and -60 gives 140, while -300
    // stops at the minimum of 80.
    QTest::newRow("wider") << 50.0 << 250.0;
    QTest::newRow("narrower") << -60.0 << 140.0;
    QTest::newRow("at least 80") << -300.0 << 80.0;
  }
  void resizeStripWidensTheBox() {
    QFETCH(qreal, dx);
    QFETCH(qreal, width);
    EditorFixture f;
    f.showNewPage();
    auto *box = new TextWidget(QRectF(100, 100, 200, 80));
    box->setText("some text");
    f.page->addWidget(box, false);
    f.setCurrentTool(TextTool::sharedTextTool());
    // The first tap activates the box so that its resize strip can be grabbed.
    f.tap(QPointF(150, 140)); // activate
    // The grip point lies 10 points left of and 5 above the frame's bottom-right corner.
    const QPointF grip = box->frame().bottomRight() - QPointF(10, 5);
    f.drag(grip, grip + QPointF(dx, 80), 10);
    QCOMPARE(box->size().width(), width);
    // The vertical part of the drag does not set the height: it is the fitted height, but never
    // under 40.
    QCOMPARE(box->size().height(), std::max<qreal>(40, box->fittedHeight()));
    QCOMPARE(box->pos(), QPointF(100, 100));
  }

  // The box grows with its text over 0.3 s.
  void heightFollowsTheText() {
    ManualAnimationDriver clock;
    EditorFixture f;
    f.showNewPage();
    TextWidget *box = newBox(f);
    type(f, "one");
    // kFitMs covers the 300 ms animation and some startup frames, so after it the height has
    // settled.
    clock.advance(kFitMs);
    QCOMPARE(box->size().height(), box->fittedHeight());
    const qreal oneLine = box->size().height();
    type(f, "\n2\n3");
    QVERIFY(box->fittedHeight() > oneLine);
    // About 113 ms in, the animation is part way, so the height lies strictly between one line and
    // the fitted height.
    clock.advance(kFitMs / 3);
    QVERIFY(box->size().height() > oneLine);
    QVERIFY(box->size().height() < box->fittedHeight());
    clock.advance(kFitMs);
    QCOMPARE(box->size().height(), box->fittedHeight());
  }

  void deleteButtonRemovesUndoably() {
    EditorFixture f;
    f.showNewPage();
    TextWidget *box = newBox(f);
    type(f, "gone");
    // The tap 10 points left of the right edge and 8 below the top falls on the box's delete
    // button.
    f.tap(QPointF(box->pos().x() + box->size().width() - 10, box->pos().y() + 8));
    QVERIFY(boxes(f.page).isEmpty());
    // Deleting queues the box's plist for cleanup rather than removing it at once, so undo can
    // bring the same box back.
    QVERIFY(f.page->dataToClean().contains(f.resourcePath() + "/" + box->textName() + ".plist"));
    QVERIFY(f.page->undoManager()->undo());
    QCOMPARE(boxes(f.page), QList<TextWidget *>{box});
  }

  void doubleTapOnABoxStartsEditing() {
    EditorFixture f;
    f.showNewPage();
    auto *box = new TextWidget(QRectF(100, 100, 300, 80));
    box->setText("edit me");
    f.page->addWidget(box, false);
    f.setCurrentTool(TextTool::sharedTextTool());
    // A double tap inside an existing box starts editing it instead of making a second box.
    f.doubleTap(QPointF(130, 130));
    QVERIFY(box->isEditing());
    QCOMPARE(boxes(f.page).size(), 1);
    type(f, "X");
    QVERIFY(box->text().contains("X"));
    // Making the page read-only ends editing.
    f.page->setReadOnly(true);
    QVERIFY(!box->isEditing());
  }

  void settingsPanelSizes() {
    EditorFixture f;
    f.showNewPage();
    TextWidget *box = newBox(f);
    type(f, "abc");
    TextToolSetController panel;
    // A size button's tag sits at 200 plus its index in kTextSizes: 202 is the third entry, 18,
    // and 204 the fifth, 36, as the checks below expect.
    QCOMPARE(panel.selectedSizeBtn(), panel.textSizeButton(202)); // 18 by default
    QTextCursor all = box->textView()->textCursor();
    all.select(QTextCursor::Document);
    box->textView()->setTextCursor(all);
    // The selection covers the whole text, so the size and colour picked on the panel restyle all
    // of "abc" as well as setting the tool.
    panel.fontSelected(panel.textSizeButton(204));
    QCOMPARE(TextTool::sharedTextTool()->font().pointSizeF(), 36.0);
    QCOMPARE(panel.selectedSizeBtn(), panel.textSizeButton(204));
    panel.colorSelected(panel.swatch(3));
    QCOMPARE(TextTool::sharedTextTool()->textColor(), panel.swatch(3)->backgroundColor());
    QCOMPARE(runs(box->saveAttributeString()),
             QStringList{"abc|36|" + panel.swatch(3)->backgroundColor().name()});
    // A second panel is rendered into a 400 by 240 scene drawn on an 800 by 480 image, that is at
    // twice the scale.
    QGraphicsScene scene(0, 0, 400, 240);
    auto *shown = new TextToolSetController;
    scene.addItem(shown);
    QImage picture(800, 480, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    scene.render(&painter);
    painter.end();
    QuillTest::keepSnapshot(picture, QStringLiteral("text-settings"));
    // A new panel shows the tool's choice: the preview's big "A" and the
    // chosen size's sample in the chosen colour, the other samples grey.
    const QColor chosen = panel.swatch(3)->backgroundColor();
    // Maps an item's scene rectangle into the picture by doubling its corners, matching the 2x
    // render.
    const auto shownRect = [&](const QGraphicsItem *item) {
      const QRectF r = item->sceneBoundingRect();
      return QRect((r.topLeft() * 2).toPoint(), (r.bottomRight() * 2).toPoint());
    };
    const QRect letter = pixelsNear(picture, shownRect(shown->preview()), chosen);
    // A 36-point letter at twice the scale stands more than 40 pixels high.
    QVERIFY2(letter.height() > 40, qPrintable(QString::number(letter.height()))); // 36 points
    QVERIFY(!pixelsNear(picture, shownRect(shown->textSizeButton(204)), chosen).isEmpty());
    const QRect idle = shownRect(shown->textSizeButton(200));
    QVERIFY(pixelsNear(picture, idle, chosen).isEmpty());
    // Sample text in the other size buttons is drawn in the grey (90, 90, 90).
    QVERIFY(!pixelsNear(picture, idle, QColor(90, 90, 90)).isEmpty());
    QCOMPARE(TextToolSetController::kTextSizes,
             (std::array<int, 8>{12, 14, 18, 24, 36, 48, 60, 72}));
    // The size section's label is seen whole, left of the size buttons, not under them.
    const QRectF buttons = shown->textSizeButton(200)->sceneBoundingRect();
    const auto labels = shown->childItems();
    // The size label is the simple text item that overlaps the horizontal band spanning the
    // panel's width at the height of the size buttons.
    const auto sizeLabel = std::find_if(labels.begin(), labels.end(), [&](QGraphicsItem *item) {
      auto *text = dynamic_cast<QGraphicsSimpleTextItem *>(item);
      return text && text->sceneBoundingRect().intersects(
                         QRectF(0, buttons.top(), shown->boundingRect().width(), buttons.height()));
    });
    QVERIFY(sizeLabel != labels.end());
    // The label must end at or before the first size button's left edge and be drawn in the grey,
    // so it is visible and not covered.
    QVERIFY((*sizeLabel)->sceneBoundingRect().right() <= buttons.left());
    QVERIFY(!pixelsNear(picture, shownRect(*sizeLabel), QColor(90, 90, 90)).isEmpty());
  }
};

QUILL_TEST(TextWidgetTest)
#include "TextWidgetTest.moc"
