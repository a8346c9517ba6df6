#pragma once

#include <QGraphicsObject>
#include <QImage>

// One row of the background list: a thumbnail filling the row's width and its
// height less 5 points above and below. An empty thumbnail leaves it blank.
class BackgroundPreviewCell : public QGraphicsObject {
  Q_OBJECT
public:
  explicit BackgroundPreviewCell(const QSizeF &size, QGraphicsItem *parent = nullptr);

  void setThumb(const QImage &thumb);
  QImage thumb() const { return m_thumb; }
  // Where the thumbnail is drawn.
  QRectF thumbRect() const;
  void setSize(const QSizeF &size);

  QRectF boundingRect() const override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
  QSizeF m_size;
  QImage m_thumb;
};
