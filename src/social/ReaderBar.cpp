/*
 * A title bar item that paints a vertical blue gradient with a darker bottom line and its title,
 * white and centred, in a font set once.
 */
#include "ReaderBar.h"

#include <QLinearGradient>
#include <QPainter>

ReaderBar::ReaderBar(const QString &title, qreal fontPixels, bool bold, QGraphicsItem *parent)
    : QGraphicsWidget(parent), m_title(title) {
  // The pixel size is truncated, so 17.8 becomes 17.
  m_font.setPixelSize(int(fontPixels));
  m_font.setBold(bold);
}

void ReaderBar::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  QLinearGradient shade(rect().topLeft(), rect().bottomLeft());
  shade.setColorAt(0, QColor(64, 153, 204));
  shade.setColorAt(1, QColor(33, 110, 166));
  painter->fillRect(rect(), shade);
  painter->setPen(QColor(20, 80, 125));
  // A one-pixel darker line along the bottom edge separates the bar from the page.
  painter->drawLine(rect().bottomLeft(), rect().bottomRight());
  painter->setPen(Qt::white);
  painter->setFont(m_font);
  painter->drawText(rect(), Qt::AlignCenter, m_title);
}
