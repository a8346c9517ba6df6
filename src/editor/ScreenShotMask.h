#pragma once

#include "sketch/ToolTouchAdapter.h"

#include <QGraphicsObject>

class NoteBookTool;

// A transparent layer over the screen that takes every touch and mouse press
// on it and hands them to its tool as ToolTouch samples in the layer's
// coordinates. The tool is not owned and outlives the layer. Main thread.
class ScreenShotMask : public QGraphicsObject {
  Q_OBJECT
public:
  ScreenShotMask(NoteBookTool *tool, const QRectF &bounds, QGraphicsItem *parent);

  QRectF boundingRect() const override { return m_bounds; }
  void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}

protected:
  bool sceneEvent(QEvent *event) override;

private:
  NoteBookTool *m_tool;
  QRectF m_bounds;
  ToolTouchAdapter m_adapter;
};
