/*
 * Reads and sets an item's frame: its bounding rectangle mapped into its parent's coordinates.
 * Position setters compute the gap between the wanted and the current edge and shift pos() by it,
 * so transforms and bounding rectangles that do not start at 0,0 are taken into account. Size
 * setters act only on QGraphicsWidgets and leave other items untouched.
 */
#include "ViewFrame.h"

#include <QGraphicsWidget>

namespace {
QRectF frameOf(const QGraphicsItem *item) {
  // A null item gives an empty rectangle, so every getter returns 0 for it.
  return item ? item->mapRectToParent(item->boundingRect()) : QRectF();
}

void moveBy(QGraphicsItem *item, qreal dx, qreal dy) {
  // A null item is ignored, so the setters do nothing for it.
  if (item)
    item->setPos(item->pos() + QPointF(dx, dy));
}

QGraphicsWidget *resizable(QGraphicsItem *item) {
  return item && item->isWidget() ? static_cast<QGraphicsWidget *>(item) : nullptr;
}
} // namespace

qreal left(const QGraphicsItem *item) {
  return frameOf(item).left();
}
qreal top(const QGraphicsItem *item) {
  return frameOf(item).top();
}
qreal right(const QGraphicsItem *item) {
  return frameOf(item).right();
}
qreal bottom(const QGraphicsItem *item) {
  return frameOf(item).bottom();
}
qreal centerX(const QGraphicsItem *item) {
  return frameOf(item).center().x();
}
qreal centerY(const QGraphicsItem *item) {
  return frameOf(item).center().y();
}
qreal width(const QGraphicsItem *item) {
  return frameOf(item).width();
}
qreal height(const QGraphicsItem *item) {
  return frameOf(item).height();
}
QPointF origin(const QGraphicsItem *item) {
  return frameOf(item).topLeft();
}
QSizeF size(const QGraphicsItem *item) {
  return frameOf(item).size();
}

void setLeft(QGraphicsItem *item, qreal value) {
  moveBy(item, value - left(item), 0);
}
void setTop(QGraphicsItem *item, qreal value) {
  moveBy(item, 0, value - top(item));
}
void setRight(QGraphicsItem *item, qreal value) {
  // For example, with a frame from x 10 to 60, setRight(100) moves the item by 40, so its left
  // edge becomes 50.
  moveBy(item, value - right(item), 0);
}
void setBottom(QGraphicsItem *item, qreal value) {
  moveBy(item, 0, value - bottom(item));
}
void setCenterX(QGraphicsItem *item, qreal value) {
  moveBy(item, value - centerX(item), 0);
}
void setCenterY(QGraphicsItem *item, qreal value) {
  moveBy(item, 0, value - centerY(item));
}
void setOrigin(QGraphicsItem *item, const QPointF &value) {
  const QPointF now = origin(item);
  moveBy(item, value.x() - now.x(), value.y() - now.y());
}
void setWidth(QGraphicsItem *item, qreal value) {
  // Only widgets can be resized; other items take their size from their own bounding rectangle and
  // are left as they are.
  if (QGraphicsWidget *widget = resizable(item))
    widget->resize(value, widget->size().height());
}
void setHeight(QGraphicsItem *item, qreal value) {
  if (QGraphicsWidget *widget = resizable(item))
    widget->resize(widget->size().width(), value);
}
void setSize(QGraphicsItem *item, const QSizeF &value) {
  if (QGraphicsWidget *widget = resizable(item))
    widget->resize(value);
}
