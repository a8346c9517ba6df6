/*
 * Shows one image fitted to a given size and lets touch, mouse and wheel input zoom and pan it.
 * The state is a zoom between two limits plus a content offset. toImageView and zoomAbout convert
 * between view coordinates and image view coordinates, so one image spot stays under a finger or
 * pointer while zooming. Touch and mouse events reduce to fingerDown, fingerMove and fingerUp, or
 * to pinchTo and endPinch. A single tap is reported after a delay animation that a second tap
 * cancels.
 */
#include "ZoomableImageView.h"

#include "ValueAnimation.h"
#include "ZoomableImageViewDelegate.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QLineF>
#include <QPainter>
#include <QTouchEvent>
#include <QVariantAnimation>
#include <cfloat>
#include <cmath>

namespace {
// How much of a pinch past a zoom limit shows: the zoom moves by this power of the overshoot.
constexpr qreal kOvershootPower = 0.25;

// Within the limits the zoom is unchanged. Past a limit only the fourth root of the overshoot
// shows: with upper 4, a pinch asking for 8 gives 4 × 2^0.25 ≈ 4.76.
qreal clampOvershoot(qreal zoom, qreal lower, qreal upper) {
  if (zoom > upper)
    return upper * std::pow(zoom / upper, kOvershootPower);
  if (zoom < lower)
    return lower * std::pow(zoom / lower, kOvershootPower);
  return zoom;
}
} // namespace

ZoomableImageView::ZoomableImageView(const QSizeF &size, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_size(size) {
  setUserInteractionEnabled(true);
  setMaxMinZoomScalesForCurrentBounds();
}

ZoomableImageView::~ZoomableImageView() = default;

void ZoomableImageView::setSize(const QSizeF &size) {
  // Both values are read before m_size changes because they depend on the old size. A saved zoom
  // of 0 is raised to the new minimum by restoreCenterPoint.
  const QPointF center = pointToCenterAfterRotation();
  const qreal scale = scaleToRestoreAfterRotation();
  prepareGeometryChange();
  m_size = size;
  setMaxMinZoomScalesForCurrentBounds();
  restoreCenterPoint(center, scale);
}

void ZoomableImageView::setImage(const QImage &image) {
  stopZoomAnimation();
  m_image = image;
  m_zoom = 1;
  m_offset = {};
  setMaxMinZoomScalesForCurrentBounds();
  update();
}

void ZoomableImageView::setUserInteractionEnabled(bool enabled) {
  m_interactive = enabled;
  setAcceptTouchEvents(enabled);
  setAcceptedMouseButtons(enabled ? Qt::LeftButton : Qt::NoButton);
}

// Centres the box while it is smaller than the view: width 800 at zoom 0.5 gives x = 200, and at
// zoom 1 or more x is 0.
QPointF ZoomableImageView::imageViewOrigin(qreal zoom) const {
  return {std::max(0.0, m_size.width() * (1 - zoom) / 2),
          std::max(0.0, m_size.height() * (1 - zoom) / 2)};
}

QRectF ZoomableImageView::imageViewFrame() const {
  return {imageViewOrigin(m_zoom) - m_offset, m_size * m_zoom};
}

QRectF ZoomableImageView::imageRect() const {
  if (m_image.isNull())
    return {};
  const QRectF frame = imageViewFrame();
  // A 400 by 300 picture in an 800 by 800 frame becomes 800 by 600, centred 100 below the frame's
  // top.
  QRectF picture(QPointF(),
                 m_image.deviceIndependentSize().scaled(frame.size(), Qt::KeepAspectRatio));
  picture.moveCenter(frame.center());
  return picture;
}

QPointF ZoomableImageView::toImageView(const QPointF &position) const {
  // At zoom 2, origin 0 and offset (100, 0), view point (50, 50) is image view point (75, 25).
  return (position + m_offset - imageViewOrigin(m_zoom)) / m_zoom;
}

void ZoomableImageView::setMaxMinZoomScalesForCurrentBounds() {
  m_minimumZoom = 1;
  m_maximumZoom = 1;
  const QSizeF picture = m_image.deviceIndependentSize();
  if (!m_image.isNull() && !m_size.isEmpty())
    m_maximumZoom = std::max(picture.width() / m_size.width(), picture.height() / m_size.height());
  m_zoom = std::clamp(m_zoom, m_minimumZoom, upperZoom());
  setContentOffset(m_offset);
}

void ZoomableImageView::restoreCenterPoint(const QPointF &point, qreal scale) {
  stopZoomAnimation();
  m_zoom = std::clamp(scale, m_minimumZoom, upperZoom());
  const QPointF inContent = imageViewOrigin(m_zoom) + point * m_zoom;
  setContentOffset(inContent - QPointF(m_size.width() / 2, m_size.height() / 2));
}

bool ZoomableImageView::pointInImage(const QPointF &point) const {
  const QSizeF picture = m_image.deviceIndependentSize();
  if (m_image.isNull() || picture.isEmpty())
    return false;
  const QSizeF frame = m_size * m_zoom;
  // point is measured from the zoomed box's top-left, with no origin or offset applied. The
  // picture is fitted into that box the same way imageRect fits it.
  const qreal fit = std::min(frame.width() / picture.width(), frame.height() / picture.height());
  QRectF fitted(QPointF(), picture * fit);
  fitted.moveCenter(QPointF(frame.width() / 2, frame.height() / 2));
  return fitted.contains(point);
}

QPointF ZoomableImageView::pointToCenterAfterRotation() const {
  return toImageView(boundingRect().center());
}

qreal ZoomableImageView::scaleToRestoreAfterRotation() const {
  return m_zoom <= m_minimumZoom + FLT_EPSILON ? 0 : m_zoom;
}

QPointF ZoomableImageView::maximumContentOffset() const {
  // An 800-wide view at zoom 2.5 pans at most 800 × 1.5 = 1200; at zoom 1 or below nothing pans.
  return {std::max(0.0, m_size.width() * (m_zoom - 1)),
          std::max(0.0, m_size.height() * (m_zoom - 1))};
}

void ZoomableImageView::setContentOffset(const QPointF &offset) {
  const QPointF most = maximumContentOffset();
  const QPointF least = minimumContentOffset();
  m_offset = QPointF(std::clamp(offset.x(), least.x(), most.x()),
                     std::clamp(offset.y(), least.y(), most.y()));
  update();
}

void ZoomableImageView::zoomAbout(qreal zoom, const QPointF &point, const QPointF &at) {
  m_zoom = zoom;
  // Origin plus point times zoom is the spot's position in the content. Subtracting at puts that
  // spot under at, unless the clamp shifts it near an edge.
  setContentOffset(imageViewOrigin(zoom) + point * zoom - at);
}

void ZoomableImageView::animateZoom(qreal zoom, const QPointF &at, int durationMs) {
  stopZoomAnimation();
  // Taken at the starting zoom so that every frame keeps the same image spot under at.
  const QPointF point = toImageView(at);
  const qreal from = m_zoom;
  if (durationMs <= 0) {
    zoomAbout(zoom, point, at);
    return;
  }
  m_zoomAnimation = animateValue(
      this, from, zoom, durationMs, [this, point, at](qreal value) { zoomAbout(value, point, at); },
      {}, QEasingCurve::InOutQuad);
}

void ZoomableImageView::stopZoomAnimation() {
  if (m_zoomAnimation)
    m_zoomAnimation->stop();
}

bool ZoomableImageView::sceneEvent(QEvent *event) {
  switch (event->type()) {
  case QEvent::TouchBegin:
  case QEvent::TouchUpdate:
  case QEvent::TouchEnd:
    touchEvent(static_cast<QTouchEvent *>(event));
    event->accept();
    return true;
  case QEvent::TouchCancel:
    m_tapPossible = false;
    if (m_pinching)
      endPinch();
    return true;
  default:
    return QGraphicsObject::sceneEvent(event);
  }
}

// Two fingers or more pinch (the first two); one finger taps or pans.
void ZoomableImageView::touchEvent(QTouchEvent *event) {
  QList<QPointF> down;
  QPointF lifted;
  for (const QEventPoint &point : event->points()) {
    const QPointF position = mapFromScene(point.scenePosition());
    if (point.state() == QEventPoint::Released)
      lifted = position;
    else
      down.append(position);
  }
  if (down.size() >= 2) {
    pinchTo(down[0], down[1]);
    return;
  }
  // When a pinch drops to one finger, that finger becomes the new pan baseline, so the picture
  // does not jump.
  if (m_pinching) {
    endPinch();
    if (!down.isEmpty()) {
      m_dragStart = down.first();
      m_offsetAtDragStart = m_offset;
    }
    return;
  }
  if (event->type() == QEvent::TouchBegin && !down.isEmpty())
    fingerDown(down.first(), event->timestamp());
  else if (!down.isEmpty())
    fingerMove(down.first());
  else
    fingerUp(lifted);
}

void ZoomableImageView::mousePressEvent(QGraphicsSceneMouseEvent *event) {
  fingerDown(event->pos(), event->timestamp());
}

// The second press of a double click comes as this event instead of a press.
void ZoomableImageView::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) {
  fingerDown(event->pos(), event->timestamp());
}

void ZoomableImageView::mouseMoveEvent(QGraphicsSceneMouseEvent *event) {
  fingerMove(event->pos());
}

void ZoomableImageView::mouseReleaseEvent(QGraphicsSceneMouseEvent *event) {
  fingerUp(event->pos());
}

void ZoomableImageView::wheelEvent(QGraphicsSceneWheelEvent *event) {
  if (!m_interactive || m_pinching || event->orientation() != Qt::Vertical || !event->delta() ||
      upperZoom() <= m_minimumZoom) {
    event->ignore();
    return;
  }
  stopZoomAnimation();
  // 120 delta units make one notch, so one notch multiplies the zoom by 2^(1/4) ≈ 1.19. The result
  // is clamped, with no overshoot.
  const qreal notches = event->delta() / 120.0;
  const qreal zoom = std::clamp(m_zoom * std::pow(2.0, notches / kWheelNotchesPerDoubling),
                                m_minimumZoom, upperZoom());
  zoomAbout(zoom, toImageView(event->pos()), event->pos());
  event->accept();
}

void ZoomableImageView::fingerDown(const QPointF &position, quint64 timestamp) {
  // A second tap cancels the delayed single-tap report of the first.
  m_tapCount = m_taps.touchBegan(position, timestamp);
  m_tapPossible = true;
  m_dragStart = position;
  m_offsetAtDragStart = m_offset;
  if (m_tapCount == 2)
    cancelPendingTaps();
}

void ZoomableImageView::fingerMove(const QPointF &position) {
  // Moving further than TapCounter::kSlop from the press turns the tap into a pan for the rest of
  // the touch.
  if (m_tapPossible && QLineF(position, m_dragStart).length() > TapCounter::kSlop)
    m_tapPossible = false;
  if (m_tapPossible)
    return;
  if (m_zoomAnimation) { // a zoom still settling: pan from where it leaves the picture
    m_dragStart = position;
    m_offsetAtDragStart = m_offset;
    return;
  }
  // The picture follows the finger: moving 30 to the right lowers the offset by 30.
  setContentOffset(m_offsetAtDragStart - (position - m_dragStart));
}

void ZoomableImageView::fingerUp(const QPointF &position) {
  if (!m_tapPossible)
    return;
  m_tapPossible = false;
  if (m_tapCount == 2) {
    cancelPendingTaps();
    doubleTap(position);
  } else if (m_tapCount == 1) {
    // The single tap is reported after kSingleTapDelayMs. Null pointers left by finished delays
    // are pruned before the new delay is added.
    QVariantAnimation *wait = makeAnimationDelay(kSingleTapDelayMs, this);
    connect(wait, &QAbstractAnimation::finished, this,
            [this, position] { singleTapEnd(position); });
    m_pendingTaps.removeIf([](const QPointer<QVariantAnimation> &done) { return !done; });
    m_pendingTaps.append(wait);
    wait->start(QAbstractAnimation::DeleteWhenStopped);
  }
}

void ZoomableImageView::cancelPendingTaps() {
  // A stopped animation emits no finished signal, so singleTapEnd does not run for a cancelled
  // tap.
  const auto pending = std::exchange(m_pendingTaps, {});
  for (const QPointer<QVariantAnimation> &wait : pending)
    if (wait)
      wait->stop();
}

void ZoomableImageView::pinchTo(const QPointF &first, const QPointF &second) {
  const QPointF middle = (first + second) / 2;
  const qreal distance = QLineF(first, second).length();
  if (!m_pinching) {
    stopZoomAnimation();
    m_tapPossible = false;
    m_pinching = true;
    // The baseline is taken once per pinch. The floor of 1 keeps the ratio below from dividing by
    // zero.
    m_pinchStartDistance = std::max(distance, 1.0);
    m_zoomAtPinchStart = m_zoom;
    m_pinchPoint = toImageView(middle);
  }
  m_pinchMiddle = middle;
  // Starting at zoom 1 with fingers 100 apart, spreading them to 150 apart asks for zoom 1.5. Past
  // a limit the result is damped.
  const qreal zoom = m_zoomAtPinchStart * distance / m_pinchStartDistance;
  zoomAbout(clampOvershoot(zoom, m_minimumZoom, upperZoom()), m_pinchPoint, middle);
}

// A pinch that ends past a limit springs back to it.
void ZoomableImageView::endPinch() {
  m_pinching = false;
  const qreal settled = std::clamp(m_zoom, m_minimumZoom, upperZoom());
  if (settled != m_zoom)
    animateZoom(settled, m_pinchMiddle, kBounceMs);
}

// Zoomed in, a double tap goes back to the fit; at the fit it zooms in to the maximum, keeping
// the tapped place where it is.
void ZoomableImageView::doubleTap(const QPointF &position) {
  if (std::abs(m_zoom - m_minimumZoom) > FLT_EPSILON) {
    // The duration scales with how far in the view is: zoom 2.5 over minimum 1 gives 1.5 / 2.5 ×
    // 500 = 300 ms.
    const int durationMs = int((m_zoom - m_minimumZoom) / m_zoom * kZoomOutMaxMs);
    animateZoom(m_minimumZoom, boundingRect().center(), durationMs);
  } else if (upperZoom() > m_minimumZoom) {
    animateZoom(upperZoom(), position, kZoomInMs);
  }
}

void ZoomableImageView::singleTapEnd(const QPointF &position) {
  // toImageView(position) times the zoom is the position relative to the zoomed box, which is the
  // form pointInImage expects.
  if (m_tapDelegate)
    m_tapDelegate->imageZoomableViewSingleTappedInImage(
        this, pointInImage(toImageView(position) * m_zoom));
}

QRectF ZoomableImageView::boundingRect() const {
  return {QPointF(), m_size};
}

void ZoomableImageView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  if (m_image.isNull())
    return;
  // The clip stops a zoomed picture from drawing past the view's bounds.
  painter->setClipRect(boundingRect());
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->drawImage(imageRect(), m_image);
}
