/*
 * Shared helpers for the timeline rows: fonts, grey labels, the extract button and the painting of
 * a row's ground with its avatar frame.
 */
#include "RowLook.h"

#include "common/ImageHelpers.h"
#include "common/QNButton.h"

#include <QGraphicsSimpleTextItem>
#include <QPainter>

namespace RowLook {
QFont systemFont(qreal pixels, bool bold) {
  QFont font;
  // A fractional size is truncated, so 12.9 gives 12 pixels.
  font.setPixelSize(int(pixels));
  font.setBold(bold);
  return font;
}

QGraphicsSimpleTextItem *newGreyLabel(QGraphicsItem *parent) {
  auto *label = new QGraphicsSimpleTextItem(parent);
  label->setFont(systemFont(12));
  label->setBrush(kGrey);
  return label;
}

QNButton *newExtractButton(QGraphicsItem *parent) {
  // The second image is the one shown while pressed.
  return new QNButton(QPixmap::fromImage(artworkImage(QStringLiteral("extract_text"))),
                      QPixmap::fromImage(artworkImage(QStringLiteral("extract_texts"))), parent);
}

void paintGround(QPainter *painter, const QRectF &rect, bool selected) {
  // A selected row is filled with light grey instead of white.
  painter->fillRect(rect, selected ? QColor::fromRgbF(0.9f, 0.9f, 0.9f) : QColor(Qt::white));
  // The avatar's frame: a light mat with a thin border around the picture.
  const QRectF mat(9, 10, 62, 62);
  painter->setPen(QPen(QColor(210, 210, 210), 1));
  painter->setBrush(QColor(246, 246, 246));
  // Inset by half a pixel, so the one-pixel border falls on whole pixels inside the 62 by 62 mat.
  painter->drawRoundedRect(mat.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}
} // namespace RowLook
