#pragma once

#include "StrokeTool.h"

// The highlighter: translucent ink of constant width. Each sample adds one
// smoothed piece in the ink made opaque; the layer shows the pieces as one
// coat at the ink's alpha, so the stroke never darkens where it crosses
// itself and a sample costs the same however long the stroke. When the finger
// lifts the pieces enter the history as one DrawMarkStroke. A tablet pen
// pressing harder deepens the coat (StrokeGeometry::stylusOpacityFactor). One
// shared instance.
class MarkPenTool : public StrokeTool {
public:
  static MarkPenTool *sharedMarkPenTool();

  void touchesBegan(const QList<ToolTouch> &touches) override;
  void touchesMoved(const QList<ToolTouch> &touches) override;
  void touchesEnded(const QList<ToolTouch> &touches) override;
  void touchesCancelled(const QList<ToolTouch> &touches) override;

  MarkPenTool(const MarkPenTool &) = delete;
  MarkPenTool &operator=(const MarkPenTool &) = delete;

private:
  MarkPenTool();
  // The ink without its alpha, as the coat's pieces carry it.
  QColor coatColor() const;
  void followStylus(const ToolTouch &touch);

  qreal m_firmestPressure = 0;
};
