/*
 * A scrolling table whose rows sit in one content widget shifted by the offset. The Source
 * supplies the row count, heights and cells; reloadData caches cumulative row tops, and layoutRows
 * keeps only rows overlapping the view, sending the rest back to the reuse pool. Touches on rows
 * arrive through sceneEventFilter and direct ones through the mouse handlers; both run press, drag
 * and release. A move past kDragSlop scrolls, a pull past the header's trigger height requests a
 * refresh, and a still release on a row selects it. settle animates the offset back into range.
 */
#include "TimelineTableView.h"

#include "PullToRefreshHeader.h"
#include "TimeLinePreViewCell.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

namespace {
// Name of the dynamic property that stores each cell's reuse identifier.
const char *const kReuseIdentifier = "reuseIdentifier";
constexpr int kSettleMs = 250;

QString reuseIdentifier(const QGraphicsWidget *cell) {
  return cell->property(kReuseIdentifier).toString();
}

// Whether a row has lifted a picture that the finger is dragging.
bool dragsPicture(const QGraphicsItem *row) {
  // Rows that are not post rows, such as the loading row, cast to null and never count as
  // dragging.
  const auto *cell =
      qobject_cast<const TimeLinePreViewCell *>(row ? row->toGraphicsObject() : nullptr);
  return cell && cell->extractedPhoto();
}
} // namespace

TimelineTableView::TimelineTableView(Source *source, QGraphicsItem *parent)
    : QGraphicsWidget(parent), m_source(source), m_content(new QGraphicsWidget(this)),
      m_reusable(kKeptRows, reuseIdentifier), m_settle(new QVariantAnimation(this)) {
  // Rows scrolled outside the table are clipped, and child events are filtered so touches on rows
  // can become scrolls.
  setFlag(ItemClipsChildrenToShape);
  setFiltersChildEvents(true);
  m_settle->setDuration(kSettleMs);
  m_settle->setEasingCurve(QEasingCurve::OutCubic);
  // Each animation step goes through setContentOffset, so rows are laid out again and the source
  // hears of the scroll.
  connect(m_settle, &QVariantAnimation::valueChanged, this,
          [this](const QVariant &value) { setContentOffset(value.toReal()); });
}

TimelineTableView::~TimelineTableView() = default;

void TimelineTableView::setReuseIdentifier(QGraphicsWidget *cell, const QString &identifier) {
  cell->setProperty(kReuseIdentifier, identifier);
}

QGraphicsWidget *TimelineTableView::dequeueReusableCell(const QString &identifier) {
  return m_reusable.take(identifier);
}

PullToRefreshHeader *TimelineTableView::enableRefreshHeader() {
  if (!m_header) {
    m_header = new PullToRefreshHeader(m_content);
    m_header->setLastUpdated(QDateTime::currentDateTime());
    // A null event skips the base handler and only re-lays out the header and rows at the current
    // size.
    resizeEvent(nullptr);
  }
  return m_header;
}

void TimelineTableView::reloadData() {
  // keys() is a copy, so enqueue can remove entries while the loop runs; every visible cell is
  // returned before the rows are rebuilt.
  for (int row : m_visible.keys())
    enqueue(row);
  m_rowTops.clear();
  qreal top = 0;
  const int rows = m_source->numberOfRows();
  // Heights 100, 60 and 80 give m_rowTops [0, 100, 160, 240] and content height 240, one entry
  // more than there are rows.
  for (int row = 0; row < rows; ++row) {
    m_rowTops.append(top);
    top += m_source->heightForRow(row);
  }
  m_rowTops.append(top);
  m_contentHeight = top;
  // The offset is clamped only when no finger holds it and no settle is running, so a pull or
  // animation in progress is not snapped.
  if (!m_pressed && !m_settle->state())
    m_offset = std::clamp(m_offset, -m_topInset, maxOffset());
  layoutRows();
}

QRectF TimelineTableView::rectForRow(int row) const {
  // Row + 1 must exist in m_rowTops; any other row gives an empty rect. The rect is in table
  // coordinates after scrolling.
  if (row < 0 || row + 1 >= m_rowTops.size())
    return {};
  return QRectF(0, m_rowTops[row] - m_offset, size().width(), m_rowTops[row + 1] - m_rowTops[row]);
}

void TimelineTableView::setContentOffset(qreal offset) {
  m_offset = offset;
  layoutRows();
  m_source->didScroll();
}

qreal TimelineTableView::maxOffset() const {
  // Content 240 high in a 500-high table gives 0, so short content cannot scroll down.
  return std::max<qreal>(0, m_contentHeight - size().height());
}

void TimelineTableView::enqueue(int row) {
  QGraphicsWidget *cell = m_visible.take(row);
  if (!cell)
    return;
  // A grabbing child inside the cell is made to let go first, so a post row drops any picture it
  // lifted before the cell is reused.
  if (cell->scene() && cell->scene()->mouseGrabberItem() &&
      cell->isAncestorOf(cell->scene()->mouseGrabberItem()))
    cell->scene()->mouseGrabberItem()->ungrabMouse();
  // Cells with no identifier are not pooled and leave the scene instead.
  if (reuseIdentifier(cell).isEmpty())
    takeOffScene(cell);
  else
    m_reusable.put(cell);
}

void TimelineTableView::layoutRows() {
  m_content->setPos(0, -m_offset);
  const qreal viewTop = m_offset;
  const qreal viewBottom = m_offset + size().height();
  const int rows = int(m_rowTops.size()) - 1;
  // A visible row goes back when it lies past the row count or entirely outside the view.
  for (int row : m_visible.keys()) {
    if (row >= rows || m_rowTops[row + 1] <= viewTop || m_rowTops[row] >= viewBottom)
      enqueue(row);
  }
  // The row before the first top greater than viewTop contains viewTop. With tops [0, 100, 160,
  // 240] and offset 120, the search stops at index 2, so layout starts at row 1; a negative offset
  // starts at row 0.
  const auto first = std::upper_bound(m_rowTops.begin(), m_rowTops.end(), viewTop);
  for (int row = std::max(0, int(first - m_rowTops.begin()) - 1);
       row < rows && m_rowTops[row] < viewBottom; ++row) {
    if (m_visible.contains(row))
      continue;
    // Cells are placed in content coordinates; moving m_content does the scrolling.
    QGraphicsWidget *cell = m_source->cellForRow(*this, row);
    cell->setParentItem(m_content);
    cell->setGeometry(0, m_rowTops[row], size().width(), m_rowTops[row + 1] - m_rowTops[row]);
    m_visible.insert(row, cell);
  }
  // Pool trimming waits until the new rows have taken what they can reuse.
  m_reusable.trim();
}

void TimelineTableView::doneLoading() {
  // Only a refresh started by a pull is ended here; other loads leave the header alone.
  if (!m_header || m_header->state() != PullToRefreshHeader::Loading)
    return;
  m_header->setState(PullToRefreshHeader::Normal);
  m_header->setLastUpdated(QDateTime::currentDateTime());
  // Dropping the inset lets settle scroll the header back out of view.
  m_topInset = 0;
  settle();
}

void TimelineTableView::settle() {
  const qreal target = std::clamp(m_offset, -m_topInset, maxOffset());
  // qFuzzyCompare cannot compare against zero, so both sides are shifted by 1.
  if (qFuzzyCompare(target + 1, m_offset + 1))
    return;
  m_settle->stop();
  m_settle->setStartValue(m_offset);
  m_settle->setEndValue(target);
  m_settle->start();
}

// A linear scan of the visible rows; it returns -1 for items in no row, such as the table itself.
int TimelineTableView::rowOf(const QGraphicsItem *item) const {
  for (auto it = m_visible.begin(); it != m_visible.end(); ++it) {
    if (it.value() == item || it.value()->isAncestorOf(item))
      return it.key();
  }
  return -1;
}

void TimelineTableView::press(const QPointF &scenePoint) {
  // Stopping the settle lets the finger take over from the current offset.
  m_settle->stop();
  m_pressPoint = scenePoint;
  m_pressOffset = m_offset;
  m_pressed = true;
  m_dragging = false;
}

bool TimelineTableView::drag(const QPointF &scenePoint, QGraphicsItem *row) {
  // Scrolling is skipped while a row is dragging a lifted picture, so the picture moves and the
  // list does not.
  if (!m_pressed || dragsPicture(row))
    return false;
  const qreal dy = scenePoint.y() - m_pressPoint.y();
  // Within the slop the event is not consumed and carries on to the row.
  if (!m_dragging && std::abs(dy) <= kDragSlop)
    return false;
  if (!m_dragging) {
    m_dragging = true;
    // The row lets go of the touch, so it is no tap and lifts nothing.
    if (scene() && scene()->mouseGrabberItem() && scene()->mouseGrabberItem() != this)
      scene()->mouseGrabberItem()->ungrabMouse();
    grabMouse();
  }
  // Pressed at offset 0, a finger moving down 80 gives -80, halved to -40; pressed at 100, moving
  // up 30 gives 130.
  qreal offset = m_pressOffset - dy;
  if (offset < 0)
    offset /= 2; // pulling past the top goes at half speed
  setContentOffset(offset);
  // The header shows Pulling only beyond the trigger height and keeps its Loading state during a
  // refresh.
  if (m_header && m_header->state() != PullToRefreshHeader::Loading)
    m_header->setState(m_offset < -PullToRefreshHeader::kTriggerHeight
                           ? PullToRefreshHeader::Pulling
                           : PullToRefreshHeader::Normal);
  return true;
}

// Returns true only when the release ends a drag, consuming it.
bool TimelineTableView::release(QGraphicsItem *watched) {
  if (!m_pressed)
    return false;
  m_pressed = false;
  if (m_dragging) {
    m_dragging = false;
    ungrabMouse();
    if (m_header && m_header->state() == PullToRefreshHeader::Pulling) {
      m_header->setState(PullToRefreshHeader::Loading);
      // The inset holds the header in view while loading, because settle clamps to -kTriggerHeight
      // instead of 0.
      m_topInset = PullToRefreshHeader::kTriggerHeight;
      Q_EMIT refreshRequested();
    }
    settle();
    return true;
  }
  // A tap on the row's own area (a button or picture of the row takes its own).
  const int row = rowOf(watched);
  // Selection needs the release on the row widget itself, with no lifted picture.
  if (row >= 0 && m_visible.value(row) == watched && !dragsPicture(watched))
    m_source->didSelectRow(row);
  return false;
}

bool TimelineTableView::sceneEventFilter(QGraphicsItem *watched, QEvent *event) {
  const auto scenePos = [event] {
    return static_cast<QGraphicsSceneMouseEvent *>(event)->scenePos();
  };
  switch (event->type()) {
  case QEvent::GraphicsSceneMousePress:
    press(scenePos());
    return false;
  case QEvent::GraphicsSceneMouseMove: {
    const int row = rowOf(watched);
    // The row widget, not the child touched, is passed so dragsPicture checks the post row.
    return drag(scenePos(), row >= 0 ? m_visible.value(row) : nullptr);
  }
  case QEvent::GraphicsSceneMouseRelease:
    return release(watched);
  default:
    // Other events pass through unfiltered.
    return false;
  }
}

void TimelineTableView::mousePressEvent(QGraphicsSceneMouseEvent *event) {
  press(event->scenePos());
}

void TimelineTableView::mouseMoveEvent(QGraphicsSceneMouseEvent *event) {
  // Moves on the table itself involve no row.
  drag(event->scenePos(), nullptr);
}

void TimelineTableView::mouseReleaseEvent(QGraphicsSceneMouseEvent *) {
  // rowOf(this) gives -1, so a release on empty space selects nothing.
  release(this);
}

void TimelineTableView::wheelEvent(QGraphicsSceneWheelEvent *event) {
  // The wheel delta is halved and applied without animation; a delta of 120 lowers the offset by
  // 60, clamped to the top inset and maxOffset.
  setContentOffset(std::clamp(m_offset - event->delta() / 2.0, -m_topInset, maxOffset()));
}

void TimelineTableView::resizeEvent(QGraphicsSceneResizeEvent *event) {
  if (event)
    QGraphicsWidget::resizeEvent(event);
  // Only the content's width follows the table; its height is left as it was.
  m_content->resize(size().width(), m_content->size().height());
  if (m_header)
    m_header->setGeometry(0, -size().height(), size().width(), size().height());
  for (auto it = m_visible.begin(); it != m_visible.end(); ++it)
    it.value()->resize(size().width(), it.value()->size().height());
  layoutRows();
}

void TimelineTableView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  painter->fillRect(rect(), Qt::white);
}
