#pragma once

#include <QGraphicsObject>

// The screenshot tool's selection on screen: a grey veil over the rectangle
// with a one-point border and the resize arrow in its bottom-right corner. It
// takes no input itself (touches fall through to the tool's mask). Its frame
// is in its parent's coordinates and always has a positive size. Main thread.
class ScreenShotView : public QGraphicsObject {
  Q_OBJECT
public:
  explicit ScreenShotView(const QRectF &frame, QGraphicsItem *parent = nullptr);

  QRectF frame() const { return QRectF(pos(), m_size); }
  void setFrame(const QRectF &frame);

  QRectF boundingRect() const override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
  QSizeF m_size;
};
