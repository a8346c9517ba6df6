/*
 * Drives "Import PDF" through the real shelf screens. setPdfChooser replaces the file dialog with
 * a lambda returning a fixed path and is reset in cleanup, so each test sets its own. A readable
 * PDF sends the user back to the shelf with the import first; an unreadable one shows one alert
 * and stays; an empty path does nothing.
 */
#include "QuillTest.h"

#include "PdfFixture.h"
#include "ShelfFixture.h"
#include "common/QNAlertCenter.h"
#include "common/QNAlertView.h"
#include "common/QNButton.h"
#include "shelf/MyNotesViewController.h"
#include "shelf/NewBookController.h"
#include "shell/QNNavigationController.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/NotePage.h"

#include <QFile>
#include <QTest>

namespace {
QPointF centreOf(const QGraphicsItem *item) {
  // The centre of the item's bounds in scene coordinates, where the fixture's input clicks.
  return item->mapToScene(item->boundingRect().center());
}

// The new-notebook screen, opened from the shelf's add button.
NewBookController *openNewNotebook(ShelfFixture &fixture) {
  fixture.input.click(centreOf(fixture.shelf->addButton()));
  // Returns null if the slide never finishes; callers verify the pointer.
  if (!fixture.waitForTransition())
    return nullptr;
  return qobject_cast<NewBookController *>(fixture.navigation->currentController());
}
} // namespace

// "Import PDF" on the new-notebook screen, tapped as a person does, with the
// file dialog answered by the test.
class ImportPdfRouteTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }
  void cleanup() { NewBookController::setPdfChooser({}); }

  void importedNotebookLandsOnTheShelf() {
    PdfFixture files;
    // Two existing notebooks show that the import goes in front of them.
    ShelfFixture fixture(2);
    const QString pdf = files.writePdf("Lecture 4.pdf", {Qt::red, Qt::green, Qt::blue});
    NewBookController::setPdfChooser([pdf] { return pdf; });
    NewBookController *screen = openNewNotebook(fixture);
    QVERIFY(screen);
    fixture.input.click(centreOf(screen->importButton()));
    // Success slides back to the shelf; failure, below, does not.
    QVERIFY(fixture.waitForTransition());
    QCOMPARE(fixture.navigation->currentController(), fixture.shelf);
    // The notebook is named after the file without ".pdf".
    QCOMPARE(fixture.catalogueNames(), QStringList({"Lecture 4", "Notebook 1", "Notebook 2"}));
    const auto book = NoteBookManager::sharedNoteBookManager().bookAtIndex(0);
    QCOMPARE(book->pageCount(), 3);
    QCOMPARE(book->pageAtIndex(2)->backgroundName(), QStringLiteral("document.pdf#3"));
  }

  void unreadableFileIsToldAndMakesNoNotebook() {
    PdfFixture files;
    ShelfFixture fixture(1);
    const QString bad = files.path("notes.pdf");
    QFile text(bad);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a pdf at all");
    text.close();
    NewBookController::setPdfChooser([bad] { return bad; });
    NewBookController *screen = openNewNotebook(fixture);
    QVERIFY(screen);
    QuillTest::expectLogLine("pdf: open", "notes.pdf");
    fixture.input.click(centreOf(screen->importButton()));
    // The alert is up at once after the click, with no wait.
    const QList<QNAlertView *> alerts = QNAlertCenter::sharedQNAlertCenter().alerts();
    QCOMPARE(alerts.size(), 1);
    QCOMPARE(alerts.first()->tip(), QStringLiteral("The file is not a PDF, or it is damaged."));
    QCOMPARE(fixture.navigation->currentController(), screen);
    // No notebook was added.
    QCOMPARE(fixture.catalogueNames(), QStringList({"Notebook 1"}));
  }

  void noFileChosenChangesNothing() {
    ShelfFixture fixture(1);
    NewBookController::setPdfChooser([] { return QString(); });
    NewBookController *screen = openNewNotebook(fixture);
    QVERIFY(screen);
    QuillTest::keepSnapshot(fixture.render(), "new_notebook_with_import");
    fixture.input.click(centreOf(screen->importButton()));
    // An empty path neither navigates nor alerts.
    QCOMPARE(fixture.navigation->currentController(), screen);
    QVERIFY(QNAlertCenter::sharedQNAlertCenter().alerts().isEmpty());
  }
};

QUILL_TEST(ImportPdfRouteTest)
#include "ImportPdfRouteTest.moc"
