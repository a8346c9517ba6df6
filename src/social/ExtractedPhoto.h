#pragma once

#include <QGraphicsObject>
#include <QImage>

// A picture of a timeline row lifted out of the reader while the finger drags it to the page.
// It stands at the top of the scene at the row's size; whoever hears the drag's end takes it
// (the page editor makes a photo of it). Main thread.
class ExtractedPhoto : public QGraphicsObject {
  Q_OBJECT
public:
  static constexpr qreal kLiftScale = 1.2;
  static constexpr int kLiftMs = 250;

  explicit ExtractedPhoto(const QImage &image, QGraphicsItem *parent = nullptr);

  QImage image() const { return m_image; }
  // The picture's size in points, untransformed.
  QSizeF size() const { return m_size; }
  // Grows to kLiftScale around its centre over kLiftMs.
  void lift();

  QRectF boundingRect() const override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
  QImage m_image;
  QSizeF m_size;
};
