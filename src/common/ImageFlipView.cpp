/*
 * Draws a picture that turns over while it moves and grows from one rectangle into another. One
 * transform, computed from m_progress, places the face for both the bounding rectangle and the
 * painting, so the two always agree; past half way the back picture is drawn instead of the front.
 */
#include "ImageFlipView.h"

#include <QPainter>

ImageFlipView::ImageFlipView(const QImage &front, const QImage &back, const QRectF &from,
                             const QRectF &to, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_front(front), m_back(back), m_from(from), m_to(to) {}

void ImageFlipView::setProgress(qreal progress) {
  // The bounding rectangle depends on progress, so the scene must hear of the change before it
  // happens.
  prepareGeometryChange();
  m_progress = progress;
  update();
}

QRectF ImageFlipView::faceRect() const {
  QRectF face(QPointF(), m_to.size());
  face.moveCenter(QPointF());
  return face;
}

QTransform ImageFlipView::faceTransform() const {
  const qreal t = m_progress;
  const QPointF center = m_from.center() + (m_to.center() - m_from.center()) * t;
  // From 50 wide into 200 wide starts at 0.25; at t = 0.5 the width scale is 0.625 and at t = 1 it
  // is 1.
  const qreal startX = m_to.width() > 0 ? m_from.width() / m_to.width() : 1;
  const qreal startY = m_to.height() > 0 ? m_from.height() / m_to.height() : 1;
  QTransform transform;
  transform.translate(center.x(), center.y());
  // At t = 0.5 the face is turned 90 degrees and stands edge-on, which is where front and back
  // swap.
  transform.rotate(180 * t, Qt::YAxis);
  transform.scale(startX + (1 - startX) * t, startY + (1 - startY) * t);
  return transform;
}

bool ImageFlipView::showsBack() const {
  return m_progress > 0.5;
}

QRectF ImageFlipView::boundingRect() const {
  // The turned and scaled face's extent, which is narrower than to while the face is partly
  // turned.
  return faceTransform().mapRect(faceRect());
}

void ImageFlipView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  QTransform transform = faceTransform();
  if (showsBack()) // the back face lies mirrored, so that the half turn shows it the right way
    transform = QTransform::fromScale(-1, 1) * transform;
  painter->setTransform(transform, true);
  painter->drawImage(faceRect(), showsBack() ? m_back : m_front);
}
