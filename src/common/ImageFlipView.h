#pragma once

#include <QGraphicsObject>
#include <QImage>

// A picture turning over in depth: at progress 0 it is front lying over from; as progress goes
// to 1 it moves and grows into to while turning half a turn about its vertical axis, showing
// back once past the quarter turn. Rectangles are in the parent's coordinates.
class ImageFlipView : public QGraphicsObject {
  Q_OBJECT
public:
  ImageFlipView(const QImage &front, const QImage &back, const QRectF &from, const QRectF &to,
                QGraphicsItem *parent = nullptr);

  qreal progress() const { return m_progress; }
  void setProgress(qreal progress);
  // Maps the face's rectangle (centred on the origin, the size of to) where it lies now.
  QTransform faceTransform() const;
  bool showsBack() const;

  QRectF boundingRect() const override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
  QRectF faceRect() const;

  QImage m_front;
  QImage m_back;
  QRectF m_from;
  QRectF m_to;
  qreal m_progress = 0;
};
