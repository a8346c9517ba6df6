/*
 * Draws one thumbnail stretched across the item's full width, inset 5 points from the top and
 * bottom.
 */
#include "BackgroundPreviewCell.h"

#include <QPainter>

namespace {
constexpr qreal kInset = 5;
}

BackgroundPreviewCell::BackgroundPreviewCell(const QSizeF &size, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_size(size) {}

void BackgroundPreviewCell::setThumb(const QImage &thumb) {
  m_thumb = thumb;
  update();
}

void BackgroundPreviewCell::setSize(const QSizeF &size) {
  prepareGeometryChange();
  m_size = size;
}

QRectF BackgroundPreviewCell::thumbRect() const {
  // The height never goes below zero: a row 8 tall gives a rectangle 0 tall at y 5.
  return QRectF(0, kInset, m_size.width(), std::max(0.0, m_size.height() - 2 * kInset));
}

QRectF BackgroundPreviewCell::boundingRect() const {
  return QRectF(QPointF(), m_size);
}

void BackgroundPreviewCell::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  if (m_thumb.isNull())
    return;
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->drawImage(thumbRect(), m_thumb);
}
