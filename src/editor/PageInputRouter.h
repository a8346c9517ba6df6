#pragma once

#include "sketch/ToolTouchAdapter.h"

#include <QPointer>

class NoteBookWidget;
class NotePageView;
class QEvent;
class QGraphicsItem;
class QGraphicsObject;
class QTabletEvent;

// Carries the mouse, touch and tablet pen input of a page to what it belongs to. At each
// press it asks hitTest, and for the rest of that touch the samples go to the
// page (the rewind gesture, then the active tool unless the page rewinds), to
// a widget as ToolTouch samples, or, for an item that takes Qt input itself
// (an edited text), to that item as the Qt events. The page is not owned.
// Main thread.
class PageInputRouter {
public:
  explicit PageInputRouter(NotePageView *page);

  // Mouse and touch events, the ones routed here.
  static bool isInput(const QEvent *event);

  // The item that takes a touch at point (the page's coordinates): the page,
  // a widget, an item inside a widget that takes Qt input itself, or null.
  QGraphicsItem *hitTest(const QPointF &point);
  // An input event that reached the page itself; true when it was handled.
  bool pageEvent(QEvent *event);
  // An input event on its way to an item inside the page; true when it was taken from it.
  bool childEvent(QGraphicsItem *watched, QEvent *event);
  // A tablet pen's event at point (the page's coordinates), as PageTabletRelay
  // hands it over; true when the page took it. A pen touching down on an item
  // that takes Qt input itself is not taken: Qt's mouse events made of it go there.
  bool tabletEvent(const QTabletEvent *event, const QPointF &point);
  // Ends the touch under way (the page is emptied, or its widget leaves the page).
  void reset() { m_route = Route::None; }
  void forget(const NoteBookWidget *widget);

private:
  enum class Route { None, Page, Widget, Native };

  bool routePointer(QGraphicsItem *receiver, QEvent *event);
  void beginRoute(const QPointF &point);
  void deliver(const QList<ToolTouch> &samples);
  void passToTool(const QList<ToolTouch> &samples);

  NotePageView *m_page;
  ToolTouchAdapter m_adapter;
  Route m_route = Route::None;
  QPointer<NoteBookWidget> m_routeWidget;
  QPointer<QGraphicsObject> m_routeNative;
  bool m_forwarding = false;
};
