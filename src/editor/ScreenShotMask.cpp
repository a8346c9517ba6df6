/*
 * Turns every mouse and touch event that reaches the layer into ToolTouch samples through its
 * adapter and hands them to the tool's handleTouches. It accepts each one, so nothing beneath the
 * layer sees it, and passes other events to the default handling.
 */
#include "ScreenShotMask.h"

#include "sketch/NoteBookTool.h"

#include <QGraphicsSceneMouseEvent>

ScreenShotMask::ScreenShotMask(NoteBookTool *tool, const QRectF &bounds, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_tool(tool), m_bounds(bounds) {
  setAcceptTouchEvents(true);
  setAcceptedMouseButtons(Qt::LeftButton);
}

bool ScreenShotMask::sceneEvent(QEvent *event) {
  switch (event->type()) {
  case QEvent::GraphicsSceneMousePress:
  case QEvent::GraphicsSceneMouseDoubleClick:
  case QEvent::GraphicsSceneMouseMove:
  case QEvent::GraphicsSceneMouseRelease: {
    // The scene position: the event's own one is relative to where this layer was at the press.
    const QPointF position =
        mapFromScene(static_cast<QGraphicsSceneMouseEvent *>(event)->scenePos());
    // Every mouse sample gets this one mapped position, whatever point the adapter passes to the
    // lambda.
    m_tool->handleTouches(m_adapter.translate(event, [&](const QPointF &) { return position; }));
    event->accept();
    return true;
  }
  case QEvent::TouchBegin:
  case QEvent::TouchUpdate:
  case QEvent::TouchEnd:
  case QEvent::TouchCancel:
    m_tool->handleTouches(m_adapter.translate(event));
    event->accept();
    return true;
  default:
    return QGraphicsObject::sceneEvent(event);
  }
}
