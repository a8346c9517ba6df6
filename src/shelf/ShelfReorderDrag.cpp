/*
 * Follows a dragged cover on each move. autoscrollForThumb sets a per-tick scroll distance from
 * how near the finger is to the shelf's top or bottom edge and starts or stops a frame ticker.
 * reorder gives the cover the slot under its frame when the delegate allows it. Each tick scrolls
 * the shelf and moves the cover by the same amount, and the cover is held by QPointer, so once it
 * is gone the next tick stops.
 */
#include "ShelfReorderDrag.h"

#include "BookShelfViewDelegate.h"
#include "FrameTicker.h"
#include "QNBookCoverView.h"
#include "QNBookShelfView.h"

#include <algorithm>
#include <cmath>

ShelfReorderDrag::ShelfReorderDrag(QNBookShelfView &shelf)
    : QObject(&shelf), m_shelf(shelf),
      m_autoscrollTimer(new FrameTicker(
          1000.0 / kTicksPerSecond, [this] { autoscrollTimerFired(); }, this)) {}

bool ShelfReorderDrag::isAutoscrolling() const {
  return m_autoscrollTimer->isActive();
}

QRectF ShelfReorderDrag::visibleBounds() const {
  // The part of the content now showing: the shelf's size, placed at the scrolled-to y.
  return QRectF(QPointF(0, m_shelf.contentOffset()), m_shelf.size());
}

void ShelfReorderDrag::coverMoved(QNBookCoverView *cover) {
  autoscrollForThumb(cover);
  reorder(cover);
}

void ShelfReorderDrag::reorder(QNBookCoverView *cover) {
  // A cover dragged out of view does not reorder.
  if (!cover->frame().intersects(visibleBounds()))
    return;
  const int to = m_shelf.indexOfRect(cover->frame());
  const int from = cover->index();
  if (to == from)
    return;
  BookShelfViewDelegate *delegate = m_shelf.shelfDelegate();
  if (delegate && !delegate->shelfViewCanMoveCover(&m_shelf, from, to))
    return;
  // low..high spans the slots between the old and new index, and step moves them one place towards
  // the gap: dragging 5 to 2 moves covers 2, 3, 4 to 3, 4, 5, while dragging 2 to 5 moves 3, 4, 5
  // to 2, 3, 4.
  const int low = std::max(0, std::min(to, from));
  const int high = std::min(std::max(to, from), m_shelf.coverCount());
  const int step = to < from ? 1 : -1;
  for (QNBookCoverView *other : m_shelf.covers()) {
    if (other == cover || other->index() < low || other->index() > high)
      continue;
    other->setIndex(other->index() + step);
    other->setHome(m_shelf.frameForIndex(other->index()));
    other->goHome();
  }
  // The dragged cover stays under the finger; it goes to its new slot when lifted.
  cover->setHome(m_shelf.frameForIndex(to));
  // The delegate hears of the move after the views are re-laid, with the same from and to it
  // approved.
  if (delegate)
    delegate->shelfViewMoveIndex(&m_shelf, from, to);
  cover->setIndex(to);
}

void ShelfReorderDrag::autoscrollForThumb(QNBookCoverView *cover) {
  m_distance = 0;
  if (cover->frame().intersects(visibleBounds())) {
    // Where the finger is, in the shelf's (not the content's) coordinates.
    const qreal p = cover->mapToItem(&m_shelf, cover->touchLocation()).y();
    const qreal top = 0;
    const qreal bottom = m_shelf.size().height();
    // The distance grows by one point per tick for each 5 points deeper into the margin, rounded
    // up: a finger 12 points from the top gives −ceil(18 / 5) = −4, and the very edge gives −6.
    if (p - top < kAutoscrollMargin)
      m_distance = -std::ceil((kAutoscrollMargin - (p - top)) / 5);
    else if (bottom - p < kAutoscrollMargin)
      m_distance = std::ceil((kAutoscrollMargin - (bottom - p)) / 5);
  }
  if (m_distance == 0) {
    stop();
    return;
  }
  m_thumb = cover;
  if (!m_autoscrollTimer->isActive())
    m_autoscrollTimer->start();
}

void ShelfReorderDrag::autoscrollTimerFired() {
  if (!m_thumb) {
    stop();
    return;
  }
  // Held so the content stays within its range.
  const qreal offset = m_shelf.contentOffset();
  // Offset 3 with a distance of −6 scrolls only −3, and near the bottom the step is cut to what is
  // left.
  const qreal distance =
      std::clamp(m_distance, -offset,
                 std::max(0.0, m_shelf.contentHeight() - (offset + m_shelf.size().height())));
  m_shelf.setContentOffset(offset + distance);
  // The cover moves with the content so it stays under the finger while the finger is still.
  m_thumb->moveByOffset(QPointF(0, distance));
}

void ShelfReorderDrag::stop() {
  m_distance = 0;
  m_autoscrollTimer->stop();
  m_thumb = nullptr;
}
