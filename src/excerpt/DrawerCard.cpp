/*
 * Wraps a controller as a card: the controller is reparented into the card and kept at the card's
 * size. A 15-point shadow strip is painted on each side, outside the card's rect.
 * releaseController lets the controller leave before the wrapper goes.
 */
#include "DrawerCard.h"

#include <QLinearGradient>
#include <QPainter>

DrawerCard::DrawerCard(QGraphicsWidget *controller, qreal width, qreal height,
                       QGraphicsItem *parent)
    : QGraphicsWidget(parent), m_controller(controller) {
  setAcceptedMouseButtons(Qt::NoButton);
  resize(width, height);
  controller->setParentItem(this);
  controller->setPos(0, 0);
  controller->resize(width, height);
}

void DrawerCard::releaseController(QGraphicsItem *newParent) {
  // The controller is reparented only while it is still a child here. The pointer is cleared
  // either way, so later resizes no longer reach it.
  if (m_controller && m_controller->parentItem() == this)
    m_controller->setParentItem(newParent);
  m_controller = nullptr;
}

QRectF DrawerCard::boundingRect() const {
  // Widened by the shadow on both sides, so the strips drawn outside rect() are repainted.
  return rect().adjusted(-kShadowRadius, 0, kShadowRadius, 0);
}

void DrawerCard::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  // The shadow falls left and right of the card, black at half strength fading out.
  const QRectF card = rect();
  for (int side : {-1, 1}) {
    const qreal edge = side < 0 ? card.left() : card.right();
    // Each gradient runs from the card's edge outward, dark at the edge and clear 15 points away.
    QLinearGradient shade(edge, 0, edge + side * kShadowRadius, 0);
    shade.setColorAt(0, QColor(0, 0, 0, 128));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    painter->fillRect(
        QRectF(side < 0 ? edge - kShadowRadius : edge, card.top(), kShadowRadius, card.height()),
        shade);
  }
  painter->fillRect(card, Qt::black);
}

void DrawerCard::resizeEvent(QGraphicsSceneResizeEvent *event) {
  QGraphicsWidget::resizeEvent(event);
  // Keeps the controller filling the card after every resize.
  if (m_controller)
    m_controller->resize(size());
}
