/*
 * Decides who takes each mouse, touch or tablet sequence on a note page and delivers it there. On
 * a press, TouchBegin or TabletPress, beginRoute asks hitTest for a target and stores one of four
 * routes: none, the page, a NoteBookWidget, or another graphics object. Later events of the
 * sequence follow the stored route until release, end or cancel resets it. Page routes feed the
 * rewind recognizer and the active tool, widget routes feed the widget's touch methods, and native
 * routes are forwarded to that item or left to Qt. m_adapter turns events into ToolTouch samples.
 */
#include "PageInputRouter.h"

#include "EditMenu.h"
#include "NoteBookWidget.h"
#include "NotePageView.h"
#include "sketch/NoteBookTool.h"
#include "sketch/QNRewindGestureRecognizer.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QInputMethod>
#include <QTabletEvent>
#include <QTouchEvent>

namespace {
bool isPointerEvent(const QEvent *event) {
  switch (event->type()) {
  case QEvent::GraphicsSceneMousePress:
  case QEvent::GraphicsSceneMouseDoubleClick:
  case QEvent::GraphicsSceneMouseMove:
  case QEvent::GraphicsSceneMouseRelease:
    return true;
  default:
    return false;
  }
}

// Whether the scene point lies on Qt's on-screen input panel (a desktop's
// real keyboard is never on the page).
bool onKeyboard(const QGraphicsScene *scene, const QPointF &scenePoint) {
  const QInputMethod *input = QGuiApplication::inputMethod();
  if (!scene || !input->isVisible() || scene->views().isEmpty())
    return false;
  const QGraphicsView *view = scene->views().first();
  // The point goes from scene to view to window coordinates to be compared with the panel's
  // rectangle; only the scene's first view is used.
  const QPoint inWindow = view->viewport()->mapTo(view->window(), view->mapFromScene(scenePoint));
  return input->keyboardRectangle().contains(inWindow);
}
} // namespace

PageInputRouter::PageInputRouter(NotePageView *page) : m_page(page) {}

bool PageInputRouter::isInput(const QEvent *event) {
  switch (event->type()) {
  case QEvent::TouchBegin:
  case QEvent::TouchUpdate:
  case QEvent::TouchEnd:
  case QEvent::TouchCancel:
    return true;
  default:
    return isPointerEvent(event);
  }
}

void PageInputRouter::forget(const NoteBookWidget *widget) {
  // Only a route held by this widget is dropped.
  if (m_routeWidget == widget)
    m_route = Route::None;
}

QGraphicsItem *PageInputRouter::hitTest(const QPointF &point) {
  NotePageView *page = m_page;
  // Outside the page, over the edit menu or over the on-screen keyboard, nobody takes the touch.
  if (!page->boundingRect().contains(point))
    return nullptr;
  const QPointF scenePoint = page->mapToScene(point);
  if (EditMenu::isVisible() && EditMenu::frame().contains(scenePoint))
    return nullptr;
  if (onKeyboard(page->scene(), scenePoint))
    return nullptr;
  // Walks from the back of the list, since the last widget is drawn on top; bringWidgetToFront
  // keeps list order and z in step.
  auto topmostAt = [&]() -> NoteBookWidget * {
    const QList<NoteBookWidget *> &widgets = page->widgets();
    for (auto it = widgets.crbegin(); it != widgets.crend(); ++it) {
      if ((*it)->containsPoint(point, page))
        return *it;
    }
    return nullptr;
  };
  // Read-only: the widget under the point answers without being activated.
  if (page->isReadOnly()) {
    NoteBookWidget *widget = topmostAt();
    return widget ? widget->hitTest(widget->mapFromItem(page, point)) : nullptr;
  }
  // Widgets take touches only when no screenshot is running and the tool draws no ink; otherwise
  // the page, and so the tool, takes them.
  if (!page->isScreenShoting() && !page->isSketching()) {
    // With the sticker tool, a sticker under the point takes the touch and an empty spot goes to
    // the page. Any other widget falls through to the usual handling below.
    if (page->isEmoji()) {
      NoteBookWidget *widget = topmostAt();
      if (widget && widget->isSticker())
        return widget;
      if (!widget) {
        page->setActiveWidget(nullptr);
        return page;
      }
    }
    NoteBookWidget *active = page->activeWidget();
    // The active widget wins even when another widget lies above it at that point.
    if (active && active->containsPoint(point, page))
      return active->hitTest(active->mapFromItem(page, point));
    if (NoteBookWidget *widget = topmostAt()) {
      page->setActiveWidget(widget);
      // Activating may remove the widget, so the active widget is read back.
      active = page->activeWidget();
      return active ? active->hitTest(active->mapFromItem(page, point)) : nullptr;
    }
  }
  page->setActiveWidget(nullptr);
  return page;
}

void PageInputRouter::beginRoute(const QPointF &point) {
  QGraphicsItem *target = hitTest(point);
  m_routeWidget = nullptr;
  m_routeNative = nullptr;
  if (!target) {
    m_route = Route::None;
  } else if (target == m_page) {
    m_route = Route::Page;
  } else if (auto *widget = qobject_cast<NoteBookWidget *>(target->toGraphicsObject())) {
    m_route = Route::Widget;
    m_routeWidget = widget;
  } else {
    // A plain QGraphicsItem with no object cannot be kept, so its touch goes nowhere.
    m_route = target->toGraphicsObject() ? Route::Native : Route::None;
    m_routeNative = target->toGraphicsObject();
  }
}

void PageInputRouter::passToTool(const QList<ToolTouch> &samples) {
  NoteBookTool *tool = m_page->activeTool();
  // Nothing reaches the tool while rewinding, without a tool, or with no samples.
  if (!tool || m_page->isRewinding() || samples.isEmpty())
    return;
  tool->handleTouches(samples);
  const ToolTouch::Phase phase = samples.last().phase;
  // The page counts as sketched once an ink stroke lifts or is cancelled.
  if ((phase == ToolTouch::Up || phase == ToolTouch::Cancel) && m_page->isSketching())
    m_page->setSketched(true);
}

void PageInputRouter::deliver(const QList<ToolTouch> &samples) {
  if (m_route == Route::Page) {
    m_page->rewindGestureRecognizer()->handleTouches(samples);
    passToTool(samples);
  } else if (m_route == Route::Widget && m_routeWidget) {
    // Samples are grouped by phase and handed over in the order down, move, up, cancel.
    // m_routeWidget is checked again before each call.
    QList<ToolTouch> byPhase[4];
    for (const ToolTouch &sample : samples)
      byPhase[sample.phase].append(sample);
    if (!byPhase[ToolTouch::Down].isEmpty())
      m_routeWidget->touchesBegan(byPhase[ToolTouch::Down]);
    if (m_routeWidget && !byPhase[ToolTouch::Move].isEmpty())
      m_routeWidget->touchesMoved(byPhase[ToolTouch::Move]);
    if (m_routeWidget && !byPhase[ToolTouch::Up].isEmpty())
      m_routeWidget->touchesEnded(byPhase[ToolTouch::Up]);
    if (m_routeWidget && !byPhase[ToolTouch::Cancel].isEmpty())
      m_routeWidget->touchesCancelled(byPhase[ToolTouch::Cancel]);
  }
}

bool PageInputRouter::routePointer(QGraphicsItem *receiver, QEvent *event) {
  auto *mouse = static_cast<QGraphicsSceneMouseEvent *>(event);
  const bool down = event->type() == QEvent::GraphicsSceneMousePress ||
                    event->type() == QEvent::GraphicsSceneMouseDoubleClick;
  // A press or double-click starts a new route.
  if (down)
    beginRoute(m_page->mapFromScene(mouse->scenePos()));
  if (m_route == Route::Native && m_routeNative) {
    // Qt already chose that item, so the filter lets the event through.
    if (receiver == m_routeNative.data())
      return false;
    // The touch belongs to an item that Qt did not pick: hand it over.
    m_forwarding = true;
    mouse->setPos(m_routeNative->mapFromScene(mouse->scenePos()));
    m_page->scene()->sendEvent(m_routeNative, mouse);
    m_forwarding = false;
    mouse->accept();
    return true;
  }
  // The event's own position is relative to its receiver as it was placed when
  // the press began; the scene position stays right while a widget moves.
  const QPointF position = m_page->mapFromScene(mouse->scenePos());
  const QList<ToolTouch> samples =
      m_adapter.translate(event, [&](const QPointF &) { return position; });
  deliver(samples);
  // The route ends with the release.
  if (event->type() == QEvent::GraphicsSceneMouseRelease)
    m_route = Route::None;
  mouse->accept();
  return true;
}

bool PageInputRouter::childEvent(QGraphicsItem *watched, QEvent *event) {
  // Touch events on children are left to Qt here; only mouse events are routed.
  if (m_forwarding || !isPointerEvent(event))
    return false;
  return routePointer(watched, event);
}

bool PageInputRouter::pageEvent(QEvent *event) {
  if (isPointerEvent(event))
    return routePointer(m_page, event);
  auto *touch = static_cast<QTouchEvent *>(event);
  if (event->type() == QEvent::TouchBegin && !touch->points().isEmpty())
    beginRoute(touch->points().first().position());
  // The event is ignored, so Qt goes on to make mouse events from it.
  if (m_route == Route::Native) {
    // Items that edit text take the mouse events Qt makes from this touch.
    event->ignore();
    return false;
  }
  deliver(m_adapter.translate(event));
  if (event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel)
    m_route = Route::None;
  event->accept();
  return true;
}

bool PageInputRouter::tabletEvent(const QTabletEvent *event, const QPointF &point) {
  if (event->type() == QEvent::TabletPress) {
    beginRoute(point);
    // The pen only routes to the page or a widget; for anything else, false is returned and no
    // route is kept.
    if (m_route != Route::Page && m_route != Route::Widget) {
      m_route = Route::None;
      return false;
    }
  }
  deliver(m_adapter.translate(event, [&](const QPointF &) { return point; }));
  if (event->type() == QEvent::TabletRelease)
    m_route = Route::None;
  return true;
}
