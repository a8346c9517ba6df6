/*
 * A grey bar of fixed height with the caption drawn in white, 14-pixel text at x 200.
 */
#include "ConversationBar.h"

#include <QPainter>

ConversationBar::ConversationBar(QGraphicsItem *parent) : QGraphicsWidget(parent) {
  // 420 wide; the height is the bar's constant.
  resize(420, kHeight);
}

void ConversationBar::setCaption(const QString &caption) {
  m_caption = caption;
  update();
}

void ConversationBar::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  painter->fillRect(rect(), QColor(120, 130, 140));
  QFont font;
  font.setPixelSize(14);
  painter->setFont(font);
  painter->setPen(Qt::white);
  // The caption sits in a 100-point-wide box, vertically centred.
  painter->drawText(QRectF(200, 0, 100, kHeight), Qt::AlignVCenter | Qt::AlignLeft, m_caption);
}
