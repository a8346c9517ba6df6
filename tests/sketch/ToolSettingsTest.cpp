/*
 * Tests the pen, marker and rubber setting panels shown in the shared popover, working them with
 * taps sent as clicks at page points. The tools are shared instances whose settings persist
 * between tests, so init resets widths and colours before each test. present() puts a new panel
 * into the shared popover, and most tests dismiss it at the end. A ManualAnimationDriver clock
 * moves the popover's fade-out only when a test advances it, which lets a test tap the clean
 * button again while the popover is still fading. Two tests keep snapshots of a drawn page under
 * the panels and check chosen pixels.
 */
#include "ManualAnimationDriver.h"
#include "QuillTest.h"
#include "SketchTestScene.h"

#include "common/FolderPaths.h"

#include "sketch/MarkPenTool.h"
#include "sketch/MarkToolSettingController.h"
#include "sketch/PanelButton.h"
#include "sketch/PenTool.h"
#include "sketch/PenToolSettingController.h"
#include "sketch/PopoverItem.h"
#include "sketch/RubberSettingController.h"
#include "sketch/RubberTool.h"
#include "sketch/SketchView.h"
#include "sketch/StrokeSampleView.h"

#include <QTest>
#include <utility>

namespace {
// A tap on the middle of item, wherever it lies in the scene.
void tap(SketchTestScene &window, QGraphicsItem *item) {
  // click() takes page points, so the item's centre goes to scene coordinates and then into the
  // page's.
  window.input().click(window.page().mapFromScene(item->mapToScene(item->boundingRect().center())));
}

// The panel is given to the shared popover at its preferred content size and is presented from
// anchor in this window's scene.
template <typename Panel> Panel *present(SketchTestScene &window, const QRectF &anchor) {
  auto *panel = new Panel;
  PopoverItem *popover = PopoverItem::sharedPopover();
  popover->setContentItem(panel, panel->contentSizeForViewInPopover());
  popover->presentFromRect(anchor, &window.scene(), false);
  return panel;
}

// The points lie every 5 along x from 0 to length inclusive, with y = amplitude·sin(x/40). For
// example, wave(100, 300, 300, 30) gives 61 points from x 100 to 400.
QList<QPointF> wave(qreal x0, qreal y0, qreal length, qreal amplitude) {
  QList<QPointF> points;
  for (qreal x = 0; x <= length; x += 5)
    points.append({x0 + x, y0 + amplitude * std::sin(x / 40)});
  return points;
}
// A wave drawn with the pen, then the rubber chosen and its panel shown: the panel, and the
// layer as drawn.
std::pair<RubberSettingController *, QImage> drawThenShowRubberPanel(SketchTestScene &window) {
  window.page().setActiveTool(PenTool::sharedPenTool());
  window.touchStroke(wave(100, 300, 300, 30));
  // The layer is copied before the rubber is chosen, so a later undo can be compared with the page
  // as drawn.
  const QImage drawn = window.page().sketchView()->contentImage();
  window.page().setActiveTool(RubberTool::sharedRubberTool());
  return {present<RubberSettingController>(window, QRectF(300, 0, 40, 40)), drawn};
}
} // namespace

// The pen, marker and rubber panels in the shared popover, used by tapping.
class ToolSettingsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { setResourceFolder(QUILL_RESOURCE_DIR); }

  void init() {
    QuillTest::failOnUnexpectedWarnings();
    PenTool::sharedPenTool()->setStrokeWidth(6);
    PenTool::sharedPenTool()->setCurrentColor(Qt::black);
    MarkPenTool::sharedMarkPenTool()->setLineWidth(12);
    MarkPenTool::sharedMarkPenTool()->setCurrentColor(QColor::fromRgbF(0.4f, 0.5f, 0.6f, 0.5f));
    RubberTool::sharedRubberTool()->setLineWidth(10);
  }

  void popoverOpensWhereItFits_data() {
    QTest::addColumn<QRectF>("anchor");
    QTest::addColumn<bool>("below");
    // The scene is 1024 high, so an anchor at y 900 leaves room only above it.
    QTest::newRow("room below") << QRectF(300, 40, 40, 40) << true;
    QTest::newRow("room only above") << QRectF(300, 900, 40, 40) << false;
  }
  void popoverOpensWhereItFits() {
    QFETCH(QRectF, anchor);
    QFETCH(bool, below);
    SketchTestScene window;
    PenToolSettingController *panel = present<PenToolSettingController>(window, anchor);
    const QRectF bubble = PopoverItem::sharedPopover()->bubbleRect();
    // Below means the bubble starts under the anchor's bottom edge, above means it ends over the
    // anchor's top edge; exactly one of the two must hold.
    QCOMPARE(bubble.top() > anchor.bottom(), below);
    QCOMPARE(bubble.bottom() < anchor.top(), !below);
    QVERIFY(window.scene().sceneRect().contains(bubble));
    QVERIFY(panel->sceneBoundingRect().intersects(bubble));
    PopoverItem::sharedPopover()->dismiss(false);
  }

  void sharedToolsAreSingle() {
    QCOMPARE(PenTool::sharedPenTool(), PenTool::sharedPenTool());
    QVERIFY(static_cast<void *>(MarkPenTool::sharedMarkPenTool()) !=
            static_cast<void *>(RubberTool::sharedRubberTool()));
  }

  // The widths come from init: pen 6 selects tag 202 and marker 12 selects tag 203, while rubber
  // 10 matches none of the rubber's buttons, so none is selected.
  void defaultsSelectTheirSize() {
    PenToolSettingController pen;
    MarkToolSettingController marker;
    RubberSettingController rubber;
    QCOMPARE(pen.selectedSizeBtn()->tag(), 202);
    QCOMPARE(marker.selectedSizeBtn()->tag(), 203);
    QVERIFY(!rubber.selectedSizeBtn());
    QCOMPARE(pen.preview()->lineWidth(), 6.0f);
    QCOMPARE(pen.preview()->sampleType(), int(StrokeSampleView::Curve));
    QCOMPARE(marker.preview()->sampleType(), int(StrokeSampleView::Line));
  }

  void penPanelSetsColourAndSize() {
    SketchTestScene window;
    auto *panel = present<PenToolSettingController>(window, QRectF(300, 0, 40, 40));
    // A colour tap reaches the tool, the preview and the selected size's dot.
    tap(window, panel->swatch(1));
    QCOMPARE(PenTool::sharedPenTool()->currentColor(), QColor(204, 0, 14));
    QCOMPARE(panel->preview()->strokeColor(), QColor(204, 0, 14));
    QCOMPARE(panel->sizeButtonDot(panel->selectedSizeBtn())->strokeColor(), QColor(204, 0, 14));
    PanelButton *old = panel->selectedSizeBtn();
    tap(window, panel->sizeButton(207));
    QCOMPARE(PenTool::sharedPenTool()->strokeWidth(), 16.0f);
    QCOMPARE(panel->preview()->lineWidth(), 16.0f);
    QCOMPARE(panel->selectedSizeBtn(), panel->sizeButton(207));
    // Once another size is chosen, the old button's dot goes back to black, so only the selected
    // dot shows the ink.
    QCOMPARE(panel->sizeButtonDot(old)->strokeColor(), QColor(Qt::black));
    PopoverItem::sharedPopover()->dismiss(false);
  }

  void markerColoursAreTranslucent() {
    SketchTestScene window;
    auto *panel = present<MarkToolSettingController>(window, QRectF(300, 0, 40, 40));
    tap(window, panel->swatch(9)); // white
    QColor expected(Qt::white);
    expected.setAlphaF(0.5f);
    // A marker swatch keeps the swatch's colour but at alpha 0.5.
    QCOMPARE(MarkPenTool::sharedMarkPenTool()->currentColor(), expected);
    tap(window, panel->sizeButton(207));
    // The same tag 207 gives the marker 26, where the pen gets 16.
    QCOMPARE(MarkPenTool::sharedMarkPenTool()->lineWidth(), 26.0f);
    PopoverItem::sharedPopover()->dismiss(false);
  }

  // A rubber button's tag maps to a width that can differ from the size it shows: 204 shows 10 but
  // gives 16, 207 shows 16 but gives 26, and 200 gives 2 for 2.
  void rubberShownSizeDiffersFromWidth_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<float>("width");
    QTest::newRow("shown 10") << 204 << 16.0f;
    QTest::newRow("shown 16") << 207 << 26.0f;
    QTest::newRow("shown 2") << 200 << 2.0f;
  }
  void rubberShownSizeDiffersFromWidth() {
    QFETCH(int, tag);
    QFETCH(float, width);
    SketchTestScene window;
    auto *panel = present<RubberSettingController>(window, QRectF(300, 0, 40, 40));
    tap(window, panel->sizeButton(tag));
    QCOMPARE(RubberTool::sharedRubberTool()->lineWidth(), width);
    QVERIFY(panel->sizeButton(tag)->isChosen());
    QCOMPARE(panel->selectedSizeBtn(), panel->sizeButton(tag));
    PopoverItem::sharedPopover()->dismiss(false);
  }

  void cleanPageClosesThePopoverAndClearsUndoably() {
    SketchTestScene window;
    const auto [panel, drawn] = drawThenShowRubberPanel(window);
    tap(window, panel->cleanButton());
    QVERIFY(!PopoverItem::sharedPopover()->isPopoverVisible());
    // The one stroke is still there after the clear, so clearing adds a drawable rather than
    // removing the stroke; the layer is transparent where the wave lay.
    QCOMPARE(window.page().sketchView()->drawables().size(), size_t(2));
    QCOMPARE(qAlpha(window.page().sketchView()->contentImage().pixel(200, 600)), 0);
    QVERIFY(window.page().undoManager()->undo());
    QCOMPARE(window.page().sketchView()->contentImage(), drawn);
  }

  // The first tap clears the page and starts the popover's fade-out; taps on the button while
  // it fades clear nothing more, so one undo brings the stroke back.
  void cleanPageActsOnceWhileThePopoverFades() {
    ManualAnimationDriver clock;
    SketchTestScene window;
    const auto [panel, drawn] = drawThenShowRubberPanel(window);
    PopoverItem *popover = PopoverItem::sharedPopover();
    tap(window, panel->cleanButton());
    // Eighty milliseconds into the fade, the popover is still partly shown and can take further
    // taps.
    clock.advance(80);
    QVERIFY(popover->isVisible()); // still fading out, the button still under the finger
    QVERIFY(popover->opacity() > 0.2 && popover->opacity() < 1);
    tap(window, panel->cleanButton());
    clock.advance(40);
    tap(window, panel->cleanButton());
    clock.advance(500);
    QVERIFY(!popover->isVisible());
    QCOMPARE(window.page().sketchView()->drawables().size(), size_t(2));
    // Two undo steps, the stroke and one clear, show that the later taps added nothing.
    QCOMPARE(window.page().counts().undoCount(), 2);
    QVERIFY(window.page().undoManager()->undo());
    QCOMPARE(window.page().sketchView()->contentImage(), drawn);
  }

  void tapOutsideDismisses() {
    ManualAnimationDriver clock;
    SketchTestScene window;
    present<PenToolSettingController>(window, QRectF(300, 0, 40, 40));
    window.input().click(QPointF(600, 900));
    // A tap outside hides the popover at once, but it stays visible until the fade-out has run on
    // the clock.
    QVERIFY(!PopoverItem::sharedPopover()->isPopoverVisible());
    QVERIFY(PopoverItem::sharedPopover()->isVisible()); // fading out
    clock.advance(500);
    QVERIFY(!PopoverItem::sharedPopover()->isVisible());
  }

  // A page with ink of every tool under the pen panel, then the rubber panel, as the screen
  // shows them (kept for a person to look at on request).
  void pageWithPanelsShowsInkAndSelection() {
    SketchTestScene window;
    window.page().setActiveTool(PenTool::sharedPenTool());
    PenTool::sharedPenTool()->setStrokeWidth(8);
    // wave(80, 250, 560, 40) passes through page point (100, 269): x 20 gives 250 + 40·sin(0.5),
    // about 269.2.
    window.touchStroke(wave(80, 250, 560, 40));
    PenTool::sharedPenTool()->setCurrentColor(QColor(29, 49, 143));
    PenTool::sharedPenTool()->setStrokeWidth(4);
    QList<QPointF> fast;
    for (int i = 0; i <= 60; ++i) // a loop drawn quickly in the middle, slowly at the ends
      fast.append({380 + 150 * std::sin(i / 9.5), 520 - 100 * std::cos(i / 9.5) + i * 3});
    window.touchStroke(fast);
    MarkPenTool::sharedMarkPenTool()->setCurrentColor(QColor(255, 220, 0, 128));
    MarkPenTool::sharedMarkPenTool()->setLineWidth(24);
    window.page().setActiveTool(MarkPenTool::sharedMarkPenTool());
    QList<QPointF> mark = wave(60, 420, 600, 10);
    // Each wave has 121 points, so mark holds 242, and reversing from index 121 turns just the
    // second wave around. The stroke thus runs out along one leg and back along the other.
    mark += wave(60, 440, 600, -60).mid(0).toList();
    std::reverse(mark.begin() + mark.size() / 2, mark.end());
    window.touchStroke(mark);
    RubberTool::sharedRubberTool()->setLineWidth(20);
    window.page().setActiveTool(RubberTool::sharedRubberTool());
    window.touchStroke({{300, 180}, {320, 260}, {340, 340}, {360, 420}, {380, 500}});
    window.page().setActiveTool(PenTool::sharedPenTool());
    auto *pen = present<PenToolSettingController>(window, QRectF(560, 0, 44, 44));
    const QImage withPen = window.grabWindow();
    QuillTest::keepSnapshot(withPen, QStringLiteral("sketch-page"));
    // shown maps a point in an item's own coordinates through the scene to a view pixel, and
    // onPage maps a page point through SceneInput.
    const auto shown = [&window](const QImage &grab, QGraphicsItem *item, const QPointF &at) {
      return QColor(grab.pixel(window.view().mapFromScene(item->mapToScene(at))));
    };
    // A colour counts as near when each channel is within 8.
    const auto near = [](const QColor &seen, const QColor &expected) {
      return qAbs(seen.red() - expected.red()) <= 8 && qAbs(seen.green() - expected.green()) <= 8 &&
             qAbs(seen.blue() - expected.blue()) <= 8;
    };
    const auto onPage = [&](const QImage &grab, const QPointF &at) {
      return QColor(grab.pixel(window.toViewport(at)));
    };
    // The ink: the first pen stroke, its piece the rubber took, one coat of marker where the
    // marker's two legs overlap.
    QVERIFY(qGray(onPage(withPen, {100, 269}).rgb()) < 128);
    // The rubber runs from (300, 180) to (380, 500), so x = 300 + (y − 180)/4; at y 232 that is x
    // 313, where the paper shows again.
    QVERIFY(near(onPage(withPen, {313, 232}), QColor(252, 250, 240)));
    // At x 60 the marker's legs start at y 420 and 440 and are 24 wide, so y 430 lies under both.
    QVERIFY2(near(onPage(withPen, {60, 430}), QColor(253, 235, 120)),
             qPrintable(onPage(withPen, {60, 430}).name()));
    // The panel: the preview and the selected size's dot in the pen's ink, an idle dot black,
    // and only the selected size button on its highlighted background.
    const QColor ink(29, 49, 143);
    // The pen's width was last set to 4, which selects tag 201.
    QCOMPARE(pen->selectedSizeBtn(), pen->sizeButton(201));
    QVERIFY(near(shown(withPen, pen->preview(), QPointF(39.5, 79 * 3 / 8.0)), ink));
    StrokeSampleView *selectedDot = pen->sizeButtonDot(pen->sizeButton(201));
    QVERIFY(near(shown(withPen, selectedDot, selectedDot->boundingRect().center()), ink));
    StrokeSampleView *idleDot = pen->sizeButtonDot(pen->sizeButton(207));
    QVERIFY(near(shown(withPen, idleDot, idleDot->boundingRect().center()), Qt::black));
    // Only the selected size button shows its highlighted background (blue 214, not 247).
    const auto checkSelected = [&](const QImage &grab, SettingPanel *panel, int selected) {
      const QPointF rim(6, 8); // inside a size button, clear of its dot and label
      for (int tag = 200; tag <= 207; ++tag) {
        const int blue = shown(grab, panel->sizeButton(tag), rim).blue();
        QVERIFY2(tag == selected ? blue < 225 : blue > 240, qPrintable(QString::number(tag)));
      }
    };
    checkSelected(withPen, pen, 201);
    PopoverItem::sharedPopover()->dismiss(false);
    auto *rubber = present<RubberSettingController>(window, QRectF(640, 0, 44, 44));
    const QImage withRubber = window.grabWindow();
    QuillTest::keepSnapshot(withRubber, QStringLiteral("sketch-rubber"));
    // The rubber's width 20 is the shown size 12; the clear-page button on its normal background.
    checkSelected(withRubber, rubber, 205);
    // The clean button is sampled at (20, 20), where its background should show the normal colour.
    QVERIFY(near(shown(withRubber, rubber->cleanButton(), QPointF(20, 20)), QColor(246, 246, 246)));
    PopoverItem::sharedPopover()->dismiss(false);
  }
};

QUILL_TEST(ToolSettingsTest)
#include "ToolSettingsTest.moc"
