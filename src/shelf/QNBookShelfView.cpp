/*
 * Lays out, tiles and drives a scrolling shelf of covers. Grid metrics come from the data source
 * into m_grid through updateShelfFlags. setContentOffset moves the content widget and, when the
 * visible rows change, retiles. Retiling hands the views that scrolled away to the reuse pools and
 * asks the data source for the rest. Covers report their touches through the CoverViewDelegate
 * methods, which pass scrolling to m_scroller and drags to m_reorder. The grid must be refreshed
 * before the offset is clamped or views are tiled, since both read it.
 */
#include "QNBookShelfView.h"

#include "common/ValueAnimation.h"

#include "BookShelfViewDataSource.h"
#include "BookShelfViewDelegate.h"
#include "QNBookCoverView.h"
#include "QNBookShelfCell.h"
#include "ShelfReorderDrag.h"
#include "ShelfScroller.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>
#include <algorithm>

namespace {
// Takes a view off the scene for good; later, so a view may be dropped from
// inside its own touch handler.
void discard(QGraphicsObject *view) {
  takeOffScene(view);
  view->deleteLater();
}
} // namespace

// The cell layer is created before the cover layer, so at equal z the covers draw above the rows;
// the shelf clips its children to its own shape, and the three container widgets paint nothing.
QNBookShelfView::QNBookShelfView(QGraphicsItem *parent)
    : QGraphicsWidget(parent), m_content(new QGraphicsWidget(this)),
      m_cellLayer(new QGraphicsWidget(m_content)), m_coverLayer(new QGraphicsWidget(m_content)),
      m_scroller(new ShelfScroller(*this)), m_reorder(new ShelfReorderDrag(*this)) {
  setFlag(ItemClipsChildrenToShape);
  setAcceptedMouseButtons(Qt::LeftButton);
  m_content->setFlag(ItemHasNoContents);
  m_cellLayer->setFlag(ItemHasNoContents);
  m_coverLayer->setFlag(ItemHasNoContents);
}

QNBookShelfView::~QNBookShelfView() {
  // The shown covers go down with the layers, after this shelf; they report to it no more.
  for (QNBookCoverView *cover : m_covers)
    cover->setDelegate(nullptr);
}

void QNBookShelfView::setDataSource(BookShelfViewDataSource *source) {
  if (source == m_dataSource)
    return;
  m_dataSource = source;
  // Views pooled for reuse came from the old source and are no longer offered.
  m_recycledCovers.clear();
  m_recycledCellBgs.clear();
  reloadData();
}

void QNBookShelfView::discardAll() {
  for (QNBookCoverView *cover : m_covers)
    discard(cover);
  for (QNBookShelfCell *cell : m_cellBgs)
    discard(cell);
  m_covers.clear();
  m_cellBgs.clear();
}

void QNBookShelfView::reloadData() {
  // Every shown view is discarded, so the data source builds the visible ones afresh; the grid is
  // updated before the clamp so that largestOffset reads the new content height.
  discardAll();
  updateShelfFlags();
  setContentOffset(std::min(m_offset, largestOffset()));
  if (!m_dataSource)
    return;
  tileRows();
  tileItems();
}

void QNBookShelfView::updateShelfFlags() {
  const qreal width = size().width();
  m_grid.width = width;
  if (m_dataSource) {
    m_grid.coverCount = m_dataSource->numberOfBookInShelf(this);
    // At least one per row, so the default width divides safely; padding and margin are asked for
    // row 0 only.
    m_grid.numberPerRow = std::max(1, m_dataSource->numberOfBookPerRowForShelf(this));
    m_grid.rowHight = m_dataSource->rowHightOfShelfView(this);
    m_grid.paddingHeight = m_dataSource->shelfViewPaddingHightOfRow(this, 0);
    m_grid.marginWidth = m_dataSource->shelfViewLeftPaddingOfRow(this, 0);
    const std::optional<QSizeF> size = m_dataSource->shelfViewCoverViewSizeInRow(this, 0);
    // Without a size from the source: width 768, margin 24 and 4 per row give 180-point-wide
    // covers, and row height 200 with padding 40 gives 160 points of height.
    m_grid.coverSize = size ? *size
                            : QSizeF((width - 2 * m_grid.marginWidth) / m_grid.numberPerRow,
                                     m_grid.rowHight - m_grid.paddingHeight);
  } else {
    m_grid.coverCount = 0;
  }
  m_grid.settle();
  m_contentHeight = m_grid.contentHeight(size().height());
  m_content->resize(width, m_contentHeight);
  m_cellLayer->resize(width, m_contentHeight);
  m_coverLayer->resize(width, m_contentHeight);
  updateVisibleRange();
}

void QNBookShelfView::updateVisibleRange() {
  m_visibleRows = m_grid.rowsForOffset(m_offset, size().height());
  m_visibleRange = m_grid.coversOfRows(m_visibleRows);
}

QRectF QNBookShelfView::frameForIndex(int index) const {
  return m_grid.frameForIndex(index);
}

QRectF QNBookShelfView::frameForCell(int row) const {
  return m_grid.frameForCell(row);
}

int QNBookShelfView::indexOfRect(const QRectF &rect) const {
  return m_grid.indexOfRect(rect);
}

qreal QNBookShelfView::largestOffset() const {
  // Content 1000 high in a 600-point view allows 400; shorter content allows 0.
  return std::max(0.0, m_contentHeight - size().height());
}

void QNBookShelfView::setContentOffset(qreal y) {
  y = std::clamp(y, 0.0, largestOffset());
  // The position check also catches a content widget not yet moved to the stored offset; otherwise
  // an unchanged offset neither retiles nor signals.
  if (y == m_offset && m_content->pos().y() == -y)
    return;
  m_offset = y;
  m_content->setPos(0, -y);
  scrollViewDidScroll();
  Q_EMIT scrolled(y);
}

// Tiling runs only when the set of visible rows changes.
void QNBookShelfView::scrollViewDidScroll() {
  if (m_grid.rowsForOffset(m_offset, size().height()) == m_visibleRows)
    return;
  updateVisibleRange();
  tileRows();
  tileItems();
}

void QNBookShelfView::scrollToIndex(int index, bool animated) {
  // Puts the cover's centre in the middle of the view: a centre at 900 in a 600-point view asks
  // for 600, which is then held to the content's last offset.
  const qreal y = std::max(0.0, frameForIndex(index).center().y() - size().height() / 2);
  m_scroller->scrollTo(std::min(y, m_contentHeight - size().height()), animated);
}

bool QNBookShelfView::isShowingIndex(int index) {
  for (auto it = m_covers.begin(); it != m_covers.end(); ++it) {
    if ((*it)->index() != index)
      continue;
    if ((*it)->parentItem() == m_coverLayer)
      return true;
    // A cover with this index that is no longer in the cover layer is dropped from the list, so
    // the caller fetches a new one.
    m_covers.erase(it);
    return false;
  }
  return false;
}

bool QNBookShelfView::isShowingRow(int row) const {
  return std::any_of(m_cellBgs.begin(), m_cellBgs.end(),
                     [row](const QNBookShelfCell *cell) { return cell->index() == row; });
}

void QNBookShelfView::tileItems() {
  if (!m_dataSource)
    return;
  for (auto it = m_covers.begin(); it != m_covers.end();) {
    // Covers outside the visible range lose their index and delegate before going to the pool, so
    // they report nothing while they wait.
    if (m_visibleRange.contains((*it)->index())) {
      ++it;
      continue;
    }
    (*it)->setIndex(-1);
    (*it)->setDelegate(nullptr);
    m_recycledCovers.put(*it);
    it = m_covers.erase(it);
  }
  m_recycledCovers.trim();
  for (int i = m_visibleRange.location; i < m_visibleRange.end(); ++i) {
    if (isShowingIndex(i))
      continue;
    QNBookCoverView *cover = m_dataSource->shelfViewCoverForBookAtIndex(this, i);
    if (!cover)
      continue;
    cover->setIndex(i);
    cover->setIsEditing(m_editing);
    cover->setFrame(frameForIndex(i));
    cover->setHome(cover->frame());
    // A reused cover may still carry a lift scale, a hidden state or a fade, so each is reset
    // before it is shown.
    cover->setScale(1);
    cover->setVisible(true);
    cover->setOpacity(1);
    cover->setParentItem(m_coverLayer);
    cover->setDelegate(this);
    m_covers.push_back(cover);
  }
}

void QNBookShelfView::tileRows() {
  if (!m_dataSource)
    return;
  for (auto it = m_cellBgs.begin(); it != m_cellBgs.end();) {
    if (m_visibleRows.contains((*it)->index())) {
      ++it;
      continue;
    }
    m_recycledCellBgs.put(*it);
    it = m_cellBgs.erase(it);
  }
  m_recycledCellBgs.trim();
  for (int row = m_visibleRows.location; row < m_visibleRows.end(); ++row) {
    if (isShowingRow(row))
      continue;
    QNBookShelfCell *cell = m_dataSource->shelfViewBackgroundOfRow(this, row);
    if (!cell)
      continue;
    cell->setIndex(row);
    cell->setFrame(frameForCell(row));
    cell->setParentItem(m_cellLayer);
    m_cellBgs.push_back(cell);
  }
}

QNBookCoverView *QNBookShelfView::dequeueReusableCoverWithIdentifier(const QString &identifier) {
  return m_recycledCovers.take(identifier);
}

QNBookShelfCell *QNBookShelfView::dequeueReusableCellWithIdentifier(const QString &identifier) {
  return m_recycledCellBgs.take(identifier);
}

QNBookCoverView *QNBookShelfView::coverAtIndex(int index) const {
  for (QNBookCoverView *cover : m_covers) {
    if (cover->index() == index && cover->parentItem() == m_coverLayer)
      return cover;
  }
  return nullptr;
}

qreal QNBookShelfView::autoscrollDistance() const {
  return m_reorder->autoscrollDistance();
}

void QNBookShelfView::setEditing(bool editing) {
  if (editing == m_editing)
    return;
  m_editing = editing;
  for (QNBookCoverView *cover : m_covers) {
    cover->setIsEditing(editing);
    // Entering or leaving edit mode clears the selection of every shown cover.
    cover->select(false);
  }
}

void QNBookShelfView::deleteCover(QNBookCoverView *cover) {
  const int index = cover->index();
  // The model shrinks first, so the metrics count the covers that stay.
  if (m_delegate)
    m_delegate->shelfViewRemoveBookAtIndex(this, index);
  updateShelfFlags();
  m_covers.erase(std::remove(m_covers.begin(), m_covers.end(), cover), m_covers.end());
  discard(cover);
  // Covers after the removed one drop one index and slide to their new homes: deleting 3 sends
  // cover 4 to the frame of 3.
  for (QNBookCoverView *other : m_covers) {
    if (other->index() <= index)
      continue;
    other->setIndex(other->index() - 1);
    other->setHome(frameForIndex(other->index()));
    other->goHome();
  }
  setContentOffset(std::min(m_offset, largestOffset()));
  tileRows();
  tileItems();
}

void QNBookShelfView::hideCovers() {
  for (QNBookCoverView *cover : m_covers)
    cover->setVisible(false);
}

void QNBookShelfView::showCoversAnimated(bool animated) {
  std::vector<QNBookCoverView *> shown = m_covers;
  std::sort(shown.begin(), shown.end(), [](const QNBookCoverView *a, const QNBookCoverView *b) {
    return a->index() < b->index();
  });
  if (!animated || shown.empty()) {
    for (QNBookCoverView *cover : shown) {
      cover->setOpacity(1);
      cover->setVisible(true);
    }
    Q_EMIT coversShown();
    return;
  }
  // Delays count from the lowest shown index: with covers 8 to 11, cover 11 waits 750 ms and then
  // fades for 250 ms.
  const int first = shown.front()->index();
  for (QNBookCoverView *cover : shown) {
    cover->setOpacity(0);
    cover->setVisible(true);
    auto *group = new QSequentialAnimationGroup(cover);
    group->addAnimation(makeAnimationDelay(250 * (cover->index() - first)));
    auto *fade = new QPropertyAnimation(cover, "opacity");
    fade->setDuration(250);
    fade->setEndValue(1.0);
    group->addAnimation(fade);
    // The last cover has the longest delay, so its group ends last, and only it emits coversShown.
    if (cover == shown.back())
      connect(group, &QAbstractAnimation::finished, this, &QNBookShelfView::coversShown);
    group->start(QAbstractAnimation::DeleteWhenStopped);
  }
}

void QNBookShelfView::adjustViews(Qt::ScreenOrientation orientation) {
  if (orientation == m_orientation || !m_orientationSensitive)
    return;
  m_orientation = orientation;
  // With no cover shown there is no place to keep, so the shelf is rebuilt instead.
  if (m_covers.empty()) {
    reloadData();
    return;
  }
  // The first visible cover stays roughly in place.
  const qreal y = m_offset;
  const int oldPerRow = m_grid.numberPerRow;
  const qreal oldRowHight = m_grid.rowHight;
  updateShelfFlags();
  // The offset becomes a cover count and back: offset 300 with 3 per row in 150-point rows is 6
  // covers, which at 4 per row and the same row height lands at 225.
  setContentOffset(m_grid.rowHight * (y * oldPerRow / oldRowHight) / m_grid.numberPerRow);
  reLayoutViews();
}

void QNBookShelfView::reLayoutViews() {
  // Tiling first makes the shown set match the new grid; then every shown cover and row jumps to
  // its new frame without animation.
  tileRows();
  tileItems();
  for (QNBookCoverView *cover : m_covers) {
    cover->setHome(frameForIndex(cover->index()));
    cover->setFrame(cover->home());
  }
  for (QNBookShelfCell *cell : m_cellBgs)
    cell->setFrame(frameForCell(cell->index()));
}

void QNBookShelfView::resizeEvent(QGraphicsSceneResizeEvent *event) {
  QGraphicsWidget::resizeEvent(event);
  // The grid is rebuilt for the new width before the offset is clamped and the views are placed.
  updateShelfFlags();
  setContentOffset(std::min(m_offset, largestOffset()));
  reLayoutViews();
}

// Touches of the covers.

void QNBookShelfView::coverViewStartedTracking(QNBookCoverView *cover) {
  m_scroller->begin();
  // Each touched cover rises above every cover touched before it, so a lifted or dragged one draws
  // on top.
  cover->setZValue(++m_topZ);
}

void QNBookShelfView::coverViewMoved(QNBookCoverView *cover) {
  m_reorder->coverMoved(cover);
}

void QNBookShelfView::coverViewStoppedTracking(QNBookCoverView *) {
  m_reorder->stop();
}

void QNBookShelfView::coverViewWasTapped(QNBookCoverView *cover) {
  if (m_delegate)
    m_delegate->shelfViewDidSelectBook(this, cover->index());
}

void QNBookShelfView::coverViewPanned(QNBookCoverView *, const QPointF &delta, quint64 timestamp) {
  // Only the vertical part of the move scrolls the shelf.
  m_scroller->pan(delta.y(), timestamp);
}

void QNBookShelfView::coverViewPanEnded(QNBookCoverView *, quint64 timestamp) {
  m_scroller->end(timestamp);
}

// Touches of the shelf between the covers.

void QNBookShelfView::mousePressEvent(QGraphicsSceneMouseEvent *event) {
  m_scroller->begin();
  event->accept();
}

void QNBookShelfView::mouseMoveEvent(QGraphicsSceneMouseEvent *event) {
  m_scroller->pan(event->scenePos().y() - event->lastScenePos().y(), event->timestamp());
}

void QNBookShelfView::mouseReleaseEvent(QGraphicsSceneMouseEvent *event) {
  m_scroller->end(event->timestamp());
}

void QNBookShelfView::wheelEvent(QGraphicsSceneWheelEvent *event) {
  // One notch of 120 moves a third of a row height (60 points for 180-point rows), towards the top
  // when the wheel turns away.
  setContentOffset(m_offset - event->delta() * m_grid.rowHight / 360.0);
  event->accept();
}
