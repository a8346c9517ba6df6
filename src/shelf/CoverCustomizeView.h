#pragma once

#include <QGraphicsWidget>
#include <QImage>

class CoverCustomizeViewDelegate;
class QGraphicsPixmapItem;
class QNButton;
class ZoomableImageView;

// The framing view laid over the cover preview while a photo is placed: the
// photo in a zoomable view the user pans and pinches, between the cover's
// backing and its spine, with confirm and cancel at the top right. Confirm
// composes cover() (backing, photo as framed, spine; never the buttons) and
// hands it to the delegate; cancel only tells the delegate. The delegate is
// not owned. A scene item; main thread.
class CoverCustomizeView : public QGraphicsWidget {
  Q_OBJECT
public:
  // The composed cover's pixels per point, as the store keeps pictures.
  static constexpr qreal kCoverScale = 2;

  explicit CoverCustomizeView(QGraphicsItem *parent = nullptr);

  void setDelegate(CoverCustomizeViewDelegate *delegate) { m_delegate = delegate; }
  // Puts picture into the zoomable view, zoomed so that it fills the frame
  // where its limits allow.
  void setImage(const QImage &picture);
  ZoomableImageView *photoView() const { return m_photo; }
  QNButton *confirmButton() const { return m_confirm; }
  QNButton *cancelButton() const { return m_cancel; }

  // The cover as framed now, at kCoverScale.
  QImage cover() const;
  void comfirm();
  void cancel();
  void restore() {}

  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
  void resizeEvent(QGraphicsSceneResizeEvent *event) override;

private:
  QRectF photoFrame() const;
  void paintLayers(QPainter *painter) const;

  CoverCustomizeViewDelegate *m_delegate = nullptr;
  ZoomableImageView *m_photo;
  QGraphicsPixmapItem *m_spine;
  QNButton *m_confirm;
  QNButton *m_cancel;
};
