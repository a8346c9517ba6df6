/*
 * Draws a white row with a grey spinner kept centred in it; the spinner starts on construction and
 * again whenever the row enters a scene.
 */
#include "WeiboLoadingCell.h"

#include "common/QNActivityIndicator.h"

#include <QPainter>

WeiboLoadingCell::WeiboLoadingCell(QGraphicsItem *parent)
    : QGraphicsWidget(parent), m_indicator(new QNActivityIndicator(this)) {
  m_indicator->setColor(Qt::gray);
  // The default width is 420; resizeEvent recentres the spinner whenever the table sets another
  // size.
  resize(420, kHeight);
  m_indicator->startAnimating();
}

void WeiboLoadingCell::resizeEvent(QGraphicsSceneResizeEvent *event) {
  QGraphicsWidget::resizeEvent(event);
  m_indicator->setCenter(rect().center());
}

QVariant WeiboLoadingCell::itemChange(GraphicsItemChange change, const QVariant &value) {
  // A reused row comes back from off the scene.
  if (change == ItemSceneHasChanged && scene())
    m_indicator->startAnimating();
  return QGraphicsWidget::itemChange(change, value);
}

void WeiboLoadingCell::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  painter->fillRect(rect(), Qt::white);
}
