#pragma once

#include "DrawPathGroup.h"

// One marker stroke: its pieces carry the ink opaque and are painted into a
// coverage mask of their own, which is laid over the layer at the ink's
// opacity, so the stroke never darkens where it crosses itself. The layer
// shows the stroke in progress the same way (SketchHistory's coat), so the
// committed stroke paints the pixels the finger left.
class DrawMarkStroke : public DrawPathGroup {
public:
  DrawMarkStroke(std::vector<DrawPathPtr> pieces, qreal opacity);

  void draw(QPainter &painter) const override;
  void drawRect(QPainter &painter, const QRectF &dirty) const override;

  qreal opacity() const { return m_opacity; }

private:
  qreal m_opacity;
};
