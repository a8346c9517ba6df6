#include "DrawMarkStroke.h"

#include <QImage>
#include <QPainter>

DrawMarkStroke::DrawMarkStroke(std::vector<DrawPathPtr> pieces, qreal opacity)
    : DrawPathGroup(std::move(pieces)), m_opacity(opacity) {}

void DrawMarkStroke::draw(QPainter &painter) const {
  // The mask covers the stroke within the clip, in device pixels, so that it
  // rasterises exactly as the layer's full-size coat does.
  const QTransform toDevice = painter.deviceTransform();
  QRect area = toDevice.mapRect(frame()).toAlignedRect();
  if (painter.hasClipping())
    area &= toDevice.mapRect(painter.clipBoundingRect()).toAlignedRect();
  if (area.isEmpty())
    return;
  QImage mask(area.size(), QImage::Format_ARGB32_Premultiplied);
  mask.fill(Qt::transparent);
  QPainter coat(&mask);
  coat.setRenderHints(painter.renderHints());
  coat.setTransform(toDevice * QTransform::fromTranslate(-area.x(), -area.y()));
  DrawPathGroup::draw(coat);
  coat.end();
  painter.save();
  // A world transform that makes the device transform the identity: the mask
  // lands pixel for pixel.
  painter.setWorldTransform(toDevice.inverted() * painter.worldTransform());
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setOpacity(painter.opacity() * m_opacity);
  painter.drawImage(area.topLeft(), mask);
  painter.restore();
}

void DrawMarkStroke::drawRect(QPainter &painter, const QRectF &dirty) const {
  if (dirty.intersects(frame()))
    draw(painter);
}
