#pragma once

#include <QGraphicsWidget>

// The wrapper a card's controller is shown in: the card's width, the
// drawer's height, black under the controller, which fills it, and a soft
// shadow around it (drawn outside, so the wrapper does not clip). It takes no
// touches itself: a drag on it reaches the drawer.
class DrawerCard : public QGraphicsWidget {
  Q_OBJECT
public:
  static constexpr qreal kShadowRadius = 15;

  DrawerCard(QGraphicsWidget *controller, qreal width, qreal height, QGraphicsItem *parent);

  QGraphicsWidget *controller() const { return m_controller; }
  qreal centerX() const { return x() + size().width() / 2; }
  void setCenterX(qreal center) { setX(center - size().width() / 2); }
  // Hands the controller to newParent, so the wrapper can go without it.
  void releaseController(QGraphicsItem *newParent);

  QRectF boundingRect() const override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
  void resizeEvent(QGraphicsSceneResizeEvent *event) override;

private:
  QGraphicsWidget *m_controller;
};
