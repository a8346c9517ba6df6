/*
 * Feeds the page shelf and reacts to it. Indexes 0 up to pageCount() - 1 are page cells, and index
 * pageCount() is the add tile. A cell shows a held thumbnail at once. Otherwise one queued pass
 * after the shelf finishes laying out asks the cache for the missing thumbnails, and the cache's
 * thumbnailLoaded signal lets showThumbnail fill whichever visible cell shows that page. Adding or
 * removing a page saves the catalogue through storeCatalogue.
 */
#include "PagePreviewController.h"

#include "AddPageTile.h"
#include "PagePreviewCell.h"
#include "QNBookShelfView.h"
#include "ShelfArtwork.h"

#include "common/DiagnosticLog.h"
#include "common/QNButton.h"
#include "common/UsageAnalytics.h"
#include "shell/QNNavigationController.h"
#include "shell/QNNavigationItem.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/NotePage.h"

#include <QGraphicsPixmapItem>
#include <QPainter>

namespace {
const QString kPageIdentifier = QStringLiteral("notePageIdentifier");
const QString kAddIdentifier = QStringLiteral("addPageIdentifier");
// The name this screen is logged under in usage analytics.
const QString kPageName = QStringLiteral("笔记本预览");

QNButton *barButton(const QString &normal, const QString &pressed) {
  return new QNButton(ShelfArtwork::icon(normal), ShelfArtwork::icon(pressed));
}

// The catalogue lists each notebook's page count: keep it in step.
void storeCatalogue(const NoteBook &book) {
  NoteBookManager &catalogue = NoteBookManager::sharedNoteBookManager();
  // Saves only when the catalogue's notebook with that identifier is this very object; a notebook
  // the catalogue does not hold causes no save.
  if (catalogue.bookWithIdentifier(book.identifier()).get() == &book)
    catalogue.doSave();
}
} // namespace

PagePreviewController::PagePreviewController(QGraphicsItem *parent)
    : BaseViewController(parent), m_bookShelf(new QNBookShelfView(this)),
      m_logo(new QGraphicsPixmapItem(ShelfArtwork::icon(QStringLiteral("logo_dark")), this)) {
  setFlag(ItemClipsChildrenToShape);
  // The logo sits behind the shelf and takes no mouse buttons, so taps reach the tiles.
  m_logo->setZValue(-1);
  m_logo->setAcceptedMouseButtons(Qt::NoButton);
  m_bookShelf->setShelfDelegate(this);
  m_bookShelf->setDataSource(this);
  QNButton *backButton = barButton(QStringLiteral("back_btn"), QStringLiteral("back_btns"));
  connect(backButton, &QNButton::clicked, this, &PagePreviewController::back);
  qnNavigationItem()->setLeftBarItems({backButton});
  setEditButton(false);
  // Pages with no stored thumbnail are drawn from their files and written back instead of staying
  // blank.
  m_thumbnails.setDrawsMissing(true);
  connect(&m_thumbnails, &PageThumbnailCache::thumbnailLoaded, this,
          &PagePreviewController::showThumbnail);
}

PagePreviewController::~PagePreviewController() {
  // The shelf asks its data source while it goes; let it go first.
  m_bookShelf->setDataSource(nullptr);
}

int PagePreviewController::pageCount() const {
  return m_noteBook ? m_noteBook->pageCount() : 0;
}

void PagePreviewController::setNoteBook(const std::shared_ptr<NoteBook> &book) {
  // A null or unchanged notebook is ignored, so reopening with the same notebook keeps the shelf
  // and the cached thumbnails.
  if (!book || book == m_noteBook)
    return;
  m_noteBook = book;
  m_thumbnails.setNoteBook(book);
  setTitle(book->name());
  m_bookShelf->reloadData();
}

void PagePreviewController::resizeEvent(QGraphicsSceneResizeEvent *event) {
  BaseViewController::resizeEvent(event);
  m_bookShelf->setGeometry(rect());
  m_logo->setPos(rect().center() - m_logo->boundingRect().center());
}

void PagePreviewController::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  painter->fillRect(rect(), ShelfArtwork::backdrop());
}

void PagePreviewController::viewWillAppear(bool animated) {
  UsageAnalytics::shared().beginLogPageView(kPageName);
  const QVariantMap argument = jumpArgument().toMap();
  // The "notebook" argument is optional; without it the notebook already shown stays.
  if (const auto book = argument.value(QStringLiteral("notebook")).value<NoteBookPtr>())
    setNoteBook(book);
  if (m_noteBook)
    m_bookShelf->scrollToIndex(m_noteBook->currentPage(), false);
  BaseViewController::viewWillAppear(animated);
}

void PagePreviewController::viewWillDisappear(bool animated) {
  UsageAnalytics::shared().endLogPageView(kPageName);
  BaseViewController::viewWillDisappear(animated);
}

bool PagePreviewController::shouldAutorotateToInterfaceOrientation(
    Qt::ScreenOrientation orientation) const {
  return orientation == Qt::PortraitOrientation || orientation == Qt::InvertedPortraitOrientation;
}

void PagePreviewController::back() {
  if (QNNavigationController *navigation = qnNavigationController())
    navigation->pageBack();
}

void PagePreviewController::setup() {
  // Flips the shelf's edit state and rebuilds the bar button to match.
  const bool editing = !m_bookShelf->isEditing();
  m_bookShelf->setEditing(editing);
  setEditButton(editing);
}

void PagePreviewController::setEditButton(bool editing) {
  const QString on = QStringLiteral("edit_btns");
  const QString off = QStringLiteral("edit_btn");
  // A new button is made each time, with the normal and pressed icons swapped, so its resting
  // image shows whether edit mode is on.
  m_editButton = editing ? barButton(on, off) : barButton(off, on);
  connect(m_editButton, &QNButton::clicked, this, &PagePreviewController::setup);
  qnNavigationItem()->setRightBarItems({m_editButton});
}

void PagePreviewController::addPage() {
  if (!m_noteBook)
    return;
  // The notebook's own fresh identifier: a seconds digest alone repeats
  // when two pages are added within the same second.
  const NotePage page(m_noteBook.get(), m_noteBook->newPageIdentifier());
  // When the notebook refuses the page, the page is logged and the shelf is left as it was.
  if (!m_noteBook->addPage(page)) {
    QUILL_LOG_ERROR("preview: the notebook refused a new page", "page", 0, page.identifier());
    return;
  }
  storeCatalogue(*m_noteBook);
  m_bookShelf->reloadData();
  // The page is appended, e.g. with 4 pages the new one is index 4, it becomes current, the shelf
  // scrolls to it, and the add tile moves to index 5.
  m_noteBook->setCurrentPage(pageCount() - 1);
  m_bookShelf->scrollToIndex(pageCount() - 1, true);
}

// Tiles are made while the shelf tiles and scrolls; only those still shown
// when it is done have their thumbnails read.
void PagePreviewController::loadThumbnailsSoon() {
  // Many cells built in one layout pass collapse into a single queued call.
  if (m_loadQueued)
    return;
  m_loadQueued = true;
  QMetaObject::invokeMethod(this, &PagePreviewController::loadShownThumbnails,
                            Qt::QueuedConnection);
}

void PagePreviewController::loadShownThumbnails() {
  // Cleared first, so covers requested during or after this pass can queue another one.
  m_loadQueued = false;
  for (QNBookCoverView *cover : m_bookShelf->covers()) {
    auto *cell = qobject_cast<PagePreviewCell *>(cover);
    // thumbnail() returns null while it reads in the background; such cells are filled later by
    // showThumbnail.
    if (cell && cell->thumbnail().isNull() && !cell->pageIdentifier().isEmpty())
      cell->setThumbnail(m_thumbnails.thumbnail(cell->pageIdentifier()));
  }
}

void PagePreviewController::showThumbnail(const QString &pageIdentifier) {
  // Only tiles that exist are updated; a thumbnail for an off-screen page stays in the cache and
  // is picked up through heldThumbnail when its tile is made.
  for (QNBookCoverView *cover : m_bookShelf->covers()) {
    auto *cell = qobject_cast<PagePreviewCell *>(cover);
    if (cell && cell->pageIdentifier() == pageIdentifier)
      cell->setThumbnail(m_thumbnails.thumbnail(pageIdentifier));
  }
}

// The shelf's data source.

int PagePreviewController::numberOfBookInShelf(QNBookShelfView *) {
  // One more than the page count for the add tile; with no notebook, the add tile alone.
  return pageCount() + 1;
}

int PagePreviewController::numberOfBookPerRowForShelf(QNBookShelfView *) {
  return 3;
}

qreal PagePreviewController::rowHightOfShelfView(QNBookShelfView *) {
  return kRowHeight;
}

qreal PagePreviewController::shelfViewPaddingHightOfRow(QNBookShelfView *, int) {
  return 20;
}

qreal PagePreviewController::shelfViewLeftPaddingOfRow(QNBookShelfView *, int) {
  return 30;
}

std::optional<QSizeF> PagePreviewController::shelfViewCoverViewSizeInRow(QNBookShelfView *, int) {
  return PagePreviewCell::kSize;
}

QNBookShelfCell *PagePreviewController::shelfViewBackgroundOfRow(QNBookShelfView *, int) {
  return nullptr;
}

QNBookCoverView *PagePreviewController::shelfViewCoverForBookAtIndex(QNBookShelfView *shelf,
                                                                     int index) {
  // Any index from pageCount() on is the add tile, e.g. index 0 when the notebook has no pages.
  if (index >= pageCount()) {
    QNBookCoverView *tile = shelf->dequeueReusableCoverWithIdentifier(kAddIdentifier);
    if (!tile) {
      tile = new AddPageTile;
      tile->setIdentifier(kAddIdentifier);
    }
    return tile;
  }
  auto *cell =
      static_cast<PagePreviewCell *>(shelf->dequeueReusableCoverWithIdentifier(kPageIdentifier));
  if (!cell) {
    cell = new PagePreviewCell;
    cell->setIdentifier(kPageIdentifier);
  }
  // m_noteBook is set here, because a page index below pageCount() needs a notebook.
  const QString page = m_noteBook->pageIdentifierAtIndex(index);
  const QImage held = m_thumbnails.heldThumbnail(page);
  cell->updateWithPage(page, held);
  if (held.isNull())
    loadThumbnailsSoon();
  return cell;
}

// The shelf's delegate.

void PagePreviewController::shelfViewDidSelectBook(QNBookShelfView *, int index) {
  if (!m_noteBook)
    return;
  // The add tile appends a page instead of opening one.
  if (index >= pageCount()) {
    addPage();
    return;
  }
  if (QNNavigationController *navigation = qnNavigationController())
    navigation->pageBack(nullptr,
                         QVariantMap{{QStringLiteral("notebook"), QVariant::fromValue(m_noteBook)},
                                     {QStringLiteral("notePageIndex"), index}},
                         true);
}

bool PagePreviewController::shelfViewCanMoveCover(QNBookShelfView *, int from, int to) {
  // Neither the add tile (index pageCount()) nor anything beyond it can be moved or be a target.
  return from >= 0 && to >= 0 && from < pageCount() && to < pageCount();
}

void PagePreviewController::shelfViewMoveIndex(QNBookShelfView *, int from, int to) {
  // A move keeps the page count, so the catalogue is not saved here.
  if (m_noteBook)
    m_noteBook->movePageFromIndex(from, to);
}

void PagePreviewController::shelfViewRemoveBookAtIndex(QNBookShelfView *, int index) {
  if (!m_noteBook || index >= pageCount())
    return;
  // The identifier has to be read before the page is removed, while the index still names it.
  m_thumbnails.forget(m_noteBook->pageIdentifierAtIndex(index));
  m_noteBook->removepageAtIndex(index);
  storeCatalogue(*m_noteBook);
}
