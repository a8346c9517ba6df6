/*
 * Lays pages side by side in a strip child that moves left by the content offset, so page i sits
 * at x = i × page width. Every change of offset goes through setContentOffset, which clamps it,
 * moves the strip and lets scrollViewDidScroll work out the current page. When the page changes,
 * tilePages drops containers more than one page away, keeping their views for reuse under their
 * identifier, and asks the data source for the missing neighbours. Drags arrive either directly or
 * through the child-event filter, which takes over a mostly sideways move; a release snaps to a
 * page through scrollToPage.
 */
#include "QNPagingView.h"

#include "common/ValueAnimation.h"

#include "PageContainerView.h"
#include "QNPageingViewDataSource.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace {
// A sideways move must pass this many points from the press before it counts as a swipe, so taps
// and small jitters stay with the page.
constexpr qreal kSwipeSlack = 10;
// Dots are kDotSize across and kDotGap apart from left edge to left edge, which leaves 8 points
// between them.
constexpr qreal kDotSize = 8;
constexpr qreal kDotGap = 16;
} // namespace

QNPagingView::QNPagingView(QGraphicsItem *parent)
    : QGraphicsWidget(parent), m_strip(new QGraphicsWidget(this)) {
  // Clipping hides the neighbour pages that sit left and right of the visible one in the strip.
  setFlag(ItemClipsChildrenToShape);
  // Lets sceneEventFilter see the events of every child item, which is how a swipe that starts on
  // a page's controls can be taken over.
  setFiltersChildEvents(true);
  setAcceptedMouseButtons(Qt::LeftButton);
  // The strip paints nothing itself; it only carries the page containers as one moving layer.
  m_strip->setFlag(ItemHasNoContents);
}

QNPagingView::~QNPagingView() {
  // Views in the reuse queue belong to the pager until they are dequeued, so those still waiting
  // are deleted here.
  for (auto &views : m_recycledObjects) {
    for (QGraphicsWidget *view : views)
      delete view;
  }
}

QRectF QNPagingView::scrollBounds() const {
  // The page area is the full width by the height minus the dots band, never negative; a 320×480
  // pager gives 320×460 pages.
  return QRectF(0, 0, size().width(), std::max(0.0, size().height() - kDotsHeight));
}

void QNPagingView::setDataSource(QNPageingViewDataSource *source) {
  // Setting the same source again returns early and does not rebuild the pages.
  if (source == m_dataSource)
    return;
  m_dataSource = source;
  reloadPages();
}

void QNPagingView::reloadPages() {
  if (!m_dataSource)
    return;
  // A running page animation would otherwise keep moving the offset of the old layout.
  if (m_animation)
    m_animation->stop();
  // A negative count from the data source is treated as no pages.
  m_pageCount = std::max(0, m_dataSource->NumberOfPageInPagingView(this));
  // Every container goes, whatever its index, and their views are not put in the reuse queue.
  for (PageContainerView *container : containers())
    delete container;
  m_currentPage = 0;
  m_offset = 0;
  m_strip->setPos(0, 0);
  // The strip is as wide as all pages together: 5 pages of 320 points give 1600.
  m_strip->resize(scrollBounds().width() * m_pageCount, scrollBounds().height());
  if (m_pageCount > 0)
    tilePages();
  update();
}

std::vector<PageContainerView *> QNPagingView::containers() const {
  std::vector<PageContainerView *> found;
  for (QGraphicsItem *child : m_strip->childItems()) {
    // Only PageContainerView children count; qobject_cast yields null for other objects and for
    // items that are not QObjects.
    if (auto *container = qobject_cast<PageContainerView *>(child->toGraphicsObject()))
      found.push_back(container);
  }
  return found;
}

QGraphicsWidget *QNPagingView::pageAtIndex(int index) const {
  for (PageContainerView *container : containers()) {
    if (container->index() == index)
      return container->view();
  }
  return nullptr;
}

// Recycling runs first so the reuse queue is filled before setUpPage asks the data source, which
// may dequeue those views. previous and next are held in range, so at the first or last page they
// equal the current page and setUpPage skips them as already present.
void QNPagingView::tilePages() {
  recyclePages();
  const int previous = std::max(m_currentPage - 1, 0);
  const int next = std::min(m_currentPage + 1, std::max(m_pageCount - 1, 0));
  setUpPage(m_currentPage);
  setUpPage(next);
  setUpPage(previous);
}

// Keeps the current page and its two neighbours: moving to page 4 keeps indexes 3, 4 and 5 and
// drops page 2.
void QNPagingView::recyclePages() {
  const int previous = m_currentPage - 1;
  const int next = m_currentPage + 1;
  for (PageContainerView *container : containers()) {
    const int index = container->index();
    if (index == m_currentPage || index == previous || index == next)
      continue;
    container->setIndex(-1);
    // A view with no identifier is not queued for reuse.
    if (!container->identifier().isEmpty()) {
      if (QGraphicsWidget *view = container->takeView())
        m_recycledObjects[container->identifier()].push_back(view);
    }
    delete container;
  }
}

void QNPagingView::setUpPage(int index) {
  // Out-of-range indexes and pages already in the strip are skipped, so tilePages may pass
  // duplicates or edge values.
  if (index < 0 || index >= m_pageCount || pageAtIndex(index))
    return;
  QString identifier;
  // The data source may hand back a view dequeued from this pager; the identifier it writes is
  // kept on the container for recycling later.
  QGraphicsWidget *view = m_dataSource->PagingViewViewAtIndex(this, index, &identifier);
  auto *container = new PageContainerView(m_strip);
  // Each index sits one page width further right: with 320-point pages, index 2 spans x 640 to
  // 960.
  container->setGeometry(scrollBounds().translated(scrollBounds().width() * index, 0));
  container->setIndex(index);
  container->setIdentifier(identifier);
  container->setView(view);
}

// The most recently queued view is handed out first, and an emptied queue is removed, so a later
// find fails instead of reading back() of an empty vector.
QGraphicsWidget *QNPagingView::dequeueReusablePageWithIdentifier(const QString &identifier) {
  auto it = m_recycledObjects.find(identifier);
  if (it == m_recycledObjects.end())
    return nullptr;
  QGraphicsWidget *view = it->back();
  it->pop_back();
  if (it->empty())
    m_recycledObjects.erase(it);
  return view;
}

void QNPagingView::setContentOffset(qreal x) {
  // The largest offset puts the last page in view: 4 pages of 320 points give 960, and with no
  // pages it is held at 0.
  const qreal widest = std::max(0.0, scrollBounds().width() * (m_pageCount - 1));
  m_offset = std::clamp(x, 0.0, widest);
  // The strip moves left by the offset, so the page the offset has reached shows at x 0.
  m_strip->setPos(-m_offset, 0);
  scrollViewDidScroll();
}

void QNPagingView::scrollViewDidScroll() {
  const qreal width = scrollBounds().width();
  if (width <= 0 || m_pageCount == 0)
    return;
  // The page is the one whose left edge the offset has reached; the small epsilon lets an offset
  // of 639.9999999 with 320-point pages floor to page 2 instead of 1.
  const int page = std::clamp(int(std::floor(m_offset / width + 1e-6)), 0, m_pageCount - 1);
  // Only a change of page re-tiles, so moves within one page do no further work.
  if (page == m_currentPage)
    return;
  m_currentPage = page;
  tilePages();
  update();
}

void QNPagingView::scrollToPage(int page, bool animated) {
  if (m_pageCount == 0)
    return;
  page = std::clamp(page, 0, m_pageCount - 1);
  const qreal target = page * scrollBounds().width();
  if (m_animation)
    m_animation->stop();
  // Without animation the offset jumps at once; otherwise the animation feeds each value from the
  // current offset to the target into setContentOffset over 300 ms.
  if (!animated) {
    setContentOffset(target);
    return;
  }
  m_animation = animateValue(
      this, m_offset, target, 300, [this](qreal x) { setContentOffset(x); }, {},
      QEasingCurve::OutCubic);
}

// Without a quick flick the nearest page wins: offset 500 with 320-point pages is 1.56, which
// rounds to page 2. velocity is the last sideways delta in points; a leftward flick (negative)
// rounds up, so offset 350 goes to page 2, and a rightward one rounds down to page 1.
void QNPagingView::snap(qreal velocity) {
  const qreal width = scrollBounds().width();
  int page = int(std::lround(m_offset / width));
  // A quick sideways flick turns the page even when it went less than half way.
  if (std::abs(velocity) > 4)
    page = int(velocity < 0 ? std::ceil(m_offset / width) : std::floor(m_offset / width));
  scrollToPage(page);
}

void QNPagingView::resizeEvent(QGraphicsSceneResizeEvent *event) {
  QGraphicsWidget::resizeEvent(event);
  // A new size changes every page frame and the strip width, so the pages are rebuilt from the
  // data source, starting again at page 0.
  reloadPages();
}

QRectF QNPagingView::dotRect(int page) const {
  // total is the width of the row of dots: 3 pages give 3 × 8 + 2 × 8 = 40 points, centred by
  // left, while y centres the dots in the band below the pages.
  const qreal total = m_pageCount * kDotSize + std::max(0, m_pageCount - 1) * (kDotGap - kDotSize);
  const qreal left = (size().width() - total) / 2;
  const qreal y = size().height() - kDotsHeight / 2 - kDotSize / 2;
  return QRectF(left + page * kDotGap, y, kDotSize, kDotSize);
}

void QNPagingView::setDotPictures(const QPixmap &normal, const QPixmap &current) {
  m_dotPicture = normal;
  m_currentDotPicture = current;
  update();
}

void QNPagingView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  if (m_pageCount < 1)
    return;
  // The pictures are used only when both are set; otherwise the plain dots are drawn.
  if (!m_dotPicture.isNull() && !m_currentDotPicture.isNull()) {
    for (int page = 0; page < m_pageCount; ++page) {
      const QPixmap &picture = page == m_currentPage ? m_currentDotPicture : m_dotPicture;
      // Each picture keeps its own size, centred on its dot's slot, so it can be larger than the
      // dot.
      QRectF spot(QPointF(), picture.deviceIndependentSize());
      spot.moveCenter(dotRect(page).center());
      painter->drawPixmap(spot, picture, QRectF(picture.rect()));
    }
    return;
  }
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  for (int page = 0; page < m_pageCount; ++page) {
    // Pages other than the current one get the same brown at low alpha.
    painter->setBrush(page == m_currentPage ? QColor(70, 52, 40) : QColor(70, 52, 40, 70));
    painter->drawEllipse(dotRect(page));
  }
}

// Swipes: from the pager itself, or taken over from a page's controls.

bool QNPagingView::sceneEventFilter(QGraphicsItem *, QEvent *event) {
  // Every kind of scene event passes here: only the mouse cases may cast.
  const auto scenePos = [event] {
    return static_cast<QGraphicsSceneMouseEvent *>(event)->scenePos();
  };
  switch (event->type()) {
  // A press on a child only records where it began, and the child still receives it.
  case QEvent::GraphicsSceneMousePress:
    m_pressPos = scenePos();
    m_swiping = false;
    return false;
  case QEvent::GraphicsSceneMouseMove: {
    const QPointF moved = scenePos() - m_pressPos;
    // The move becomes a swipe once it is past the slack and more than twice as wide as it is
    // tall: 12 across and 5 down qualifies, while 12 across and 7 down does not.
    if (!m_swiping && std::abs(moved.x()) > kSwipeSlack &&
        std::abs(moved.x()) > 2 * std::abs(moved.y())) {
      m_swiping = true;
      if (m_animation)
        m_animation->stop();
      // The grab sends the rest of the drag to this pager's own handlers, and returning true keeps
      // this move from the child.
      grabMouse();
      return true;
    }
    // Once a swipe has begun, later moves are kept from the child as well.
    return m_swiping;
  }
  default:
    return false;
  }
}

void QNPagingView::mousePressEvent(QGraphicsSceneMouseEvent *event) {
  m_pressPos = event->scenePos();
  m_swiping = false;
  m_lastDelta = 0;
  // Accepting the press is what makes the move and release events come to this item.
  event->accept();
}

void QNPagingView::mouseMoveEvent(QGraphicsSceneMouseEvent *event) {
  const QPointF moved = event->scenePos() - m_pressPos;
  // Within the slack the page stays where it is.
  if (!m_swiping && std::abs(moved.x()) <= kSwipeSlack)
    return;
  m_swiping = true;
  // The pager follows the finger by the change since the last event, and that delta is kept as the
  // speed that snap reads.
  m_lastDelta = event->scenePos().x() - event->lastScenePos().x();
  setContentOffset(m_offset - m_lastDelta);
}

void QNPagingView::mouseReleaseEvent(QGraphicsSceneMouseEvent *event) {
  if (m_swiping) {
    m_swiping = false;
    ungrabMouse();
    snap(m_lastDelta);
    return;
  }
  // A tap on the dots' band moves one page towards the tapped side.
  if (event->pos().y() >= size().height() - kDotsHeight)
    changePage(event->pos().x() < size().width() / 2 ? m_currentPage - 1 : m_currentPage + 1);
}
