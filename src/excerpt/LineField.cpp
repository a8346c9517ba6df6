/*
 * Sets up a one-line editable text item with a 16-pixel font and a 6-point margin. It paints a
 * rounded white plate, and a placeholder while empty, under the text. Return or Enter takes the
 * focus away and reports returnPressed.
 */
#include "LineField.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextDocument>

LineField::LineField(qreal width, const QString &placeholder, QGraphicsItem *parent)
    : QGraphicsTextItem(parent), m_placeholder(placeholder) {
  setTextInteractionFlags(Qt::TextEditorInteraction);
  QFont font;
  font.setPixelSize(16);
  setFont(font);
  setDefaultTextColor(QColor(30, 30, 30));
  document()->setDocumentMargin(6);
  // Caps the document at one block, and extra blocks are dropped from its start; Return is also
  // caught in keyPressEvent.
  document()->setMaximumBlockCount(1);
  setTextWidth(width);
  connect(document(), &QTextDocument::contentsChanged, this,
          [this] { Q_EMIT edited(toPlainText()); });
}

QRectF LineField::boundingRect() const {
  // The width is fixed to the text width, while the height follows the text item's own.
  return QRectF(0, 0, textWidth(), QGraphicsTextItem::boundingRect().height());
}

void LineField::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) {
  painter->setPen(QColor(190, 190, 190));
  painter->setBrush(Qt::white);
  painter->drawRoundedRect(boundingRect().adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
  // The placeholder shows only while the field is both empty and unfocused, so it is gone as soon
  // as editing starts.
  if (toPlainText().isEmpty() && !hasFocus()) {
    painter->setPen(QColor(160, 160, 160));
    painter->setFont(font());
    painter->drawText(boundingRect().adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft,
                      m_placeholder);
  }
  QGraphicsTextItem::paint(painter, option, widget);
}

void LineField::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Return and Enter never reach the text item, so no new line is typed.
    clearFocus();
    Q_EMIT returnPressed();
    return;
  }
  QGraphicsTextItem::keyPressEvent(event);
}

void LineField::focusInEvent(QFocusEvent *event) {
  QGraphicsTextItem::focusInEvent(event);
  // Reported after the base class has taken the focus.
  Q_EMIT editingBegan();
}
