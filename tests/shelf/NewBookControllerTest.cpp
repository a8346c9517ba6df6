/*
 * Drives the screen for making a notebook or editing one through a ShelfFixture, whose argument is
 * how many notebooks the catalogue starts with. Each test opens the screen by clicking the shelf's
 * add button or a cover's edit button, waits for the navigation transition, and takes the screen
 * as the navigation's current controller. It then picks template rows, types a title, steps
 * through the background picker on the pager's second page, and presses Done or back. Finally it
 * checks the shared NoteBookManager catalogue, the files on disk and the shelf.
 */
#include "QuillTest.h"
#include "ShelfFixture.h"

#include "common/Localization.h"
#include "common/QNButton.h"
#include "shelf/CoverPreviewView.h"
#include "shelf/MyNotesViewController.h"
#include "shelf/NewBookController.h"
#include "shelf/NoteBookCover.h"
#include "shelf/QNBookShelfView.h"
#include "shelf/QNPagingView.h"
#include "shelf/TemplateBackgroundSelectView.h"
#include "shell/QNNavigationController.h"
#include "store/BookTemplate.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/StoredPicture.h"
#include "store/TemplateManager.h"

#include <QFile>
#include <QGraphicsTextItem>
#include <QTest>

namespace {
// How long the pager turns a page and the picker moves one background on.
constexpr int kSlideMs = 300;

// Clicks aim at this scene point, so they land on the item wherever it was laid out or scrolled.
QPointF centreOf(const QGraphicsItem *item) {
  return item->mapToScene(item->boundingRect().center());
}

// Searches the shared template list in order and returns the first row whose templateName matches,
// or -1 when no template has that name.
int rowOfTemplate(const QString &name) {
  TemplateManager &templates = TemplateManager::sharedTemplateManager();
  for (int i = 0; i < templates.templateCount(); ++i) {
    if (templates.templateAtIndex(i)->templateName == name)
      return i;
  }
  return -1;
}

NewBookController *openedScreen(ShelfFixture &fixture) {
  // qobject_cast yields null when the current controller is not a NewBookController, for instance
  // when the transition led somewhere else.
  return qobject_cast<NewBookController *>(fixture.navigation->currentController());
}

void typeTitle(ShelfFixture &fixture, NewBookController *screen, const QString &text) {
  // The field is clicked first so the keys sent to the viewport go into it. Nothing here clears
  // the field, so editsTitleAndTemplate empties it with setTitleText before typing.
  fixture.input.click(centreOf(screen->titleField()));
  QTest::keyClicks(fixture.view.viewport(), text);
}

// The add button's screen, or with a notebook index the screen its cover's edit button opens.
NewBookController *openScreen(ShelfFixture &fixture, int editedIndex = -1) {
  // A negative index means a new notebook.
  if (editedIndex < 0) {
    fixture.input.click(centreOf(fixture.shelf->addButton()));
  } else {
    // The shelf's own edit button is pressed before the cover's edit button. editsTitleAndTemplate
    // later checks that the shelf is no longer editing after Done.
    fixture.input.click(centreOf(fixture.shelf->editButton()));
    auto *cover =
        static_cast<NoteBookCover *>(fixture.shelf->bookShelf()->coverAtIndex(editedIndex));
    fixture.input.click(centreOf(cover->editButton()));
  }
  // Returns null on a timeout, so a caller's QVERIFY(screen) fails instead of dereferencing a
  // stale controller.
  if (!fixture.waitForTransition())
    return nullptr;
  return openedScreen(fixture);
}

// A cover as the store keeps one: 205 by 255 points at scale 2.
QImage solidCover(const QColor &colour) {
  // 205 by 255 points at a device pixel ratio of 2 gives 410 by 510 pixels.
  QImage picture(410, 510, QImage::Format_ARGB32);
  picture.setDevicePixelRatio(2);
  picture.fill(colour);
  return picture;
}

QByteArray fileBytes(const QString &path) {
  QFile file(path);
  // An unopenable file gives an empty array; the callers check that the bytes first written are
  // not empty, so a lost file cannot compare equal.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class NewBookControllerTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Runs before each test function, so any warning the test did not announce fails it.
  void init() { QuillTest::failOnUnexpectedWarnings(); }
  void opensWithFirstTemplate() {
    ShelfFixture fixture(2);
    fixture.input.click(centreOf(fixture.shelf->addButton()));
    QVERIFY(fixture.waitForTransition());
    NewBookController *screen = openedScreen(fixture);
    QVERIFY(screen);
    // A freshly opened screen starts on row 0, which holds the first template of the manager.
    QCOMPARE(screen->selectedRow(), 0);
    QCOMPARE(screen->selectedTemplate()->templateName,
             TemplateManager::sharedTemplateManager().templateAtIndex(0)->templateName);
    // Page 0 of the pager is the cover preview. It must hold a cover picture, and the typed title
    // must show on it.
    auto *preview = qobject_cast<CoverPreviewView *>(screen->pager()->pageAtIndex(0));
    QVERIFY(preview);
    QVERIFY(!preview->cover().isNull());
    typeTitle(fixture, screen, "Trip");
    QCOMPARE(preview->title(), QStringLiteral("Trip"));
    QuillTest::keepSnapshot(fixture.render(), QStringLiteral("new-notebook"));
  }

  void createsFromNumberedSeries() {
    ShelfFixture fixture(2);
    fixture.input.click(centreOf(fixture.shelf->addButton()));
    QVERIFY(fixture.waitForTransition());
    NewBookController *screen = openedScreen(fixture);
    const int planner = rowOfTemplate("Planner");
    QVERIFY(planner >= 0);
    QNBookShelfView *list = screen->templateList();
    // Scrolls without animation so the Planner cover is in view before it is clicked.
    list->scrollToIndex(planner, false);
    fixture.input.click(centreOf(list->coverAtIndex(planner)));
    QCOMPARE(screen->selectedRow(), planner);
    // Planner's file name is a numbered pattern. The created notebook's pages get numbered
    // backgrounds: page 0 gets planner_10000.jpg and page 1 gets planner_10001.jpg.
    QCOMPARE(screen->selectedTemplate()->templateFileName, QStringLiteral("planner_%i.jpg"));
    typeTitle(fixture, screen, "Week plan");
    fixture.input.click(centreOf(screen->doneButton()));
    QVERIFY(fixture.waitForTransition());
    QCOMPARE(fixture.navigation->currentController(), fixture.shelf);

    NoteBookManager &catalogue = NoteBookManager::sharedNoteBookManager();
    // The fixture's 2 notebooks plus the new one make 3, with the new one at index 0.
    QCOMPARE(catalogue.count(), 3);
    NoteBookPtr book = catalogue.bookAtIndex(0);
    QCOMPARE(book->name(), QStringLiteral("Week plan"));
    QCOMPARE(book->templateName(), QStringLiteral("Planner"));
    QVERIFY(book->identifier().startsWith("com.quill."));
    // "com.quill." is 10 characters; 32 more follow it, so the identifier is 42 long.
    QCOMPARE(book->identifier().size(), 10 + 32);
    QVERIFY(book->backgroundForPage(0).endsWith("planner_10000.jpg"));
    QVERIFY(book->backgroundForPage(1).endsWith("planner_10001.jpg"));
    QCOMPARE(fixture.catalogueNames().first(), QStringLiteral("Week plan"));
    // The shelf reloaded with the new notebook at the front.
    auto *front = static_cast<NoteBookCover *>(fixture.shelf->bookShelf()->coverAtIndex(0));
    QCOMPARE(front->title(), QStringLiteral("Week plan"));
  }

  void editsTitleAndTemplate() {
    ShelfFixture fixture(3);
    NoteBookManager &catalogue = NoteBookManager::sharedNoteBookManager();
    // The identifier is kept to prove that editing changes the notebook in place rather than
    // replacing it.
    NoteBookPtr book = catalogue.bookAtIndex(1);
    const QString identifier = book->identifier();
    NewBookController *screen = openScreen(fixture, 1);
    QVERIFY(screen);
    // In edit mode the screen takes the localized "EditBook" title and fills the field with the
    // notebook's name, "Notebook 2" for index 1.
    QCOMPARE(screen->title(), localizedString("EditBook"));
    QCOMPARE(screen->titleField()->toPlainText(), QStringLiteral("Notebook 2"));
    const int grid = rowOfTemplate("Grid");
    fixture.input.click(centreOf(screen->templateList()->coverAtIndex(grid)));
    screen->setTitleText(QString());
    typeTitle(fixture, screen, "Sketches");
    fixture.input.click(centreOf(screen->doneButton()));
    QVERIFY(fixture.waitForTransition());
    QCOMPARE(catalogue.count(), 3);
    // The same NoteBookPtr still sits at index 1, so Done updated the notebook and added none.
    QCOMPARE(catalogue.bookAtIndex(1), book);
    QCOMPARE(book->identifier(), identifier);
    QCOMPARE(book->name(), QStringLiteral("Sketches"));
    QCOMPARE(book->templateName(), QStringLiteral("Grid"));
    // Choosing Grid also set the notebook's background to that template's file.
    QCOMPARE(book->background(), QStringLiteral("bg_grid.jpg"));
    QCOMPARE(fixture.catalogueNames().at(1), QStringLiteral("Sketches"));
    QVERIFY(!fixture.shelf->bookShelf()->isEditing());
  }

  // A second tap on the chosen template's row keeps the background picked for it.
  void tappingChosenTemplateKeepsPickedBackground_data() {
    // A value of -1 makes a new notebook; 1 edits the notebook at index 1.
    QTest::addColumn<int>("editedIndex");
    QTest::newRow("new notebook") << -1;
    QTest::newRow("notebook's own template") << 1;
  }
  void tappingChosenTemplateKeepsPickedBackground() {
    QFETCH(int, editedIndex);
    ShelfFixture fixture(3);
    NoteBookManager &catalogue = NoteBookManager::sharedNoteBookManager();
    // The edited notebook is given the Lined template. In the new-notebook row the check below
    // holds only if Lined is row 0, where a new screen starts.
    catalogue.bookAtIndex(1)->setTemplateName(QStringLiteral("Lined"));
    NewBookController *screen = openScreen(fixture, editedIndex);
    QVERIFY(screen);
    const int row = screen->selectedRow();
    QCOMPARE(row, rowOfTemplate(QStringLiteral("Lined")));
    // To the backgrounds by the dots, then three steps down by the picker's lower arrow.
    QNPagingView *pager = screen->pager();
    // Clicks the right quarter of the page dots along the pager's bottom edge, half the dots'
    // height up, which turns the pager to page 1.
    fixture.input.click(pager->mapToScene(pager->size().width() * 0.75,
                                          pager->size().height() - QNPagingView::kDotsHeight / 2));
    fixture.wait(kSlideMs);
    QCOMPARE(pager->currentPage(), 1);
    auto *picker = qobject_cast<TemplateBackgroundSelectView *>(pager->pageAtIndex(1));
    QVERIFY(picker);
    const int first = picker->selectedIndex();
    // The lower arrow sits in a band at the picker's bottom; the click goes to the middle of that
    // band.
    const QPointF lowerArrow =
        picker->mapToScene(picker->size().width() / 2,
                           picker->size().height() - TemplateBackgroundSelectView::kArrowBand / 2);
    // Each click moves exactly one background on. Starting from index 0, the steps check indices
    // 1, 2 and 3.
    for (int step = 1; step <= 3; ++step) {
      fixture.input.click(lowerArrow);
      fixture.wait(kSlideMs);
      QCOMPARE(picker->selectedIndex(), first + step);
    }
    const QString picked = picker->backgrounds().at(first + 3);
    QCOMPARE(picker->backgrounds().at(first), QStringLiteral("bg_lined.jpg"));

    // Tapping the already chosen row must keep the row and keep the background picked three steps
    // down, not reset it to the template's first one.
    fixture.input.click(centreOf(screen->templateList()->coverAtIndex(row)));
    QCOMPARE(screen->selectedRow(), row);
    QCOMPARE(screen->selectedTemplate()->templateFileName, picked);
    QCOMPARE(picker->selectedIndex(), first + 3);
    fixture.input.click(centreOf(screen->doneButton()));
    QVERIFY(fixture.waitForTransition());
    // A new notebook lands at index 0; an edited one stays at its index.
    const NoteBookPtr book = catalogue.bookAtIndex(editedIndex < 0 ? 0 : editedIndex);
    QCOMPARE(book->templateName(), QStringLiteral("Lined"));
    QCOMPARE(book->background(), picked);
  }

  // Editing shows the notebook's own cover, and Done leaves it on disk as it was.
  void editKeepsNotebooksOwnCover() {
    ShelfFixture fixture(3);
    const NoteBookPtr book = NoteBookManager::sharedNoteBookManager().bookAtIndex(1);
    // On disk only, as after a start: the notebook holds no picture of it yet.
    QVERIFY(StoredPicture::writePng(book->coverPath(), solidCover(Qt::red)));
    const QByteArray written = fileBytes(book->coverPath());
    QVERIFY(!written.isEmpty());
    NewBookController *screen = openScreen(fixture, 1);
    QVERIFY(screen);
    auto *preview = qobject_cast<CoverPreviewView *>(screen->pager()->pageAtIndex(0));
    QVERIFY(preview);
    // The point (100, 100) lies inside the 410 by 510 picture, so it must read red if the preview
    // shows the file's cover.
    QCOMPARE(preview->cover().pixelColor(100, 100), QColor(Qt::red));
    fixture.input.click(centreOf(screen->doneButton()));
    QVERIFY(fixture.waitForTransition());
    // Byte-for-byte equality shows Done did not write the cover again.
    QCOMPARE(fileBytes(book->coverPath()), written);
    QCOMPARE(StoredPicture::read(book->coverPath()).pixelColor(100, 100), QColor(Qt::red));
  }

  void backDiscards() {
    ShelfFixture fixture(1);
    fixture.input.click(centreOf(fixture.shelf->addButton()));
    QVERIFY(fixture.waitForTransition());
    // Going back must discard the unsaved notebook, so the count stays at the fixture's 1.
    openedScreen(fixture)->back();
    QVERIFY(fixture.waitForTransition());
    QCOMPARE(NoteBookManager::sharedNoteBookManager().count(), 1);
  }

  void backgroundPickerChangesBackground() {
    ShelfFixture fixture(1);
    fixture.input.click(centreOf(fixture.shelf->addButton()));
    QVERIFY(fixture.waitForTransition());
    NewBookController *screen = openedScreen(fixture);
    // Jumps to the backgrounds page without animation and without clicking the dots.
    screen->pager()->scrollToPage(1, false);
    auto *picker = qobject_cast<TemplateBackgroundSelectView *>(screen->pager()->pageAtIndex(1));
    QVERIFY(picker);
    const int before = picker->selectedIndex();
    // Scrolls three past the end. The selection must stop at the last index, pageCount - 1, and
    // differ from the start. The screen's template file name must follow it to the last
    // background.
    picker->scrollToIndex(picker->pageCount() + 3, false, true);
    QCOMPARE(picker->selectedIndex(), picker->pageCount() - 1);
    QVERIFY(picker->selectedIndex() != before);
    QCOMPARE(screen->selectedTemplate()->templateFileName, picker->backgrounds().last());
  }
};

QUILL_TEST(NewBookControllerTest)
#include "NewBookControllerTest.moc"
