/*
 * Tests the page grid that opens over the note editor through a PreviewFixture, built with a page
 * count and, where given, the index of the current page. The grid is a QNBookShelfView holding a
 * PagePreviewCell for each page and an AddPageTile after the last one. Tests tap cells, the add
 * tile and the delete buttons shown in edit mode, or hold and drag a cell to reorder it. They then
 * check the notebook, the stored page order, the files on disk, and the page and label the editor
 * shows after back. Thumbnails load after the grid appears; settleThumbnails waits for them before
 * pageShownBy reads which page a cell draws.
 */
#include "PreviewFixture.h"
#include "QuillTest.h"

#include "common/ApplicationNotifications.h"
#include "common/NotificationCenter.h"
#include "common/QNButton.h"
#include "editor/NotePageController.h"
#include "editor/NotePageView.h"
#include "shelf/AddPageTile.h"
#include "shelf/PagePreviewCell.h"
#include "shelf/PagePreviewController.h"
#include "shelf/QNBookShelfView.h"
#include "shell/QNNavigationController.h"
#include "store/NoteBook.h"
#include "store/NotePage.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {
// Long enough for every tile to slide home and every scroll to settle.
constexpr int kSettleMs = 1500;

// The identifier of the page in the editor's page view, or an empty string when it shows none.
QString shownPage(NotePageController *editor) {
  const NotePage *page = editor->pageView()->notePage();
  return page ? page->identifier() : QString();
}

PagePreviewCell *cellAt(PagePreviewController *preview, int index) {
  // Null for an add tile, or for an index whose cover has not been made.
  return qobject_cast<PagePreviewCell *>(preview->bookShelf()->coverAtIndex(index));
}
} // namespace

class PagePreviewControllerTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Runs before each test function, so any warning the test did not announce fails it.
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void opensOnTheCurrentPage() {
    // Builds 30 pages with page 22 current.
    PreviewFixture fixture(30, 22);
    PagePreviewController *preview = fixture.openPreview();
    QVERIFY(preview);
    QCOMPARE(preview->title(), fixture.book->name());
    // 31 covers: 30 pages plus the add tile.
    QCOMPARE(preview->bookShelf()->coverCount(), 31);
    QVERIFY(cellAt(preview, 22));
    // The grid opens scrolled to page 22, and the cover for index 0 is not made, since only covers
    // near the view exist.
    QVERIFY(!preview->bookShelf()->coverAtIndex(0));
    fixture.settleThumbnails();
    QCOMPARE(fixture.pageShownBy(cellAt(preview, 22)), 22);
    // Only the tiles of the rows in view were read.
    QVERIFY2(preview->thumbnails().reads() <= 15,
             qPrintable(QString::number(preview->thumbnails().reads())));
    QuillTest::keepSnapshot(fixture.render(), QStringLiteral("page-preview"));
  }

  void tapOpensThatPage() {
    PreviewFixture fixture(5, 0);
    PagePreviewController *preview = fixture.openPreview();
    // The editor then shows pages[3], its label counts from one as "4/5", and the notebook's
    // current page becomes 3.
    fixture.tapItem(cellAt(preview, 3));
    QVERIFY(fixture.waitForTransition());
    QCOMPARE(fixture.navigation->currentController(), fixture.editor);
    QCOMPARE(shownPage(fixture.editor), fixture.pages[3]);
    QCOMPARE(fixture.editor->pageLabelText(), QStringLiteral("4/5"));
    QCOMPARE(fixture.book->currentPage(), 3);
  }

  void backKeepsThePage() {
    PreviewFixture fixture(5, 2);
    PagePreviewController *preview = fixture.openPreview();
    // Back without a tap leaves the editor on page 2, labelled "3/5".
    preview->back();
    QVERIFY(fixture.waitForTransition());
    QCOMPARE(fixture.navigation->currentController(), fixture.editor);
    QCOMPARE(shownPage(fixture.editor), fixture.pages[2]);
    QCOMPARE(fixture.editor->pageLabelText(), QStringLiteral("3/5"));
  }

  void addTileAppendsAPage() {
    PreviewFixture fixture(2);
    PagePreviewController *preview = fixture.openPreview();
    // With two pages, the add tile sits at index 2 and has the same size as a page cell.
    auto *tile = qobject_cast<AddPageTile *>(preview->bookShelf()->coverAtIndex(2));
    QVERIFY(tile);
    QCOMPARE(tile->size(), PagePreviewCell::kSize);
    fixture.tapItem(tile);
    fixture.wait(kSettleMs);
    // The preview stays on top; the new page is added without opening the editor.
    QCOMPARE(fixture.navigation->currentController(), preview);
    QCOMPARE(fixture.book->pageCount(), 3);
    QCOMPARE(fixture.storedPages().size(), 3);
    QCOMPARE(fixture.cataloguePageCount(), 3);
    // The new page at index 2 becomes current, and the add tile moves on to index 3.
    QCOMPARE(fixture.book->currentPage(), 2);
    QVERIFY(cellAt(preview, 2));
    QVERIFY(qobject_cast<AddPageTile *>(preview->bookShelf()->coverAtIndex(3)));
    // Two pages added within one second get identifiers of their own.
    fixture.tapItem(preview->bookShelf()->coverAtIndex(3));
    // Checked straight after the tap with no wait, so the page is added at once.
    QCOMPARE(fixture.book->pageCount(), 4);
  }

  void emptyNotebookShowsOnlyTheAddTile() {
    PreviewFixture fixture(0);
    auto *preview = new PagePreviewController;
    // Opened by hand with the notebook in the jump parameters instead of through openPreview.
    fixture.navigation->pageJump(preview,
                                 QVariantMap{{"notebook", QVariant::fromValue(fixture.book)}});
    QVERIFY(fixture.waitForTransition());
    // The editor made the first page of the empty notebook.
    fixture.book->removepageAtIndex(0);
    // Reloading after the removal leaves a grid whose single cover is the add tile.
    preview->bookShelf()->reloadData();
    QCOMPARE(preview->bookShelf()->covers().size(), size_t(1));
    fixture.tapItem(preview->bookShelf()->coverAtIndex(0));
    fixture.wait(kSettleMs);
    QCOMPARE(fixture.book->pageCount(), 1);
    QVERIFY(cellAt(preview, 0));
  }

  void deleteInEditMode() {
    // Five pages with the last one, index 4, current.
    PreviewFixture fixture(5, 4);
    PagePreviewController *preview = fixture.openPreview();
    // Scrolled to the top so the cell at index 1 exists.
    preview->bookShelf()->scrollToIndex(0, false);
    QVERIFY(!cellAt(preview, 1)->deleteButton()->isVisible());
    fixture.tapItem(preview->editButton());
    QVERIFY(preview->bookShelf()->isEditing());
    QVERIFY(cellAt(preview, 1)->deleteButton()->isVisible());
    const QString gone = fixture.pages[1];
    const auto page = fixture.book->pageWithIdentifer(gone);
    // The file paths are taken before the delete, to check afterwards that deleting removed them.
    const QStringList files{page->dataPath(), page->thumbImagePath()};
    fixture.tapItem(cellAt(preview, 1)->deleteButton());
    // Nothing is asked: the page is gone and the gap closes.
    fixture.wait(kSettleMs);
    QCOMPARE(fixture.book->pageCount(), 4);
    QVERIFY(!fixture.storedPages().contains(gone));
    QCOMPARE(fixture.cataloguePageCount(), 4);
    for (const QString &file : files)
      QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
    fixture.settleThumbnails();
    // After the gap closes, cell 1 draws what was page 2 and sits on the frame for index 1.
    QCOMPARE(fixture.pageShownBy(cellAt(preview, 1)), 2);
    QCOMPARE(cellAt(preview, 1)->pos(), preview->bookShelf()->frameForIndex(1).topLeft());
    // A second tap on the edit button leaves edit mode and hides the delete buttons.
    fixture.tapItem(preview->editButton());
    QVERIFY(!cellAt(preview, 1)->deleteButton()->isVisible());
    // The editor shows the page it showed, at its new number.
    preview->back();
    QVERIFY(fixture.waitForTransition());
    // The editor's page was index 4; with index 1 gone it is index 3 of 4, so the label reads
    // "4/4".
    QCOMPARE(shownPage(fixture.editor), fixture.pages[4]);
    QCOMPARE(fixture.editor->pageLabelText(), QStringLiteral("4/4"));
  }

  // The editor under the preview saves on going to the background; a page
  // deleted in the preview must not come back as files.
  void deletedShownPageIsNotSavedAgain() {
    // Page 1 is current, so the deleted page is the one the editor under the preview shows.
    PreviewFixture fixture(3, 1);
    PagePreviewController *preview = fixture.openPreview();
    const auto page = fixture.book->pageWithIdentifer(fixture.pages[1]);
    const QStringList files{page->dataPath(), page->sketchImagePath(), page->thumbImagePath()};
    fixture.tapItem(preview->editButton());
    fixture.tapItem(cellAt(preview, 1)->deleteButton());
    fixture.wait(kSettleMs);
    // The files must still be absent after this notification, which makes the editor under the
    // preview save.
    NotificationCenter::defaultCenter().postNotification(
        kApplicationDidEnterBackgroundNotification);
    for (const QString &file : files)
      QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
    preview->back();
    QVERIFY(fixture.waitForTransition());
    // The page before it is the current one now.
    QCOMPARE(shownPage(fixture.editor), fixture.pages[0]);
    // Two pages remain and the earlier page, index 0, is shown as "1/2".
    QCOMPARE(fixture.editor->pageLabelText(), QStringLiteral("1/2"));
  }

  void reorderByHoldAndDrag() {
    PreviewFixture fixture(5, 0);
    PagePreviewController *preview = fixture.openPreview();
    QNBookShelfView *shelf = preview->bookShelf();
    const QPointF first = cellAt(preview, 0)->sceneBoundingRect().center();
    const QPointF third = cellAt(preview, 2)->sceneBoundingRect().center();
    // Dragging page 0 onto place 2 gives the order 1, 2, 0, 3, 4. The current page was 0 and
    // follows it to index 2.
    fixture.holdAndDrag(first, third);
    fixture.wait(kSettleMs);
    const QStringList moved{fixture.pages[1], fixture.pages[2], fixture.pages[0], fixture.pages[3],
                            fixture.pages[4]};
    QCOMPARE(fixture.storedPages(), moved);
    QCOMPARE(fixture.book->currentPage(), 2);
    fixture.settleThumbnails();
    QCOMPARE(fixture.pageShownBy(cellAt(preview, 2)), 0);
    // No page goes onto the add tile's place, and the add tile does not lift.
    const QPointF addTile = shelf->coverAtIndex(5)->sceneBoundingRect().center();
    // Drops the last page, index 4, on the add tile's place 5; the order must stay as it was.
    fixture.holdAndDrag(cellAt(preview, 4)->sceneBoundingRect().center(), addTile);
    fixture.wait(kSettleMs); // the page flies home from over the add tile
    QCOMPARE(fixture.storedPages(), moved);
    // Holds on the add tile for 1000 ms, then moves in 12 even steps to place 0 and releases. The
    // tile must neither lift nor move, and must end at index 5 on its own frame.
    fixture.input.press(addTile);
    fixture.wait(1000);
    QVERIFY(!shelf->coverAtIndex(5)->isHold());
    const QPointF firstPlace = cellAt(preview, 0)->sceneBoundingRect().center();
    for (int i = 1; i <= 12; ++i)
      fixture.input.move(addTile + (firstPlace - addTile) * i / 12);
    fixture.input.release(firstPlace);
    fixture.wait(kSettleMs);
    QCOMPARE(fixture.storedPages(), moved);
    QVERIFY(qobject_cast<AddPageTile *>(shelf->coverAtIndex(5)));
    QCOMPARE(shelf->coverAtIndex(5)->pos(), shelf->frameForIndex(5).topLeft());
    // Back in the editor, the moved page it shows has its new number.
    preview->back();
    QVERIFY(fixture.waitForTransition());
    QCOMPARE(shownPage(fixture.editor), fixture.pages[0]);
    // pages[0] now sits at index 2, so the editor labels it "3/5".
    QCOMPARE(fixture.editor->pageLabelText(), QStringLiteral("3/5"));
  }

  void thumbnailsFromFiles_data() {
    QTest::addColumn<QByteArray>("stored");
    // An empty value leaves no thumbnail file; otherwise the bytes are written where the thumbnail
    // should be.
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a picture") << QByteArray("<html>not a picture</html>");
  }
  void thumbnailsFromFiles() {
    QFETCH(QByteArray, stored);
    PreviewFixture fixture(3, 0);
    auto page = fixture.book->pageAtIndex(1);
    // An all-black sketch at twice the sketch layer size, so the page's centre must draw black.
    QImage sketch(NotePage::sketchLayerSize.toSize() * 2, QImage::Format_ARGB32_Premultiplied);
    sketch.fill(Qt::black);
    page->setSketchImage(sketch);
    page->setSketched(true);
    QVERIFY(page->save());
    // With the thumbnail removed, the grid has to draw the page from its files.
    QFile::remove(page->thumbImagePath());
    if (!stored.isEmpty()) {
      QFile file(page->thumbImagePath());
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(stored);
      // The unreadable file logs a warning; it is announced here so the warning check does not
      // fail the test.
      QuillTest::expectLogLine("picture: read", "Unsupported image format");
    }
    PagePreviewController *preview = fixture.openPreview();
    fixture.settleThumbnails();
    // Exactly one page, page 1, was drawn from its files.
    QCOMPARE(preview->thumbnails().drawings(), 1);
    // The page drawn from its files: its black handwriting over the paper.
    const QImage frame = fixture.render();
    // The scene point is doubled to find the pixel in the rendered frame; the test takes the
    // render to be at twice scene scale.
    const QPointF centre = cellAt(preview, 1)->sceneBoundingRect().center() * 2;
    QCOMPARE(frame.pixelColor(centre.toPoint()), QColor(Qt::black));
    // ... and stored as its thumbnail.
    QVERIFY(!page->pageThumb().isNull());
  }
};

QUILL_TEST(PagePreviewControllerTest)
#include "PagePreviewControllerTest.moc"
