/*
 * Builds on ShelfFixture a single notebook whose pages each carry a flat-coloured stored
 * thumbnail, then opens the page editor on one of them. Tests read back which page a tile or
 * thumbnail shows by matching a rendered pixel's colour against pageColour. pageColour feeds both
 * the stored thumbnails and pageOfColour, so the two stay in step. A test constructs the fixture
 * and acts on it; the destructor then waits out pending thumbnail reads before the editing
 * notebook is cleared.
 */
#include "PreviewFixture.h"

#include "common/PropertyList.h"
#include "common/QNButton.h"
#include "editor/NotePageController.h"
#include "shelf/PagePreviewController.h"
#include "shell/QNNavigationController.h"
#include "sketch/PopoverItem.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/NotePage.h"

#include <QCoreApplication>
#include <QImage>
#include <QThreadPool>

// ShelfFixture(1) lists one notebook, so bookAtIndex(0) is the fixture's. pages keeps identifiers
// in the order they were added, so pages[i] is the page whose thumbnail is pageColour(i).
PreviewFixture::PreviewFixture(int pageCount, int pageIndex) : ShelfFixture(1) {
  book = NoteBookManager::sharedNoteBookManager().bookAtIndex(0);
  for (int i = 0; i < pageCount; ++i) {
    NotePage page(book.get(), book->newPageIdentifier());
    book->addPage(page);
    QImage thumb(60, 76, QImage::Format_RGB32);
    thumb.fill(pageColour(i));
    page.setPageThumb(thumb);
    pages.append(page.identifier());
  }
  editor = new NotePageController;
  navigation->pageJump(
      editor, QVariantMap{{"notebook", QVariant::fromValue(book)}, {"notePageIndex", pageIndex}});
  waitForTransition();
}

PreviewFixture::~PreviewFixture() {
  PopoverItem::sharedPopover()->dismiss(false);
  settleThumbnails();
  NoteBookManager::sharedNoteBookManager().setEditingNote(nullptr);
}

QColor PreviewFixture::pageColour(int page) {
  // The hue steps 47 degrees per page and wraps at 360: page 2 gets hue 94, page 8 gets 16.
  return QColor::fromHsv((page * 47) % 360, 200, 220);
}

PagePreviewController *PreviewFixture::openPreview() {
  tapItem(editor->item(NotePageController::kListTag));
  waitForTransition();
  return qobject_cast<PagePreviewController *>(navigation->currentController());
}

void PreviewFixture::settleThumbnails() {
  // Pool reads finish, then their queued results are handled. Repeating the pair four times also
  // waits on reads started while those results were handled.
  for (int round = 0; round < 4; ++round) {
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
  }
}

void PreviewFixture::tapItem(const QGraphicsItem *item) {
  if (item)
    input.click(item->sceneBoundingRect().center());
  else
    qWarning("no item to tap");
}

QStringList PreviewFixture::storedPages() const {
  const NoteBook fresh(book->infoDictionary());
  QStringList stored;
  for (int i = 0; i < fresh.pageCount(); ++i)
    stored.append(fresh.pageIdentifierAtIndex(i));
  return stored;
}

int PreviewFixture::cataloguePageCount() const {
  const QVariantMap file = PropertyList::read(NoteBookManager::cataloguePath()).toMap();
  for (const QVariant &record : file.value(QStringLiteral("notebooks")).toList()) {
    const QVariantMap fields = record.toMap();
    if (fields.value(QStringLiteral("identifier_key")).toString() == book->identifier())
      return fields.value(QStringLiteral("pagecount_key")).toInt();
  }
  // -1 when the catalogue has no record with this notebook's identifier.
  return -1;
}

int PreviewFixture::pageShownBy(const QGraphicsItem *tile) {
  if (!tile)
    return -1;
  const QImage frame = render();
  // render draws at device pixel ratio 2, so the tile's scene point is scaled to the image's
  // pixels.
  const QPointF centre = tile->sceneBoundingRect().center() * frame.devicePixelRatio();
  return pageOfColour(frame.pixelColor(centre.toPoint()));
}

int PreviewFixture::pageOfColour(const QColor &shown) const {
  // Thumbnails are stored as JPEG: near is enough.
  for (int i = 0; i < pages.size(); ++i) {
    const QColor colour = pageColour(i);
    // A summed channel difference under 30 counts as a match. The first page within range wins,
    // and -1 means no page is near.
    if (std::abs(shown.red() - colour.red()) + std::abs(shown.green() - colour.green()) +
            std::abs(shown.blue() - colour.blue()) <
        30)
      return i;
  }
  return -1;
}
