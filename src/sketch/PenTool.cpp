/*
 * Drives a pen stroke: each moved sample adds one smoothed piece at drawnWidth, after stepping the
 * width by the distances between the latest three points, and a lift hands the pieces to
 * finishGroupedStroke as one group.
 */
#include "PenTool.h"

#include "SketchView.h"
#include "StrokeGeometry.h"

#include <QLineF>

PenTool::PenTool() : StrokeTool(QColor(0, 0, 0), 6) {}

PenTool *PenTool::sharedPenTool() {
  static PenTool tool;
  return &tool;
}

void PenTool::touchesBegan(const QList<ToolTouch> &touches) {
  if (const ToolTouch *touch = beginTracking(touches)) {
    // Each stroke starts at lineScale() * 10, which is strokeWidth: 6 gives 6.
    m_lineWidth = lineScale() * 10;
    followStylus(*touch);
  }
}

void PenTool::followStylus(const ToolTouch &touch) {
  // A finger's samples leave the factor as it was; only a stylus sample changes it here.
  if (touch.stylus)
    m_widthFactor = StrokeGeometry::stylusWidthFactor(touch.pressure, touch.tiltX, touch.tiltY);
}

void PenTool::touchesMoved(const QList<ToolTouch> &touches) {
  const ToolTouch *touch = trackedTouch(touches);
  if (!touch)
    return;
  shiftPoints(m_currentPoint, touch->position);
  const QPainterPath segment =
      StrokeGeometry::smoothingSegment(m_prePreviousPoint, m_previousPoint, m_currentPoint);
  const qreal d1 = QLineF(m_previousPoint, m_currentPoint).length();
  const qreal d2 = QLineF(m_previousPoint, m_prePreviousPoint).length();
  m_lineWidth = StrokeGeometry::penWidthAfterStep(m_lineWidth, lineScale(), d1, d2);
  followStylus(*touch);
  m_sketchView->appendTemp(DrawPath::pathWithPath(segment, m_currentColor, drawnWidth(), false));
}

void PenTool::touchesEnded(const QList<ToolTouch> &touches) {
  if (const ToolTouch *touch = trackedTouch(touches))
    finishGroupedStroke(*touch, false);
}
