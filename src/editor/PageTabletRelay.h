#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class NotePageView;
class PageInputRouter;
class QGraphicsScene;
class QGraphicsView;
class QWidget;

// Brings a tablet pen to a page. Qt delivers QTabletEvent only to a view's
// viewport, never to the items of its scene, so the relay filters the
// viewports of the views showing the page's scene: a pen that touches down
// where the page is the topmost item taking input goes, until it lifts, to
// the page's router in the page's coordinates, pressure and tilt included.
// A pen anywhere else, or one the router leaves (an item that takes Qt input
// itself), is left to Qt, which then makes mouse events of it. The page and
// its router are not owned and outlive the relay. Main thread.
class PageTabletRelay : public QObject {
  Q_OBJECT
public:
  PageTabletRelay(NotePageView *page, PageInputRouter &router);

  // The page joined scene (null: it left its scene); the views shown then are watched.
  void watch(QGraphicsScene *scene);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  bool penOnPage(const QGraphicsView *view, const QPoint &position) const;

  NotePageView *m_page;
  PageInputRouter &m_router;
  QList<QPointer<QWidget>> m_viewports;
  QPointer<QWidget> m_penViewport; // where the pen that is down on the page came from
};
