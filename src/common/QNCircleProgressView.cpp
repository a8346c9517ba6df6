/*
 * A circular progress ring as a graphics item: an outer ring, an empty track on the same circle
 * and a round-capped arc that fills clockwise from nine o'clock as progress goes from 0 to 1.
 * Changing the radius or the outer width moves the item so its centre stays put.
 */
#include "QNCircleProgressView.h"

#include <QPainter>

#include <algorithm>

QNCircleProgressView::QNCircleProgressView(qreal radius, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_radius(radius) {}

QNCircleProgressView::QNCircleProgressView(const QRectF &frame, QGraphicsItem *parent)
    : QGraphicsObject(parent) {
  setPos(frame.topLeft());
  // The ring fits the frame's shorter side less the outer width: a 60 by 50 frame with an outer
  // width of 4 gives radius 23, and a side narrower than the width gives 0.
  m_radius = std::max<qreal>(0, (std::min(frame.width(), frame.height()) - m_outerWidth) / 2);
}

void QNCircleProgressView::setProgress(qreal progress) {
  // Values outside 0 to 1 are clamped, so 1.5 draws a full ring.
  m_progress = std::clamp<qreal>(progress, 0, 1);
  update();
}

void QNCircleProgressView::resizeKeepingCentre(qreal radius, qreal outerWidth) {
  // The centre is taken in parent coordinates before and after the change, and the position shifts
  // by the difference.
  const QPointF centre = mapToParent(boundingRect().center());
  prepareGeometryChange();
  m_radius = radius;
  m_outerWidth = outerWidth;
  setPos(pos() + centre - mapToParent(boundingRect().center()));
}

void QNCircleProgressView::setRadius(qreal radius) {
  resizeKeepingCentre(radius, m_outerWidth);
}

void QNCircleProgressView::setOuterWidth(qreal width) {
  resizeKeepingCentre(m_radius, width);
}

void QNCircleProgressView::setInnerWidth(qreal width) {
  m_innerWidth = width;
  update();
}

void QNCircleProgressView::setInnerColor(const QColor &color) {
  m_innerColor = color;
  update();
}

void QNCircleProgressView::setOuterColor(const QColor &color) {
  m_outerColor = color;
  update();
}

void QNCircleProgressView::setEmptyColor(const QColor &color) {
  m_emptyColor = color;
  update();
}

QRectF QNCircleProgressView::boundingRect() const {
  return QRectF(0, 0, side(), side());
}

void QNCircleProgressView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setBrush(Qt::NoBrush);
  const QPointF centre = boundingRect().center();
  const QRectF circle(centre.x() - m_radius, centre.y() - m_radius, 2 * m_radius, 2 * m_radius);
  painter->setPen(QPen(m_outerColor, m_outerWidth));
  painter->drawEllipse(circle);
  painter->setPen(QPen(m_emptyColor, m_innerWidth));
  painter->drawEllipse(circle);
  if (m_progress <= 0)
    return;
  // Qt counts angles anticlockwise in sixteenths of a degree: start at nine
  // o'clock and run clockwise on screen.
  painter->setPen(QPen(m_innerColor, m_innerWidth, Qt::SolidLine, Qt::RoundCap));
  // Progress 0.25 gives a start of 2880 and a span of -1440, a quarter turn up to twelve o'clock.
  painter->drawArc(circle, 180 * 16, -qRound(m_progress * 360 * 16));
}
