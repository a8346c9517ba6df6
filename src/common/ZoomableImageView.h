#pragma once

#include "TapCounter.h"

#include <QGraphicsObject>
#include <QImage>
#include <QPointer>

class QTouchEvent;
class QVariantAnimation;
class ZoomableImageViewDelegate;

// One picture fitted into the view (keeping its aspect, centred) that the user zooms and pans as
// on a touch screen: two fingers pinch (a little past the limits, springing back on release), one
// finger pans the zoomed picture, a double tap zooms out to the fit or, at the fit, zooms in to
// the maximum keeping the tapped place under the finger. A single tap is reported to the tap
// delegate kSingleTapDelayMs after its release, unless a second tap began by then. On a desktop
// the mouse does what one finger does, and the wheel zooms about the pointer within the limits
// (kWheelNotchesPerDoubling notches double the zoom).
//
// Zoom 1 is the fitted picture; the maximum shows the picture at its own size along the side
// that needs the more enlargement. The "image view" is the picture's box: the view's size at
// zoom 1, scaled by the zoom, and centred while smaller than the view. The content offset is
// where the view's top-left lies on that box, kept within the box.
class ZoomableImageView : public QGraphicsObject {
  Q_OBJECT
public:
  static constexpr int kSingleTapDelayMs = 300;
  static constexpr int kZoomInMs = 300;
  static constexpr int kZoomOutMaxMs = 500;
  static constexpr int kBounceMs = 200;
  static constexpr int kWheelNotchesPerDoubling = 4;

  explicit ZoomableImageView(const QSizeF &size, QGraphicsItem *parent = nullptr);
  ~ZoomableImageView() override;

  QSizeF size() const { return m_size; }
  // Resizes the view, keeping the place shown in the middle and the zoom (when zoomed in).
  void setSize(const QSizeF &size);
  QImage image() const { return m_image; }
  // Shows image fitted, at zoom 1.
  void setImage(const QImage &image);
  int index() const { return m_index; }
  void setIndex(int index) { m_index = index; }
  ZoomableImageViewDelegate *tapDelegate() const { return m_tapDelegate; }
  void setTapDelegate(ZoomableImageViewDelegate *delegate) { m_tapDelegate = delegate; }
  // Whether touches and clicks reach the view; when off they pass to what lies below.
  void setUserInteractionEnabled(bool enabled);

  qreal zoomScale() const { return m_zoom; }
  qreal minimumZoomScale() const { return m_minimumZoom; }
  // Below 1 for a picture smaller than the view; the zoom then stays at the minimum.
  qreal maximumZoomScale() const { return m_maximumZoom; }
  QPointF contentOffset() const { return m_offset; }
  // The image view's rectangle in the view's coordinates.
  QRectF imageViewFrame() const;
  // Where the picture is drawn, in the view's coordinates.
  QRectF imageRect() const;

  void setMaxMinZoomScalesForCurrentBounds();
  // Zooms to scale (within the limits) and shows point (image view coordinates) in the middle,
  // as far as the content allows.
  void restoreCenterPoint(const QPointF &point, qreal scale);
  // Whether point (image view coordinates times the zoom) lies on the fitted picture.
  bool pointInImage(const QPointF &point) const;
  // The place shown in the middle, in image view coordinates.
  QPointF pointToCenterAfterRotation() const;
  // The zoom to keep across a resize: 0 at the minimum (so the picture fits again), else the zoom.
  qreal scaleToRestoreAfterRotation() const;
  QPointF maximumContentOffset() const;
  QPointF minimumContentOffset() const { return {}; }

  QRectF boundingRect() const override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
  bool sceneEvent(QEvent *event) override;
  void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
  void wheelEvent(QGraphicsSceneWheelEvent *event) override;

private:
  void touchEvent(QTouchEvent *event);
  void fingerDown(const QPointF &position, quint64 timestamp);
  void fingerMove(const QPointF &position);
  void fingerUp(const QPointF &position);
  void pinchTo(const QPointF &first, const QPointF &second);
  void endPinch();
  void doubleTap(const QPointF &position);
  void singleTapEnd(const QPointF &position);
  void cancelPendingTaps();

  QPointF imageViewOrigin(qreal zoom) const;
  QPointF toImageView(const QPointF &position) const;
  // Sets the zoom so that image view point stays under the view's point at.
  void zoomAbout(qreal zoom, const QPointF &point, const QPointF &at);
  void animateZoom(qreal zoom, const QPointF &at, int durationMs);
  void stopZoomAnimation();
  void setContentOffset(const QPointF &offset);
  qreal upperZoom() const { return std::max(m_minimumZoom, m_maximumZoom); }

  QSizeF m_size;
  QImage m_image;
  int m_index = 0;
  ZoomableImageViewDelegate *m_tapDelegate = nullptr;
  bool m_interactive = true;
  qreal m_zoom = 1;
  qreal m_minimumZoom = 1;
  qreal m_maximumZoom = 1;
  QPointF m_offset;

  TapCounter m_taps;
  int m_tapCount = 0;
  bool m_tapPossible = false;
  QPointF m_dragStart;
  QPointF m_offsetAtDragStart;
  bool m_pinching = false;
  qreal m_pinchStartDistance = 0;
  qreal m_zoomAtPinchStart = 1;
  QPointF m_pinchPoint; // image view point under the fingers' middle
  QPointF m_pinchMiddle;
  QPointer<QVariantAnimation> m_zoomAnimation;
  QList<QPointer<QVariantAnimation>> m_pendingTaps;
};
