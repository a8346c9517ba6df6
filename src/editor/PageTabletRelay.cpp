/*
 * Lets a tablet pen draw on a page. watch installs this object as an event filter on the viewports
 * of every view of the page's scene and removes it from the viewports watched before. A press is
 * taken only when penOnPage finds the page first under the pen and the router accepts it.
 * m_penViewport then makes moves and the release from that viewport go to the router until the pen
 * lifts or the router refuses an event.
 */
#include "PageTabletRelay.h"

#include "NotePageView.h"
#include "PageInputRouter.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTabletEvent>

PageTabletRelay::PageTabletRelay(NotePageView *page, PageInputRouter &router)
    : m_page(page), m_router(router) {}

void PageTabletRelay::watch(QGraphicsScene *scene) {
  // Removing the filter from earlier viewports first keeps a page that changes scene from being
  // filtered twice.
  for (const QPointer<QWidget> &viewport : std::as_const(m_viewports)) {
    if (viewport)
      viewport->removeEventFilter(this);
  }
  m_viewports.clear();
  m_penViewport = nullptr;
  if (!scene)
    return;
  for (QGraphicsView *view : scene->views()) {
    view->viewport()->installEventFilter(this);
    m_viewports.append(view->viewport());
  }
}

// Whether the first item at the position that could take the pen belongs to
// the page; items that take no mouse button and no touch let it through.
bool PageTabletRelay::penOnPage(const QGraphicsView *view, const QPoint &position) const {
  if (!m_page->isVisible() || !m_page->isEnabled())
    return false;
  // items() lists items at the viewport position topmost first. Items that accept no buttons and
  // no touches are passed over.
  for (const QGraphicsItem *item : view->items(position)) {
    if (item == m_page || m_page->isAncestorOf(item))
      return true;
    if (item->acceptedMouseButtons() != Qt::NoButton || item->acceptTouchEvents())
      return false;
  }
  return false;
}

bool PageTabletRelay::eventFilter(QObject *watched, QEvent *event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::TabletPress && type != QEvent::TabletMove && type != QEvent::TabletRelease)
    return false;
  // The cast relies on watch installing this filter only on viewports.
  auto *viewport = static_cast<QWidget *>(watched);
  auto *view = qobject_cast<QGraphicsView *>(viewport->parentWidget());
  auto *tablet = static_cast<QTabletEvent *>(event);
  if (!view || view->scene() != m_page->scene())
    return false;
  if (type == QEvent::TabletPress) {
    // Every press clears the pen's viewport first, so after a refused press the moves that follow
    // are ignored.
    m_penViewport = nullptr;
    if (!penOnPage(view, tablet->position().toPoint()))
      return false;
  } else if (m_penViewport != viewport) {
    return false; // a hovering pen, or one that touched down elsewhere
  }
  // The viewport position is mapped into the scene and then into the page's coordinates.
  const QPointF scenePoint = view->viewportTransform().inverted().map(tablet->position());
  const bool taken = m_router.tabletEvent(tablet, m_page->mapFromScene(scenePoint));
  // A release or a refused event ends the capture, and an accepted press or move keeps it.
  m_penViewport = taken && type != QEvent::TabletRelease ? viewport : nullptr;
  // The event's accepted flag matches the result, so Qt makes mouse events only from the events
  // the page refused.
  tablet->setAccepted(taken);
  return taken;
}
