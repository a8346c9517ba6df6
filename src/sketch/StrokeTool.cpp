/*
 * Shared touch tracking for the stroke tools. beginTracking claims the first touch and asks the
 * delegate for a sketch view, and trackedTouch then picks that touch out of each later batch.
 * shiftPoints keeps the last three sample points for smoothing, and finishGroupedStroke commits
 * the temporary pieces as one group. Tracking ends when stopTracking, cancel or deactivate resets
 * the touch id.
 */
#include "StrokeTool.h"

#include "DrawPathGroup.h"
#include "NoteBookToolDelegate.h"
#include "SketchView.h"
#include "StrokeGeometry.h"

StrokeTool::StrokeTool(const QColor &color, float lineWidth)
    : m_lineWidth(lineWidth), m_currentColor(color) {}

void StrokeTool::deactivate() {
  m_trackingTouch.reset();
  // Forgetting the view makes the next beginTracking ask the delegate again, so the tool never
  // keeps a view from an earlier activation.
  m_sketchView.clear();
}

void StrokeTool::cancel() {
  // The view may have been deleted already (the QPointer is then null); the temporary pieces drawn
  // so far are dropped.
  if (m_sketchView)
    m_sketchView->clearTemps();
  m_trackingTouch.reset();
}

const ToolTouch *StrokeTool::trackedTouch(const QList<ToolTouch> &touches) const {
  // A view deleted mid-stroke also stops matching, so later samples are ignored until a new touch
  // begins.
  if (!m_trackingTouch || !m_sketchView)
    return nullptr;
  for (const ToolTouch &touch : touches)
    if (touch.touchId == *m_trackingTouch)
      return &touch;
  return nullptr;
}

const ToolTouch *StrokeTool::beginTracking(const QList<ToolTouch> &touches) {
  // While one touch is tracked, any new touch is refused, so only one stroke runs at a time.
  if (m_trackingTouch || touches.isEmpty() || !toolDelegate())
    return nullptr;
  m_sketchView = qobject_cast<SketchView *>(toolDelegate()->viewForEdit(this));
  if (!m_sketchView)
    return nullptr;
  const ToolTouch &touch = touches.first();
  m_trackingTouch = touch.touchId;
  // All three points start at the touch, so the first smoothing segment begins exactly at it.
  m_prePreviousPoint = m_previousPoint = m_currentPoint = touch.position;
  // Resets the tablet factor so the last stroke's pressure does not carry over.
  m_widthFactor = 1;
  return &touch;
}

void StrokeTool::shiftPoints(const QPointF &previous, const QPointF &current) {
  m_prePreviousPoint = m_previousPoint;
  m_previousPoint = previous;
  m_currentPoint = current;
}

void StrokeTool::finishGroupedStroke(const ToolTouch &touch, bool rubber) {
  const QPainterPath closing =
      StrokeGeometry::closingSegment(m_previousPoint, m_currentPoint, touch.position);
  m_currentPoint = touch.position;
  m_sketchView->appendTemp(DrawPath::pathWithPath(closing, m_currentColor, drawnWidth(), rubber));
  // takeTemps gathers every piece drawn during the stroke, including the closing one just
  // appended, into one drawable.
  auto group = std::make_shared<const DrawPathGroup>(m_sketchView->takeTemps());
  m_sketchView->addDrawable(group);
  stopTracking();
}

void StrokeTool::stopTracking() {
  m_trackingTouch.reset();
}
