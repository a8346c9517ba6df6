#pragma once

#include "AttributedText.h"

#include <QFont>
#include <QGraphicsObject>
#include <QTextLayout>
#include <memory>

// A label of attributed text, wrapped to its width and drawn as plain text (never as markup).
// A tap on a run that carries an http(s) address posts "ExcerptOpenWebURLNotification" with
// it, so the drawer's browser opens it; a press elsewhere is left to the items below. Main
// thread.
class AttributedLabel : public QGraphicsObject {
  Q_OBJECT
public:
  static constexpr qreal kMaxHeight = 1000;

  explicit AttributedLabel(const QSizeF &size, QGraphicsItem *parent = nullptr);
  ~AttributedLabel() override;

  void setText(const AttributedText &text);
  const AttributedText &text() const { return m_text; }
  void setFont(const QFont &font);
  QFont font() const { return m_font; }
  void setColor(const QColor &color) { m_color = color; }
  QSizeF size() const { return m_size; }
  void setSize(const QSizeF &size);

  // The height text takes when wrapped to width in font, at most kMaxHeight.
  static qreal heightFor(const AttributedText &text, qreal width, const QFont &font);
  // The address of the link run under point (item coordinates), or empty.
  QString linkAt(const QPointF &point) const;

  QRectF boundingRect() const override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
  void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
  void relayout();

  AttributedText m_text;
  QFont m_font;
  QColor m_color = Qt::black;
  QSizeF m_size;
  std::unique_ptr<QTextLayout> m_layout;
  QString m_pressedLink;
};
