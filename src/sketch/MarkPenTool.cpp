/*
 * Drives a highlighter stroke through the sketch view. Each moved sample appends an opaque
 * smoothed piece as a temp, and the view shows all temps at one shared opacity. On lift the temps
 * are taken out and committed as one DrawMarkStroke at that opacity; a cancel drops them.
 */
#include "MarkPenTool.h"

#include "DrawMarkStroke.h"
#include "SketchHistory.h"
#include "SketchView.h"
#include "StrokeGeometry.h"

MarkPenTool::MarkPenTool() : StrokeTool(QColor::fromRgbF(0.4f, 0.5f, 0.6f, 0.5f), 12) {}

MarkPenTool *MarkPenTool::sharedMarkPenTool() {
  static MarkPenTool tool;
  return &tool;
}

QColor MarkPenTool::coatColor() const {
  QColor opaque = m_currentColor;
  opaque.setAlpha(255);
  return opaque;
}

void MarkPenTool::touchesBegan(const QList<ToolTouch> &touches) {
  if (const ToolTouch *touch = beginTracking(touches)) {
    m_firmestPressure = 0;
    // Each stroke's coat starts at the ink's alpha, and the pressure reset lets any stylus press
    // raise it.
    m_sketchView->setTempsOpacity(m_currentColor.alphaF());
    followStylus(*touch);
  }
}

// The coat is one opacity for the whole stroke: that of the firmest press so far.
void MarkPenTool::followStylus(const ToolTouch &touch) {
  // Only a firmer stylus press changes the coat, so easing off never fades what is drawn:
  // pressures 0.3, 0.6, 0.4 leave the factor for 0.6.
  if (!touch.stylus || touch.pressure <= m_firmestPressure)
    return;
  m_firmestPressure = touch.pressure;
  m_sketchView->setTempsOpacity(m_currentColor.alphaF() *
                                StrokeGeometry::stylusOpacityFactor(touch.pressure));
}

void MarkPenTool::touchesMoved(const QList<ToolTouch> &touches) {
  const ToolTouch *touch = trackedTouch(touches);
  if (!touch)
    return;
  shiftPoints(m_currentPoint, touch->position);
  followStylus(*touch);
  const QPainterPath segment =
      StrokeGeometry::smoothingSegment(m_prePreviousPoint, m_previousPoint, m_currentPoint);
  m_sketchView->appendTemp(DrawPath::pathWithPath(segment, coatColor(), m_lineWidth, false));
}

void MarkPenTool::touchesEnded(const QList<ToolTouch> &touches) {
  if (!trackedTouch(touches))
    return;
  // The committed stroke keeps the opacity the view was showing, so it paints as the finger left
  // it.
  const qreal opacity = m_sketchView->history().tempsOpacity();
  std::vector<DrawPathPtr> pieces = m_sketchView->takeTemps();
  if (pieces.empty()) // a tap: the dot where the finger went down
    pieces.push_back(
        DrawPath::pathWithPath(QPainterPath(m_currentPoint), coatColor(), m_lineWidth, false));
  m_sketchView->addDrawable(std::make_shared<const DrawMarkStroke>(std::move(pieces), opacity));
  stopTracking();
}

void MarkPenTool::touchesCancelled(const QList<ToolTouch> &touches) {
  if (!trackedTouch(touches))
    return;
  stopTracking();
  m_sketchView->clearTemps();
}
