/*
 * Lays out and composes the cover-framing view. The photo's zoomable view is inset in a frame, the
 * spine picture is stretched over the whole view above it, and confirm and cancel stack at the top
 * right above both. paint draws only the backing. cover repeats the backing, framed photo and
 * spine into an image at kCoverScale, and comfirm hands that image to the delegate.
 */
#include "CoverCustomizeView.h"

#include "CoverCustomizeViewDelegate.h"
#include "ShelfArtwork.h"

#include "common/QNButton.h"
#include "common/ZoomableImageView.h"

#include <QGraphicsPixmapItem>
#include <QPainter>
#include <algorithm>

namespace {
constexpr qreal kButtonMargin = 5;
constexpr qreal kButtonSide = 40;

// Buttons at z 3 stay above the spine (2) and the photo (1).
QNButton *cornerButton(const char *name, QGraphicsItem *parent) {
  QNButton *button = ShelfArtwork::badgeButton(QString::fromLatin1(name), kButtonSide, parent);
  button->setZValue(3);
  return button;
}
} // namespace

CoverCustomizeView::CoverCustomizeView(QGraphicsItem *parent)
    : QGraphicsWidget(parent), m_photo(new ZoomableImageView(QSizeF(1, 1), this)),
      m_spine(new QGraphicsPixmapItem(ShelfArtwork::icon(QStringLiteral("cover_spine")), this)),
      m_confirm(cornerButton("ok_btn", this)), m_cancel(cornerButton("cancle_btn", this)) {
  // Clipping keeps a photo zoomed past the frame from drawing outside the view.
  setFlag(ItemClipsChildrenToShape);
  // The spine lies over the photo but lets the fingers through to it.
  m_spine->setAcceptedMouseButtons(Qt::NoButton);
  m_spine->setTransformationMode(Qt::SmoothTransformation);
  m_spine->setZValue(2);
  m_photo->setZValue(1);
  connect(m_confirm, &QNButton::clicked, this, &CoverCustomizeView::comfirm);
  connect(m_cancel, &QNButton::clicked, this, &CoverCustomizeView::cancel);
}

QRectF CoverCustomizeView::photoFrame() const {
  // The frame is inset 9 points left, 2 top, 2 right and 9 bottom. For a 300×400 view it is (9, 2,
  // 289, 389); on a tiny view its size stops at 0.
  return QRectF(9, 2, std::max<qreal>(0, size().width() - 11),
                std::max<qreal>(0, size().height() - 11));
}

void CoverCustomizeView::resizeEvent(QGraphicsSceneResizeEvent *event) {
  QGraphicsWidget::resizeEvent(event);
  const QRectF frame = photoFrame();
  m_photo->setPos(frame.topLeft());
  m_photo->setSize(frame.size());
  const QPixmap spine = m_spine->pixmap();
  if (!spine.isNull()) {
    const QSizeF points = spine.deviceIndependentSize();
    // The spine is stretched separately along each axis to fill the view, so its shape is not
    // kept.
    m_spine->setTransform(
        QTransform::fromScale(size().width() / points.width(), size().height() / points.height()));
  }
  // Confirm sits 5 points from the top and right edges; cancel goes directly below it.
  m_confirm->setPos(size().width() - kButtonMargin - m_confirm->size().width(), kButtonMargin);
  m_cancel->setPos(size().width() - kButtonMargin - m_cancel->size().width(),
                   m_confirm->pos().y() + m_confirm->size().height());
}

void CoverCustomizeView::setImage(const QImage &picture) {
  m_photo->setImage(picture);
  const QSizeF frame = m_photo->size();
  const QSizeF points = picture.deviceIndependentSize();
  if (picture.isNull() || frame.isEmpty() || points.isEmpty())
    return;
  // A cover has no bars: start with the photo filling the frame.
  const qreal across = frame.width() / points.width();
  const qreal down = frame.height() / points.height();
  // Example: a 289×389 frame and a 1000×1000-point picture give across 0.289 and down 0.389, so
  // fill is about 1.35. The ratio is never below 1.
  const qreal fill = std::max(across, down) / std::min(across, down);
  m_photo->restoreCenterPoint(QPointF(frame.width() / 2, frame.height() / 2), fill);
}

void CoverCustomizeView::paintLayers(QPainter *painter) const {
  const QRectF bounds(QPointF(), size());
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  const QPixmap back = ShelfArtwork::icon(QStringLiteral("cover_back"));
  if (!back.isNull())
    painter->drawPixmap(bounds, back, back.rect());
}

void CoverCustomizeView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  paintLayers(painter);
}

QImage CoverCustomizeView::cover() const {
  const QSizeF points = size();
  // The image has size×2 pixels, but its device pixel ratio lets the layers paint in the same
  // point coordinates as on screen. A zero size gives a null image, and comfirm then does nothing.
  QImage picture((points * kCoverScale).toSize(), QImage::Format_ARGB32_Premultiplied);
  if (picture.isNull())
    return {};
  picture.setDevicePixelRatio(kCoverScale);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  paintLayers(&painter);
  // The photo as framed, cut to its frame.
  const QRectF frame = photoFrame();
  painter.save();
  painter.setClipRect(frame);
  // imageRect is drawn relative to the frame's corner, where the zoomable view is placed on
  // screen.
  painter.translate(frame.topLeft());
  const QImage photo = m_photo->image();
  if (!photo.isNull())
    painter.drawImage(m_photo->imageRect(), photo);
  painter.restore();
  const QPixmap spine = m_spine->pixmap();
  if (!spine.isNull())
    painter.drawPixmap(QRectF(QPointF(), points), spine, spine.rect());
  painter.end();
  return picture;
}

void CoverCustomizeView::comfirm() {
  const QImage composed = cover();
  // A null composed image is not reported, so nothing happens.
  if (m_delegate && !composed.isNull())
    m_delegate->coverCustomizeView(this, composed);
}

void CoverCustomizeView::cancel() {
  if (m_delegate)
    m_delegate->coverCustomizeViewCanceled(this);
}
