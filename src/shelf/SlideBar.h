#pragma once

#include <QGraphicsObject>
#include <QPointer>

class QGraphicsPixmapItem;
class QGraphicsSimpleTextItem;
class QGraphicsWidget;
class QImage;
class QVariantAnimation;

// The page strip's knob, 20 x 44 points, with the bubble that stands out to
// its left while the knob is dragged: a 150 x 194 card, vertically centred on
// the knob, showing a page's thumbnail (120 x 150) and its number. Neither
// takes touches: the strip handles them. Main thread.
class SlideBar : public QGraphicsObject {
  Q_OBJECT
public:
  static constexpr QSizeF kSize{20, 44};
  static constexpr QSizeF kBubbleSize{150, 194};
  static constexpr int kFadeMs = 250;

  explicit SlideBar(QGraphicsItem *parent = nullptr);

  // The bubble shows the picture (kept when null) and the number index + 1.
  void setThumbeForIndex(const QImage &thumb, int index);
  // Shows the bubble at once, or fades it out and then hides it.
  void showThumbe(bool show);
  // The bubble is on screen (also while it fades out).
  bool isThumbeShown() const;

  QGraphicsWidget *thumbContentView() const { return m_bubble; }
  QGraphicsPixmapItem *thumbImageView() const { return m_thumb; }
  QString indexText() const;

  QRectF boundingRect() const override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
  void setThumbPicture(const QPixmap &picture);

  QGraphicsWidget *m_bubble;
  QGraphicsPixmapItem *m_thumb;
  QGraphicsSimpleTextItem *m_indexLabel;
  QPointer<QVariantAnimation> m_fade;
};
