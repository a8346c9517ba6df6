/*
 * Builds the sheet's rows from the items plus a CANCEL row, centres their box on the anchor and
 * clamps it into the parent, and paints a dimmed backdrop with the title above the rows. On
 * release it runs the action of the row under the pointer after closing.
 */
#include "ActionSheet.h"

#include "common/Localization.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

ActionSheet::ActionSheet(const QString &title, QList<Item> items, const QPointF &anchor,
                         QGraphicsWidget *parent)
    : QGraphicsWidget(parent), m_title(title), m_items(std::move(items)) {
  // CANCEL has an empty action, so a release on it only closes the sheet.
  m_items.append({localizedString(QStringLiteral("CANCEL")), {}});
  setZValue(100);
  setGeometry(parent->rect());
  // One row more than the items holds the title: two items plus CANCEL make three rows, so the box
  // is 4 × 44 = 176 points high.
  const QSizeF size(kWidth, kRowHeight * (m_items.size() + 1));
  QRectF box(anchor - QPointF(size.width() / 2, size.height() / 2), size);
  // qMax keeps the upper bound at zero or more, so a box wider or taller than the parent sits at 0
  // instead of going negative.
  box.moveLeft(qBound(0.0, box.left(), qMax(0.0, rect().width() - size.width())));
  box.moveTop(qBound(0.0, box.top(), qMax(0.0, rect().height() - size.height())));
  m_box = box;
}

QStringList ActionSheet::titles() const {
  QStringList all;
  for (const Item &item : m_items)
    all << item.title;
  return all;
}

QRectF ActionSheet::rowRect(const QString &title) const {
  const qsizetype row = titles().indexOf(title);
  return row < 0 ? QRectF() : mapRectToScene(rowBox(int(row)));
}

QRectF ActionSheet::rowBox(int row) const {
  // Row 0 lies under the title strip, hence row + 1.
  return QRectF(m_box.left(), m_box.top() + kRowHeight * (row + 1), kWidth, kRowHeight);
}

void ActionSheet::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  painter->fillRect(rect(), QColor(0, 0, 0, 60));
  painter->fillRect(m_box, QColor(250, 250, 250));
  painter->setPen(QColor(120, 120, 120));
  painter->drawText(QRectF(m_box.topLeft(), QSizeF(kWidth, kRowHeight)), Qt::AlignCenter, m_title);
  for (int row = 0; row < m_items.size(); ++row) {
    const QRectF box = rowBox(row);
    painter->setPen(QColor(220, 220, 220));
    painter->drawLine(box.topLeft(), box.topRight());
    // The last row, CANCEL, is drawn in red and the others in blue.
    painter->setPen(row + 1 == m_items.size() ? QColor(200, 40, 40) : QColor(20, 90, 200));
    painter->drawText(box, Qt::AlignCenter, m_items.at(row).title);
  }
}

void ActionSheet::mousePressEvent(QGraphicsSceneMouseEvent *event) {
  // The press must be accepted for the release to reach this sheet.
  event->accept();
}

void ActionSheet::mouseReleaseEvent(QGraphicsSceneMouseEvent *event) {
  std::function<void()> action;
  for (int row = 0; row < m_items.size(); ++row) {
    if (rowBox(row).contains(event->pos()))
      action = m_items.at(row).action;
  }
  // A release outside every row leaves action empty. The sheet reports closed and hides before the
  // action runs, and deleteLater keeps this object alive until control returns to the event loop.
  Q_EMIT closed();
  deleteLater();
  hide();
  if (action)
    action();
}
