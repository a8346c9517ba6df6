/*
 * Draws a fixed-width panel: a header holding the title and an optional right-hand button, above
 * rows that each show a title over a grey detail line. A release over the panel becomes a button,
 * delete or row signal. setRows stores the rows and resizes the panel, then repaints. Painting and
 * hit testing place everything through the same local boxes (rowBox, deleteBox, buttonBox). The
 * public *Rect methods map those boxes to scene coordinates, so outside hit tests match what is
 * drawn.
 */
#include "ListPanel.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

ListPanel::ListPanel(const QString &title, const QString &button, bool deletable,
                     QGraphicsItem *parent)
    : QGraphicsWidget(parent), m_title(title), m_button(button), m_deletable(deletable) {
  // A z value of 50 keeps the panel above sibling items with lower z values.
  setZValue(50);
  // The panel starts as a bare header until rows arrive.
  resize(kWidth, kHeaderHeight);
}

void ListPanel::setRows(QList<Row> rows) {
  m_rows = std::move(rows);
  // Height grows by one row height per row, capped at kMaxHeight. For example, 3 rows give 40 + 48
  // * 3 = 184, and 10 rows would give 520, which is capped to 480.
  resize(kWidth, qMin(kMaxHeight, kHeaderHeight + kRowHeight * m_rows.size()));
  update();
}

QRectF ListPanel::rowBox(int row) const {
  return QRectF(0, kHeaderHeight + kRowHeight * row, kWidth, kRowHeight);
}

QRectF ListPanel::deleteBox(int row) const {
  const QRectF box = rowBox(row);
  // The delete mark is a square of row height at the right end of its row.
  return QRectF(box.right() - kRowHeight, box.top(), kRowHeight, kRowHeight);
}

QRectF ListPanel::buttonBox() const {
  // Without button text the box is empty, and it contains no point, so no tap can emit
  // buttonTapped.
  return m_button.isEmpty() ? QRectF() : QRectF(kWidth - 140, 0, 140, kHeaderHeight);
}

QRectF ListPanel::rowRect(int row) const {
  return mapRectToScene(rowBox(row));
}

QRectF ListPanel::deleteRect(int row) const {
  return mapRectToScene(deleteBox(row));
}

QRectF ListPanel::buttonRect() const {
  return mapRectToScene(buttonBox());
}

void ListPanel::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  painter->fillRect(rect(), Qt::white);
  painter->fillRect(QRectF(0, 0, kWidth, kHeaderHeight), QColor(235, 236, 240));
  QFont font = painter->font();
  font.setPixelSize(15);
  painter->setFont(font);
  painter->setPen(QColor(40, 40, 40));
  // The title is 150 narrower than the panel so it stays clear of the 140-wide button box.
  painter->drawText(QRectF(12, 0, kWidth - 150, kHeaderHeight), Qt::AlignVCenter, m_title);
  painter->setPen(QColor(20, 90, 200));
  painter->drawText(buttonBox().adjusted(0, 0, -10, 0), Qt::AlignVCenter | Qt::AlignRight,
                    m_button);
  // Clipping keeps a partly visible last row inside the capped height.
  painter->setClipRect(rect());
  for (int row = 0; row < m_rows.size(); ++row) {
    const QRectF box = rowBox(row);
    // Rows that start at or below the bottom edge are not drawn. With the 480 cap, row index 9
    // starts at 472 and is cut off, and row 10 starts at 520 and stops the loop.
    if (box.top() >= size().height())
      break;
    // When rows are deletable, the right inset widens to a full row height so the text does not
    // run under the delete mark.
    const QRectF text = box.adjusted(12, 4, m_deletable ? -kRowHeight : -12, -4);
    // The size is set again because the detail line of the previous row left the font at 12.
    font.setPixelSize(15);
    painter->setFont(font);
    painter->setPen(QColor(20, 20, 20));
    painter->drawText(
        text, Qt::AlignTop | Qt::AlignLeft,
        painter->fontMetrics().elidedText(m_rows.at(row).title, Qt::ElideRight, int(text.width())));
    font.setPixelSize(12);
    painter->setFont(font);
    painter->setPen(QColor(120, 120, 120));
    painter->drawText(text, Qt::AlignBottom | Qt::AlignLeft,
                      painter->fontMetrics().elidedText(m_rows.at(row).detail, Qt::ElideMiddle,
                                                        int(text.width())));
    if (m_deletable) {
      painter->setPen(QColor(200, 40, 40));
      painter->drawText(deleteBox(row), Qt::AlignCenter, QStringLiteral("\u2715"));
    }
    painter->setPen(QColor(225, 225, 225));
    painter->drawLine(box.bottomLeft(), box.bottomRight());
  }
}

void ListPanel::mousePressEvent(QGraphicsSceneMouseEvent *event) {
  // The press is accepted so that the release is delivered to this panel.
  event->accept();
}

void ListPanel::mouseReleaseEvent(QGraphicsSceneMouseEvent *event) {
  const QPointF point = event->pos();
  // The header button is tested first; it lies above every row.
  if (buttonBox().contains(point)) {
    Q_EMIT buttonTapped();
    return;
  }
  for (int row = 0; row < m_rows.size(); ++row) {
    // The delete box lies inside the row box, so it must be tested first, or a tap on the mark
    // would report rowTapped.
    if (m_deletable && deleteBox(row).contains(point)) {
      Q_EMIT deleteTapped(row);
      return;
    }
    if (rowBox(row).contains(point)) {
      Q_EMIT rowTapped(row);
      return;
    }
  }
}
