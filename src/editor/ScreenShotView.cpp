/*
 * Draws the selection and keeps its frame as the item's position plus a stored size.
 */
#include "ScreenShotView.h"

#include "common/ImageHelpers.h"

#include <QPainter>

namespace {
const QColor kVeil = QColor::fromRgbF(0.4f, 0.4f, 0.4f, 0.3f);
// A pale salmon; the red component saturates.
const QColor kBorder = QColor::fromRgbF(1.0f, 0.813f, 0.742f);
} // namespace

ScreenShotView::ScreenShotView(const QRectF &frame, QGraphicsItem *parent)
    : QGraphicsObject(parent) {
  setAcceptedMouseButtons(Qt::NoButton);
  setAcceptTouchEvents(false);
  setFrame(frame);
}

void ScreenShotView::setFrame(const QRectF &frame) {
  // Normalizing turns a frame dragged up or left into the same rectangle with a positive size.
  const QRectF normal = frame.normalized();
  if (normal.size() != m_size) {
    // Called only when the size, and so the bounding rect, changes; a plain move needs only
    // setPos.
    prepareGeometryChange();
    m_size = normal.size();
  }
  setPos(normal.topLeft());
  update();
}

QRectF ScreenShotView::boundingRect() const {
  return QRectF(QPointF(), m_size);
}

void ScreenShotView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  const QRectF all = boundingRect();
  painter->fillRect(all, kVeil);
  painter->setPen(QPen(kBorder, 1));
  painter->drawRect(all.adjusted(0.5, 0.5, -0.5, -0.5));
  const QImage arrow = artworkImage(QStringLiteral("scaling_right_arrow"));
  const QSizeF size = arrow.deviceIndependentSize();
  // The arrow is drawn at its size in points, flush with the bottom-right corner.
  painter->drawImage(QRectF(all.bottomRight() - QPointF(size.width(), size.height()), size), arrow);
}
