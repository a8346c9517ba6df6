/*
 * Checks the note page view on an EditorFixture page: its three layers, and how taps, drags and
 * touches are routed to tools or widgets. It also covers read-only and rewind blocking, which
 * files are removed or kept when widgets are removed, saved or undone, rebuilding from stored
 * data, and the fading picture shown while the handwriting layer dims or shows. Two local widget
 * kinds stand in for real ones: FileWidget owns a file in the resource folder, and StandInSticker
 * counts the touches it receives. Animations are stepped with a ManualAnimationDriver made before
 * the fixture, using the fade length and start lag below.
 */
#include "EditorFixture.h"
#include "ManualAnimationDriver.h"
#include "QuillTest.h"

#include "common/FolderPaths.h"
#include "editor/EditMenu.h"
#include "editor/NoteBackgroundView.h"
#include "editor/NoteBookWidget.h"
#include "editor/NotePageView.h"
#include "editor/TextTool.h"
#include "editor/TextWidget.h"
#include "sketch/PenTool.h"
#include "sketch/QNRewindView.h"
#include "sketch/SketchView.h"
#include "sketch/UndoManager.h"
#include "store/NoteBook.h"
#include "store/NotePage.h"
#include "store/PhotoWidgetData.h"
#include "store/WidgetData.h"

#include <QDir>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QPointingDevice>
#include <QTest>

namespace {
// A stored widget with one file of its own in the resource folder, as a photo has.
class FileWidget : public NoteBookWidget {
public:
  FileWidget(const QRectF &frame, const QString &name) : NoteBookWidget(frame), name(name) {}
  // Stored as a photo record with this frame and file name.
  WidgetDataPtr data() const override {
    auto record = std::make_shared<PhotoWidgetData>();
    record->setFrame(frame());
    record->setPhotoName(name);
    return record;
  }
  QStringList dataToClean() const override {
    // Both the resource copy and the temporary copy are listed for removal once the widget is
    // gone.
    return {resourcePath() + "/" + name, temporaryPathWithName(name)};
  }
  QString name;
};

// Stands in for a sticker, counting the touches it is given.
class StandInSticker : public NoteBookWidget {
public:
  using NoteBookWidget::NoteBookWidget;
  bool isSticker() const override { return true; }
  // Counts touches instead of acting on them, so a test can see they reached the sticker.
  void touchesBegan(const QList<ToolTouch> &touches) override { received += touches.size(); }
  int received = 0;
};

void writeFile(const QString &path) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("picture");
}

// The pictures the page shows over its layers while the handwriting dims or shows.
int ghostCount(const NotePageView &page) {
  const QList<QGraphicsItem *> children = page.childItems();
  // Counts the page's direct children that are pixmap items.
  return int(std::count_if(children.cbegin(), children.cend(), [](QGraphicsItem *child) {
    return qgraphicsitem_cast<QGraphicsPixmapItem *>(child) != nullptr;
  }));
}

// Length of the dim or show fade, in milliseconds, as these tests step it.
constexpr int kGhostMs = 300;
// Qt starts the animation clock a frame or two after an animation is asked for.
constexpr int kStartLag = 40;

// QStringList::count returns a qsizetype; this narrows it to int for comparison with int literals.
int count(const QStringList &list, const QString &entry) {
  return int(list.count(entry));
}
} // namespace

class NotePageViewTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }
  void buildsThreeLayers() {
    EditorFixture f;
    const QList<QGraphicsItem *> layers = f.page->childItems();
    // Children come in stacking order: background, widget container, then the sketch layer on top.
    QCOMPARE(layers.size(), 3);
    QCOMPARE(layers[0], static_cast<QGraphicsItem *>(f.page->backgroundView()));
    QCOMPARE(layers[1], static_cast<QGraphicsItem *>(f.page->containerView()));
    QCOMPARE(layers[2], static_cast<QGraphicsItem *>(f.page->sketchView()));
    QVERIFY(f.page->containerView()->flags() & QGraphicsItem::ItemClipsChildrenToShape);
    // The container clips widgets to the 757 × 910 page.
    QCOMPARE(f.page->containerView()->boundingRect(), QRectF(0, 0, 757, 910));
  }

  void penOverWidgetDraws() {
    EditorFixture f;
    f.showNewPage();
    auto *box = new TextWidget(QRectF(100, 100, 300, 100));
    f.page->addWidget(box, false);
    // Adding the box marked the page edited; this resets it, so the check below shows that the
    // stroke alone does not mark it.
    f.page->setPageEdited(false);
    f.setCurrentTool(PenTool::sharedPenTool());
    f.drag(QPointF(120, 130), QPointF(300, 160));
    // The drag starts on the box, but the pen draws one stroke and activates nothing; sketched is
    // set while pageEdited stays false.
    QCOMPARE(f.page->sketchView()->drawables().size(), size_t(1));
    QVERIFY(f.page->activeWidget() == nullptr);
    QVERIFY(f.page->sketched());
    QVERIFY(!f.page->pageEdited());
  }

  void textToolActivatesWidget() {
    EditorFixture f;
    f.showNewPage();
    auto *lower = new TextWidget(QRectF(100, 100, 300, 100));
    auto *upper = new TextWidget(QRectF(150, 120, 300, 100));
    f.page->addWidget(lower, false);
    f.page->addWidget(upper, false);
    f.setCurrentTool(TextTool::sharedTextTool());
    // (160, 130) lies in both boxes; the one added last is on top and is chosen, and choosing
    // marks the page edited.
    f.tap(QPointF(160, 130));
    QCOMPARE(f.page->activeWidget(), static_cast<NoteBookWidget *>(upper));
    QVERIFY(f.page->pageEdited());
    QVERIFY(f.page->sketchView()->drawables().empty());
    // (110, 110) lies only in the lower box, which becomes active and is moved to the end of the
    // widget list.
    f.tap(QPointF(110, 110));
    QCOMPARE(f.page->activeWidget(), static_cast<NoteBookWidget *>(lower));
    QCOMPARE(f.page->widgets().last(), static_cast<NoteBookWidget *>(lower));
    // A tap on the empty page deactivates and goes to the tool.
    f.tap(QPointF(600, 700));
    QVERIFY(f.page->activeWidget() == nullptr);
  }

  // A finger on the screen reaches the tool as our own samples.
  void touchesReachTheTool() {
    EditorFixture f;
    f.showNewPage();
    RecordingTool tool;
    f.setCurrentTool(&tool);
    // One device for the whole run: Qt keeps it registered, so one per test would leak.
    static QPointingDevice *const screen = QTest::createTouchDevice();
    // Maps page coordinates to viewport coordinates for the touch events.
    const auto at = [&](const QPointF &p) { return f.view.mapFromScene(f.page->mapToScene(p)); };
    QTest::touchEvent(f.view.viewport(), screen).press(0, at(QPointF(200, 300)));
    QTest::touchEvent(f.view.viewport(), screen).move(0, at(QPointF(240, 320)));
    QTest::touchEvent(f.view.viewport(), screen).release(0, at(QPointF(240, 320)));
    // Press, move and release each give one sample in page coordinates; the move carries the press
    // point as its previous position.
    QCOMPARE(tool.samples.size(), 3);
    QCOMPARE(tool.samples[0].phase, ToolTouch::Down);
    QCOMPARE(tool.samples[0].position, QPointF(200, 300));
    QCOMPARE(tool.samples[1].previousPosition, QPointF(200, 300));
    QCOMPARE(tool.samples[2].phase, ToolTouch::Up);
  }

  void emojiToolTakesStickersOnly() {
    EditorFixture f;
    f.showNewPage();
    RecordingTool stickers;
    // setEmojiTool is static, so it is reset at the end.
    NotePageView::setEmojiTool(&stickers);
    auto *sticker = new StandInSticker(QRectF(100, 100, 60, 60));
    auto *box = new TextWidget(QRectF(300, 300, 200, 60));
    f.page->addWidget(sticker, false);
    f.page->addWidget(box, false);
    f.setCurrentTool(&stickers);
    // A tap on the sticker hands its touch to the sticker itself, once, and activates nothing.
    f.tap(QPointF(120, 120));
    QCOMPARE(sticker->received, 1);
    QVERIFY(f.page->activeWidget() == nullptr);
    f.tap(QPointF(600, 700));
    // A tap on the empty page reaches the tool as two samples, press and release.
    QCOMPARE(stickers.samples.size(), 2);
    // Another kind is activated, and the editor switches to its tool.
    f.tap(QPointF(320, 320));
    QCOMPARE(f.page->activeWidget(), static_cast<NoteBookWidget *>(box));
    QCOMPARE(f.activeTool(), static_cast<NoteBookTool *>(TextTool::sharedTextTool()));
    NotePageView::setEmojiTool(nullptr);
  }

  void editMenuKeepsItsTouches() {
    EditorFixture f;
    f.showNewPage();
    EditMenu::setVisibleFrame(f.page->mapRectToScene(QRectF(100, 100, 200, 40)));
    // Inside the visible edit menu's frame, the page hit test returns nothing, leaving those
    // touches to the menu; outside it, the page answers.
    QVERIFY(f.page->hitTest(QPointF(150, 120)) == nullptr);
    QCOMPARE(f.page->hitTest(QPointF(150, 200)), static_cast<QGraphicsItem *>(f.page));
    EditMenu::hide();
    // Once the menu is hidden, the same point hits the page again.
    QCOMPARE(f.page->hitTest(QPointF(150, 120)), static_cast<QGraphicsItem *>(f.page));
  }

  void readOnlyTakesNoTouches() {
    EditorFixture f;
    f.showNewPage();
    RecordingTool tool;
    f.setCurrentTool(&tool);
    auto *box = new TextWidget(QRectF(100, 100, 300, 100));
    f.page->addWidget(box, false);
    f.page->setReadOnly(true);
    // Read-only passes down to the widgets.
    QVERIFY(box->isReadOnly());
    f.tap(QPointF(500, 500));
    f.drag(QPointF(120, 130), QPointF(200, 300));
    // Neither the tap nor the drag reached the tool, activated the box or moved it.
    QVERIFY(tool.samples.isEmpty());
    QVERIFY(f.page->activeWidget() == nullptr);
    QCOMPARE(box->pos(), QPointF(100, 100));
    f.page->setReadOnly(false);
    f.tap(QPointF(500, 500));
    // Editable again, a tap reaches the tool as press and release at (500, 500).
    QCOMPARE(tool.samples.size(), 2);
    QCOMPARE(tool.samples[0].position, QPointF(500, 500));
  }

  void removeThenUndoKeepsFiles() {
    EditorFixture f;
    f.showNewPage();
    writeFile(f.resourcePath() + "/1000.png");
    auto *photo = new FileWidget(QRectF(50, 50, 100, 100), "1000.png");
    f.page->addWidget(photo);
    QVERIFY(f.page->savePageData());
    f.page->removeWidget(photo);
    // After removal the file is listed for cleaning; undo brings the widget back and empties that
    // list.
    QVERIFY(f.page->dataToClean().contains(f.resourcePath() + "/1000.png"));
    QVERIFY(f.page->undoManager()->undo());
    QCOMPARE(f.page->widgets().size(), 1);
    QVERIFY(f.page->dataToClean().isEmpty());
    f.notifications.clear();
    QVERIFY(f.page->savePageData());
    QVERIFY(QFile::exists(f.resourcePath() + "/1000.png"));
    // The next save keeps the file and announces no deletion of it.
    QCOMPARE(count(f.fileChanges(), "DELETE 1000.png"), 0);
  }

  void removeThenSaveDeletesFiles() {
    EditorFixture f;
    NotePage *page = f.showNewPage();
    writeFile(f.resourcePath() + "/1000.png");
    // 1000.png exists in both places, while 2000.png is never written.
    writeFile(temporaryPathWithName("1000.png"));
    f.page->addWidget(new FileWidget(QRectF(50, 50, 100, 100), "1000.png"));
    f.page->addWidget(new FileWidget(QRectF(250, 50, 100, 100), "2000.png"));
    QVERIFY(f.page->savePageData());
    f.page->removeWidget(f.page->widgets().first());
    f.notifications.clear();
    QVERIFY(f.page->savePageData());
    QVERIFY(!QFile::exists(f.resourcePath() + "/1000.png"));
    QVERIFY(!QFile::exists(temporaryPathWithName("1000.png")));
    const QStringList changes = f.fileChanges();
    QCOMPARE(count(changes, "DELETE 1000.png"), 2); // the resource copy and the temporary one
    // No other deletion is announced: 2000.png belongs to a widget that is kept.
    QCOMPARE(changes.filter("DELETE").size(), 2);
    // The last notification names the notebook the page belongs to.
    QCOMPARE(f.notifications.back().userInfo.value("kNotebookIdentifier").toString(),
             f.book->identifier());
    QVERIFY(f.page->dataToClean().isEmpty());
    // Read back from storage, the page holds only the kept widget.
    const auto stored = f.reread(page->identifier());
    QCOMPARE(stored->widgets().size(), size_t(1));
  }

  void failedSaveKeepsFilesAndSaysSo() {
    EditorFixture f;
    NotePage *page = f.showNewPage();
    writeFile(f.resourcePath() + "/1000.png");
    f.page->addWidget(new FileWidget(QRectF(50, 50, 100, 100), "1000.png"));
    QVERIFY(f.page->savePageData());
    f.page->removeWidget(f.page->widgets().first());
    // A folder where the page file goes makes its write fail.
    QFile::remove(page->dataPath());
    QVERIFY(QDir().mkpath(page->dataPath() + "/blocker"));
    QuillTest::expectLogLine("rename into place", qPrintable(page->dataPath()));
    QVERIFY(!f.page->savePageData());
    // A failed save deletes nothing and keeps the page marked as needing a save; once the blocker
    // is gone, the next save succeeds and removes the file.
    QVERIFY(QFile::exists(f.resourcePath() + "/1000.png"));
    QVERIFY(f.page->needSave());
    QVERIFY(QDir(page->dataPath()).removeRecursively());
    QVERIFY(f.page->savePageData());
    QVERIFY(!QFile::exists(f.resourcePath() + "/1000.png"));
  }

  void firstSaveWritesThumbnail() {
    EditorFixture f;
    NotePage *page = f.showNewPage();
    QVERIFY(!page->thumbCached());
    QVERIFY(f.page->needSave());
    QVERIFY(f.page->savePageData());
    QVERIFY(page->thumbCached());
    QVERIFY(!f.page->needSave());
    const QImage thumb(page->thumbImagePath());
    QVERIFY(!thumb.isNull());
    // The thumbnail is a fifth of the twice-size page: 757 × 2 × 0.2 = 302.8 wide, allowed to
    // differ by less than 2.
    QVERIFY(qAbs(thumb.width() - 757 * 2 * 0.2) < 2);
  }

  void setNotePageRebuilds() {
    EditorFixture f;
    NotePage *first = f.showNewPage();
    f.page->addWidget(new TextWidget(QRectF(10, 10, 200, 60)));
    f.page->addWidget(new TextWidget(QRectF(10, 300, 200, 60)));
    std::vector<WidgetDataPtr> records;
    for (NoteBookWidget *widget : f.page->widgets())
      records.push_back(widget->data());
    // A plain WidgetData is stored alongside the two text records.
    records.push_back(std::make_shared<WidgetData>()); // a record no widget kind shows
    first->setWidgets(records);
    first->setPageEdited(true);
    QVERIFY(first->save());
    const QString id = first->identifier();
    // A fresh page starts empty, with no undo history.
    f.showNewPage();
    QVERIFY(f.page->widgets().isEmpty());
    QCOMPARE(f.page->undoCount(), 0);
    QuillTest::expectLogLine("page: widget record of no known kind, kept as it is", "WidgetData");
    // Rereading builds two widgets from the three records, with the stored position and width, and
    // rebuilding is neither an undo step nor an edit.
    f.page->setNotePage(f.reread(id));
    QCOMPARE(f.page->widgets().size(), 2);
    QCOMPARE(f.page->widgets()[1]->pos(), QPointF(10, 300));
    QCOMPARE(f.page->widgets()[1]->size().width(), 200.0);
    QCOMPARE(f.page->undoCount(), 0);
    QVERIFY(!f.page->pageEdited());
    QVERIFY(!f.page->sketched());
  }

  void addingAndRemovingAreUndoable() {
    EditorFixture f;
    f.showNewPage();
    auto *box = new TextWidget(QRectF(10, 10, 200, 60));
    f.page->addWidget(box);
    // Adding is one undo step; undoing detaches the widget from the page, and redo puts it back
    // under the container.
    QCOMPARE(f.page->undoCount(), 1);
    QVERIFY(f.page->undoManager()->undo());
    QVERIFY(f.page->widgets().isEmpty());
    QVERIFY(box->page() == nullptr);
    QCOMPARE(f.page->redoCount(), 1);
    QVERIFY(f.page->undoManager()->redo());
    QCOMPARE(f.page->widgets().size(), 1);
    QCOMPARE(box->parentItem(), static_cast<QGraphicsItem *>(f.page->containerView()));
  }

  void rewindKeepsTouchesFromTheTool() {
    ManualAnimationDriver clock;
    EditorFixture f;
    f.showNewPage();
    RecordingTool tool;
    f.setCurrentTool(&tool);
    f.page->startRewind();
    QVERIFY(f.page->isRewinding());
    // Starting the rewind cancels the tool once and places the rewind view so that its position
    // plus (130, 130) is the page centre.
    QCOMPARE(tool.cancels, 1);
    QVERIFY(f.page->rewindView()->isVisible());
    QCOMPARE(f.page->rewindView()->pos() + QPointF(130, 130), f.page->boundingRect().center());
    f.drag(QPointF(100, 100), QPointF(200, 200));
    // Touches during the rewind do not reach the tool.
    QVERIFY(tool.samples.isEmpty());
    f.page->stopRewind();
    f.tap(QPointF(100, 100));
    QCOMPARE(tool.samples.size(), 2);
    // By 250 ms plus the start lag, the rewind view is hidden.
    clock.advance(250 + kStartLag);
    QVERIFY(!f.page->rewindView()->isVisible());
  }

  void dimmingShowsAGhost() {
    ManualAnimationDriver clock;
    EditorFixture f;
    f.showNewPage();
    const int before = f.page->childItems().size();
    f.page->showSketchView(false);
    // Dimming sets the layer to 0.3 at once and adds one fade picture, which is gone once the fade
    // has run.
    QCOMPARE(f.page->sketchView()->opacity(), 0.3);
    QCOMPARE(f.page->childItems().size(), before + 1);
    clock.advance(kGhostMs + kStartLag);
    QCOMPARE(f.page->childItems().size(), before);
    f.page->showSketchView(true);
    QCOMPARE(f.page->childItems().size(), before + 1);
    // Halfway through showing, the layer itself is still at 0.3; it reaches 1.0 only when the fade
    // ends, and the picture is then removed.
    clock.advance(kGhostMs / 2);
    QCOMPARE(f.page->sketchView()->opacity(), 0.3); // full strength once the ghost has landed
    clock.advance(kGhostMs + kStartLag);
    QCOMPARE(f.page->sketchView()->opacity(), 1.0);
    QCOMPARE(f.page->childItems().size(), before);
  }

  // Switching again while the ghost still fades ends the running fade where it
  // is: one ghost at a time, and the layer ends as the last switch asked.
  void switchingDuringTheFadeEndsAsLastAsked_data() {
    QTest::addColumn<bool>("startShown");
    QTest::addColumn<int>("switches");
    QTest::addColumn<qreal>("opacity");
    QTest::newRow("dimmed, then shown") << true << 2 << 1.0;
    QTest::newRow("shown, then dimmed") << false << 2 << 0.3;
    QTest::newRow("dimmed, shown, then dimmed again") << true << 3 << 0.3;
  }
  void switchingDuringTheFadeEndsAsLastAsked() {
    QFETCH(bool, startShown);
    QFETCH(int, switches);
    QFETCH(qreal, opacity);
    ManualAnimationDriver clock;
    EditorFixture f;
    f.showNewPage();
    if (!startShown) {
      f.page->showSketchView(false);
      clock.advance(kGhostMs + kStartLag);
    }
    // Each switch comes a third of a fade after the last, so a fade is always running, yet only
    // one picture is present at a time.
    bool show = startShown;
    for (int i = 0; i < switches; ++i) {
      show = !show;
      f.page->showSketchView(show);
      clock.advance(kGhostMs / 3);
      QCOMPARE(ghostCount(*f.page), 1);
    }
    // After a full fade the picture is gone, and the opacity matches the last switch: 1.0 when
    // shown, 0.3 when dimmed.
    clock.advance(kGhostMs + kStartLag);
    QCOMPARE(ghostCount(*f.page), 0);
    QCOMPARE(f.page->sketchView()->opacity(), opacity);
    clock.advance(kGhostMs + kStartLag); // nothing left running changes it later
    QCOMPARE(f.page->sketchView()->opacity(), opacity);
  }

  void rendersHandwritingOverText() {
    ManualAnimationDriver clock;
    EditorFixture f;
    f.showNewPage();
    auto *box = new TextWidget(QRectF(100, 100, 400, 100));
    box->setText("Handwriting lies over this text box");
    f.page->addWidget(box);
    f.setCurrentTool(PenTool::sharedPenTool());
    // The stroke runs from (90, 110) to (520, 150), crossing the box; x = 305 is its middle, at y
    // = 130.
    f.drag(QPointF(90, 110), QPointF(520, 150), 20);
    const QImage image = f.render();
    QuillTest::keepSnapshot(image, "editor_page");
    // The ink (black pen) lies over the box's text at the stroke's middle.
    const QColor ink = image.pixelColor(305, 4 + 130);
    QVERIFY2(ink.lightness() < 80, qPrintable(ink.name()));
    // The active box shows its frame, delete button and resize handle under the dimmed ink.
    f.setCurrentTool(TextTool::sharedTextTool());
    // Choosing the text tool and tapping the box activates it and dims the handwriting to 0.3.
    f.tap(QPointF(300, 120));
    QCOMPARE(f.page->sketchView()->opacity(), 0.3);
    // The ghost leaves once the dimming is over.
    clock.advance(kGhostMs + kStartLag);
    QCOMPARE(ghostCount(*f.page), 0);
    const QImage active = f.render();
    QuillTest::keepSnapshot(active, "editor_active_box");
    // With the ink dimmed, the same pixel is lighter than before.
    QVERIFY(active.pixelColor(305, 4 + 130).lightness() > ink.lightness());
  }

  // The ghost that dims or shows the handwriting covers the layer, whatever the picture's scale.
  void ghostCoversTheSketchLayer() {
    EditorFixture f;
    f.showNewPage();
    f.setCurrentTool(PenTool::sharedPenTool());
    f.drag(QPointF(90, 110), QPointF(520, 150), 10);
    // Switching to the text tool dims the layer and adds the fade picture, which is found as the
    // first pixmap child.
    f.setCurrentTool(TextTool::sharedTextTool());
    QGraphicsPixmapItem *ghost = nullptr;
    for (QGraphicsItem *child : f.page->childItems())
      ghost = ghost ? ghost : qgraphicsitem_cast<QGraphicsPixmapItem *>(child);
    QVERIFY(ghost);
    // Its size equals the sketch layer's, so the picture covers the whole layer.
    QCOMPARE(ghost->boundingRect().size(), f.page->sketchView()->boundingRect().size());
  }
};

QUILL_TEST(NotePageViewTest)
#include "NotePageViewTest.moc"
