/*
 * Draws a fixed-size preview square: an optional tiled background pattern under a single centred
 * letter in the chosen font and colour. Each setter stores its value and repaints, and the item
 * takes no mouse buttons.
 */
#include "TextSampleView.h"

#include "store/StyledTextDocument.h"

#include <QPainter>

TextSampleView::TextSampleView(const QRectF &frame, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_size(frame.size()) {
  setPos(frame.topLeft());
  setAcceptedMouseButtons(Qt::NoButton);
}

QRectF TextSampleView::boundingRect() const {
  return QRectF(QPointF(0, 0), m_size);
}

void TextSampleView::setSampleFont(const QFont &font) {
  m_font = font;
  update();
}

void TextSampleView::setSampleColor(const QColor &color) {
  m_color = color;
  update();
}

void TextSampleView::setBackgroundPattern(const QPixmap &pattern) {
  m_pattern = pattern;
  update();
}

void TextSampleView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  if (!m_pattern.isNull())
    painter->drawTiledPixmap(boundingRect(), m_pattern);
  // The font goes through the same documentFont conversion that text boxes use for their editor.
  painter->setFont(StyledTextDocument::documentFont(m_font));
  painter->setPen(m_color);
  painter->drawText(boundingRect(), Qt::AlignCenter, QStringLiteral("A"));
}
