/*
 * A picture item sized in points, which lift scales up around its centre with an animation.
 */
#include "ExtractedPhoto.h"

#include <QPainter>
#include <QPropertyAnimation>

ExtractedPhoto::ExtractedPhoto(const QImage &image, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_image(image),
      m_size(QSizeF(image.size()) / qMax<qreal>(1, image.devicePixelRatio())) {
  // With the origin at the centre, scaling grows the picture evenly in every direction.
  setTransformOriginPoint(boundingRect().center());
}

void ExtractedPhoto::lift() {
  auto *animation = new QPropertyAnimation(this, "scale", this);
  animation->setDuration(kLiftMs);
  animation->setEndValue(kLiftScale);
  // The animation starts from the current scale and deletes itself when done.
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QRectF ExtractedPhoto::boundingRect() const {
  return QRectF(QPointF(), m_size);
}

void ExtractedPhoto::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  painter->drawImage(boundingRect(), m_image);
}
