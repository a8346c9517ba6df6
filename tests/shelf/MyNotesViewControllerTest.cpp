/*
 * Checks the shelf screen through ShelfFixture built with a given number of notebooks: cover names
 * and dates, opening and leaving the editor, reordering, scrolling, deleting with a confirmation
 * alert, the splash, cover reuse for many notebooks, edit badges and an empty catalogue. init
 * registers StubEditor as the page editor, so a tap records the argument it was opened with
 * instead of building the real editor. StubEditor's statics outlive each test, which is why init
 * resets its open count.
 */
#include "QuillTest.h"
#include "ShelfFixture.h"

#include "common/QNAlertCenter.h"
#include "common/QNAlertView.h"
#include "common/QNButton.h"
#include "shelf/MyNotesViewController.h"
#include "shelf/NoteBookCover.h"
#include "shelf/QNBookShelfView.h"
#include "shell/QNNavigationController.h"
#include "shell/QNPageTransition.h"
#include "shell/ScreenRegistry.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"

#include <QDateTime>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

namespace {
// How long an alert pops in and fades out.
constexpr int kAlertPopMs = 500;
constexpr int kAlertFadeMs = 300;

// Stands in for the page editor: keeps the argument it was opened with.
class StubEditor : public BaseViewController {
public:
  // Static so the test can read what the editor saw after the registry's factory made and owns it.
  static inline QVariant lastArgument;
  static inline int opened = 0;
  void viewWillAppear(bool animated) override {
    // Recorded on each appearance, so the count is appearances rather than constructions.
    lastArgument = jumpArgument();
    ++opened;
    BaseViewController::viewWillAppear(animated);
  }
};

QPointF centreOf(const QGraphicsItem *item) {
  return item->mapToScene(item->boundingRect().center());
}

NoteBookCover *coverAt(MyNotesViewController *screen, int index) {
  return static_cast<NoteBookCover *>(screen->bookShelf()->coverAtIndex(index));
}

int coverItems(const QGraphicsScene &scene) {
  int count = 0;
  for (QGraphicsItem *item : scene.items())
    count += dynamic_cast<NoteBookCover *>(item) != nullptr;
  return count;
}
} // namespace

class MyNotesViewControllerTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() {
    QuillTest::failOnUnexpectedWarnings();
    StubEditor::opened = 0;
    // Registered before each test, so every navigation to the page editor builds a StubEditor.
    ScreenRegistry::registerScreen(ScreenRegistry::kNotePageController,
                                   [] { return new StubEditor; });
  }

  void showsNamesAndDates() {
    ShelfFixture fixture(4);
    NoteBookCover *first = coverAt(fixture.shelf, 0);
    QVERIFY(first);
    QCOMPARE(first->title(), QStringLiteral("Notebook 1"));
    // Date as MM.dd and year apart, from the fixture's stored edit date.
    QCOMPARE(first->date(), QStringLiteral("02.03"));
    QCOMPARE(first->year(), QStringLiteral("2026"));
    QCOMPARE(first->size(), NoteBookCover::kSize);
  }

  void tapOpensEditorAtCurrentPage() {
    ShelfFixture fixture(3);
    NoteBookPtr book = NoteBookManager::sharedNoteBookManager().bookAtIndex(1);
    fixture.input.click(centreOf(coverAt(fixture.shelf, 1)));
    // Half a slide in, so the next tap lands while the navigation is still moving.
    fixture.wait(QNPageTransition::kDurationMs / 2);
    QVERIFY(fixture.navigation->isInTransition());
    // Another cover tapped while the editor slides in neither opens nor becomes the editing one.
    fixture.input.click(centreOf(coverAt(fixture.shelf, 2)));
    QVERIFY(fixture.waitForTransition());
    // Only one editor appeared, for the second notebook.
    QCOMPARE(StubEditor::opened, 1);
    const QVariantMap argument = StubEditor::lastArgument.toMap();
    QCOMPARE(argument.value("notebook").value<NoteBookPtr>(), book);
    // The editor opens at the notebook's current page, not page 0.
    QCOMPARE(argument.value("notePageIndex").toInt(), book->currentPage());
    QCOMPARE(NoteBookManager::sharedNoteBookManager().editingNote(), book);
  }

  void leavingEditorRefreshesItsCover() {
    ShelfFixture fixture(3);
    NoteBookPtr book = NoteBookManager::sharedNoteBookManager().bookAtIndex(1);
    fixture.input.click(centreOf(coverAt(fixture.shelf, 1)));
    QVERIFY(fixture.waitForTransition());
    // What saving an edited page leaves behind: a new date, here a new cover too.
    book->setLatestEditDate(QDateTime(QDate(2027, 7, 14), QTime(12, 0), Qt::LocalTime));
    QImage red(410, 510, QImage::Format_ARGB32);
    red.fill(Qt::red);
    // The new cover must be accepted for the colour check below to mean anything.
    QVERIFY(book->setBookCover(red));
    // Leaving the editor should make the shelf refresh this notebook's cover.
    fixture.navigation->pageBack();
    QVERIFY(fixture.waitForTransition());
    NoteBookCover *cover = coverAt(fixture.shelf, 1);
    // The date set above, 2027-07-14, shown as "07.14" and "2027".
    QCOMPARE(cover->date(), QStringLiteral("07.14"));
    QCOMPARE(cover->year(), QStringLiteral("2027"));
    const QImage shot = fixture.render();
    // A point on the cover, mapped to the scene and doubled onto the render's pixel grid.
    const QColor colour = shot.pixelColor((cover->mapToScene(QPointF(100, 60)) * 2).toPoint());
    QVERIFY2(colour.red() > 200 && colour.green() < 60, qPrintable(colour.name()));
    // The other covers keep their dates.
    QCOMPARE(coverAt(fixture.shelf, 0)->date(), QStringLiteral("02.03"));
  }

  void holdAndDragReorders() {
    ShelfFixture fixture(6);
    const QPointF from = centreOf(coverAt(fixture.shelf, 0));
    const QPointF to = centreOf(coverAt(fixture.shelf, 2));
    // The first notebook is dropped in the third place, so notebooks 2 and 3 move up one each.
    fixture.holdAndDrag(from, to);
    QCOMPARE(fixture.catalogueNames(), QStringList({"Notebook 2", "Notebook 3", "Notebook 1",
                                                    "Notebook 4", "Notebook 5", "Notebook 6"}));
    // The covers glide to their new places and rest there.
    fixture.wait(1000);
    QCOMPARE(coverAt(fixture.shelf, 2)->pos(),
             fixture.shelf->bookShelf()->frameForIndex(2).topLeft());
    QCOMPARE(coverAt(fixture.shelf, 1)->pos(),
             fixture.shelf->bookShelf()->frameForIndex(1).topLeft());
    QCOMPARE(coverAt(fixture.shelf, 2)->title(), QStringLiteral("Notebook 1"));
    QCOMPARE(coverAt(fixture.shelf, 0)->title(), QStringLiteral("Notebook 2"));
    // Holding a cover to drag it opens no editor.
    QCOMPARE(StubEditor::opened, 0);
  }

  void quickDragOnCoverScrolls() {
    ShelfFixture fixture(30);
    QNBookShelfView *shelf = fixture.shelf->bookShelf();
    const QPointF from = centreOf(coverAt(fixture.shelf, 4));
    // Dragged 300 units up in ten steps without a hold: that scrolls the shelf; 290 allows some
    // slack.
    fixture.input.drag(from, from - QPointF(0, 300), 10);
    QVERIFY(shelf->contentOffset() >= 290);
    QCOMPARE(StubEditor::opened, 0);
    // Scrolling leaves the order alone.
    QCOMPARE(fixture.catalogueNames().first(), QStringLiteral("Notebook 1"));
  }

  void dragNearBottomEdgeScrolls() {
    ShelfFixture fixture(30);
    QNBookShelfView *shelf = fixture.shelf->bookShelf();
    const QPointF from = centreOf(coverAt(fixture.shelf, 3));
    fixture.holdCover(from);
    // y 1020 is the bottom-edge zone; ten moves bring the held cover there.
    const QPointF edge(from.x(), 1020);
    for (int i = 1; i <= 10; ++i)
      fixture.input.move(from + (edge - from) * (i / 10.0));
    // Autoscroll runs while the cover stays held at the edge.
    fixture.wait(500);
    QVERIFY2(shelf->contentOffset() > 100, qPrintable(QString::number(shelf->contentOffset())));
    fixture.input.release(edge);
    // Releasing the cover stops autoscroll.
    QCOMPARE(shelf->autoscrollDistance(), 0.0);
  }

  void deleteAfterConfirmation_data() {
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
  }
  void deleteAfterConfirmation() {
    QFETCH(bool, confirm);
    ShelfFixture fixture(5);
    // The first notebook's folder, to check it is removed only on confirmation.
    const QString folder =
        NoteBookManager::homeForBook(*NoteBookManager::sharedNoteBookManager().bookAtIndex(0));
    QVERIFY(QDir(folder).exists());
    QNAlertCenter &alerts = QNAlertCenter::sharedQNAlertCenter();
    fixture.input.click(centreOf(fixture.shelf->editButton()));
    QVERIFY(fixture.shelf->bookShelf()->isEditing());
    NoteBookCover *first = coverAt(fixture.shelf, 0);
    QVERIFY(first->deleteButton()->isVisible());
    // The fourth slot is taken before deleting: after the delete, Notebook 4 starts there and
    // slides up.
    const QPointF fourthHome = fixture.shelf->bookShelf()->frameForIndex(3).topLeft();
    fixture.input.click(centreOf(first->deleteButton()));
    QCOMPARE(alerts.alerts().size(), 1);
    QNAlertView *alert = alerts.alerts().first();
    fixture.wait(kAlertPopMs);
    QCOMPARE(alert->scale(), 1.0); // popped in: the buttons rest where they are clicked
    fixture.input.click(centreOf(confirm ? alert->confirmBtn() : alert->cancelBtn()));
    if (confirm) {
      // Confirming removes the folder at once.
      QVERIFY(!QDir(folder).exists());
      QCOMPARE(fixture.catalogueNames(),
               QStringList({"Notebook 2", "Notebook 3", "Notebook 4", "Notebook 5"}));
      // The following covers slide up into the gap from where they stood.
      NoteBookCover *third = coverAt(fixture.shelf, 2);
      QCOMPARE(third->title(), QStringLiteral("Notebook 4"));
      QCOMPARE(third->pos(), fourthHome);
      fixture.wait(1000);
      QCOMPARE(third->pos(), fixture.shelf->bookShelf()->frameForIndex(2).topLeft());
    } else {
      QVERIFY(QDir(folder).exists());
      QCOMPARE(NoteBookManager::sharedNoteBookManager().count(), 5);
      QCOMPARE(coverAt(fixture.shelf, 0)->title(), QStringLiteral("Notebook 1"));
    }
    // Once the alert has faded out, the screen takes taps again.
    fixture.wait(kAlertFadeMs);
    // With the mask gone, the edit button is reachable again.
    QVERIFY(!alerts.maskView());
    fixture.input.click(centreOf(fixture.shelf->editButton()));
    // The second tap leaves edit mode.
    QVERIFY(!fixture.shelf->bookShelf()->isEditing());
  }

  void splashLeavesTouchesFree() {
    ShelfFixture fixture(3);
    QSignalSpy finished(fixture.shelf, &MyNotesViewController::splashFinished);
    const int itemsBefore = fixture.scene.items().size();
    fixture.shelf->beginSplash();
    // Covers start hidden while the splash runs.
    QVERIFY(!coverAt(fixture.shelf, 0)->isVisible());
    // The backdrop's step and the logo's, then the covers come in a quarter second apart:
    // half way through the second cover's fade, the first is in and the third not yet.
    fixture.wait(2 * MyNotesViewController::kSplashStepMs + 375);
    QCOMPARE(coverAt(fixture.shelf, 0)->opacity(), 1.0);
    const qreal second = coverAt(fixture.shelf, 1)->opacity();
    QVERIFY2(second > 0.2 && second < 0.8, qPrintable(QString::number(second)));
    QCOMPARE(coverAt(fixture.shelf, 2)->opacity(), 0.0);
    QCOMPARE(finished.count(), 0);
    // By now every fade has ended and the splash reports finishing just once.
    fixture.wait(500);
    QCOMPARE(finished.count(), 1);
    // The splash leaves no items of its own behind in the scene.
    QCOMPARE(fixture.scene.items().size(), itemsBefore);
    QCOMPARE(coverAt(fixture.shelf, 0)->opacity(), 1.0);
    QCOMPARE(coverAt(fixture.shelf, 2)->opacity(), 1.0);
    // A tap after the splash opens the editor.
    fixture.input.click(centreOf(coverAt(fixture.shelf, 0)));
    QVERIFY(fixture.waitForTransition());
    QCOMPARE(StubEditor::opened, 1);
  }

  void thousandNotebooksMakeOnlyVisibleCovers() {
    ShelfFixture fixture(1000);
    QNBookShelfView *shelf = fixture.shelf->bookShelf();
    // Only visible covers are made, at most twelve.
    const int visible = shelf->visibleRange().length;
    QVERIFY(visible <= 12);
    QCOMPARE(coverItems(fixture.scene), visible);
    for (int i = 0; i < 100; ++i)
      shelf->setContentOffset(shelf->contentOffset() + 300);
    QCOMPARE(coverItems(fixture.scene), shelf->visibleRange().length);
    // Loads counted before one row leaves view and comes back.
    const int loads = fixture.shelf->coverPictures().loads();
    shelf->setContentOffset(shelf->contentOffset() - 300);
    shelf->setContentOffset(shelf->contentOffset() + 300);
    // Rows scrolled back into view take their pictures from the cache.
    QCOMPARE(fixture.shelf->coverPictures().loads(), loads);
  }

  void editModeShowsBadges() {
    ShelfFixture fixture(5);
    fixture.input.click(centreOf(fixture.shelf->editButton()));
    const QImage shot = fixture.render();
    QuillTest::keepSnapshot(shot, QStringLiteral("shelf-edit"));
    // The delete badge is red, over the first cover's top right corner.
    const QPointF badge = centreOf(coverAt(fixture.shelf, 0)->deleteButton());
    // Sampled a few pixels below the badge's centre on the doubled render grid.
    const QColor colour = shot.pixelColor((badge * 2 + QPointF(0, 4)).toPoint());
    QVERIFY2(colour.red() > 150 && colour.green() < 120, qPrintable(colour.name()));
    fixture.input.click(centreOf(fixture.shelf->editButton()));
    // Leaving edit mode hides the badges again.
    QVERIFY(!coverAt(fixture.shelf, 0)->deleteButton()->isVisible());
  }

  void emptyCatalogueShowsNoCover() {
    ShelfFixture fixture(0);
    // No notebooks means no covers, but the add button stays.
    QCOMPARE(coverItems(fixture.scene), 0);
    QVERIFY(fixture.shelf->addButton());
  }
};

QUILL_TEST(MyNotesViewControllerTest)
#include "MyNotesViewControllerTest.moc"
