#pragma once

#include <QGraphicsTextItem>

// One line of editable plain text over a white plate as wide as its text width, with
// a grey placeholder while empty. Return ends the editing and reports
// returnPressed; every change reports edited. Main thread.
class LineField : public QGraphicsTextItem {
  Q_OBJECT
public:
  LineField(qreal width, const QString &placeholder, QGraphicsItem *parent = nullptr);

  QString text() const { return toPlainText(); }
  void setText(const QString &text) { setPlainText(text); }

  QRectF boundingRect() const override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

Q_SIGNALS:
  void returnPressed();
  void edited(const QString &text);
  void editingBegan();

protected:
  void keyPressEvent(QKeyEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;

private:
  QString m_placeholder;
};
