/*
 * A full-scene image preview. showFromView places the item over the scene, snapshots the source
 * view and animates an ImageFlipView from the source rectangle to an enlarged thumbnail; only when
 * that flip ends does it show the zoomable view and ask the image cache for the full picture.
 * imageDidLoad swaps in the picture and shows the clip button, and extract sends it out by signal
 * and notification. Any dismissal fades the item out and deletes it with deleteLater, and
 * m_dismissing makes later dismissals and extractions do nothing.
 */
#include "QNImagePreView.h"

#include "ExcerptNotifications.h"
#include "ImageCacheManager.h"
#include "ImageFlipView.h"
#include "ImageHelpers.h"
#include "NotificationCenter.h"
#include "QNActivityIndicator.h"
#include "QNButton.h"
#include "UsageAnalytics.h"
#include "ValueAnimation.h"
#include "ViewHelpers.h"
#include "ZoomableImageView.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QTouchEvent>
#include <QVariantAnimation>

namespace {
const QColor kBackdrop(0, 0, 0, 77); // black at 0.3

// The rectangle the thumbnail turns into: four times its size, shrunk to fit the screen, centred.
QRectF flipTarget(const QImage &thumb, const QRectF &screen) {
  QSizeF size = thumb.deviceIndependentSize() * QNImagePreView::kThumbnailGrowth;
  if (size.width() > screen.width() || size.height() > screen.height())
    size *= std::min(screen.width() / size.width(), screen.height() / size.height());
  QRectF target(QPointF(), size);
  target.moveCenter(screen.center());
  return target;
}
} // namespace

// With no manager given, the shared image cache is used; it is held in a QPointer, so each use
// checks it.
QNImagePreView::QNImagePreView(ImageCacheManager *manager)
    : m_manager(manager ? manager : ImageCacheManager::sharedImageCacheManager()),
      m_imageView(new ZoomableImageView({}, this)),
      m_extractBtn(new QNButton(QPixmap::fromImage(artworkImage(QStringLiteral("extract_image"))),
                                QPixmap::fromImage(artworkImage(QStringLiteral("extract_images"))),
                                this)) {
  // A panel: touches on it reach nothing below, and come back as clicks when no child takes them.
  setFlag(ItemIsPanel);
  setZValue(kZ);
  m_imageView->setTapDelegate(this);
  m_extractBtn->hide();
  connect(m_extractBtn, &QNButton::clicked, this, &QNImagePreView::extract);
}

QNImagePreView::~QNImagePreView() {
  if (m_manager)
    m_manager->removeObserver(this, m_imageUrl);
}

void QNImagePreView::setImageUrl(const QString &url) {
  if (url == m_imageUrl)
    return;
  // The observer is removed for the old address before that address is replaced; loading the new
  // one waits for loadImage.
  if (m_manager)
    m_manager->removeObserver(this, m_imageUrl);
  m_imageUrl = url;
}

void QNImagePreView::layoutForSize(const QSizeF &size) {
  prepareGeometryChange();
  m_size = size;
  m_imageView->setSize(size);
  m_extractBtn->setCenter(QPointF(size.width() / 2, size.height() - kExtractButtonRise));
  if (m_loadingView)
    m_loadingView->setCenter(boundingRect().center());
}

bool QNImagePreView::showFromView(QGraphicsItem *view) {
  QGraphicsScene *scene = view ? view->scene() : nullptr;
  if (!scene)
    return false;
  m_extractBtn->hide();
  const QRectF screen = scene->sceneRect();
  setPos(screen.topLeft());
  layoutForSize(screen.size());
  // The source view's rectangle, mapped through the scene into the preview's own coordinates, is
  // where the flip starts.
  const QRectF source = mapRectFromScene(view->mapRectToScene(view->boundingRect()));
  const QImage look = imageFromView(view);
  // The snapshot serves as the thumbnail only when none was set.
  if (m_thumbImage.isNull())
    m_thumbImage = look;
  m_imageView->setImage(m_thumbImage);
  // The zoomable view stays hidden and takes no input while the flip runs.
  m_imageView->setUserInteractionEnabled(false);
  m_imageView->hide();
  // Added to the scene and given the filter only when it is not already there, so a repeated show
  // on the same scene installs no second filter.
  if (scene != this->scene()) {
    scene->addItem(this);
    // Filters work only between items of one scene.
    m_imageView->installSceneEventFilter(this);
  }

  m_flip =
      new ImageFlipView(look, m_thumbImage, source, flipTarget(m_thumbImage, boundingRect()), this);
  // The flip's progress runs from 0 to 1 over 600 ms with ease in and out; its end calls
  // flipDidStop.
  animateValue(
      this, 0, 1, kFlipMs, [this](qreal progress) { m_flip->setProgress(progress); },
      [this] { flipDidStop(); }, QEasingCurve::InOutQuad);
  update();
  return true;
}

void QNImagePreView::flipDidStop() {
  // Clearing m_flip lets paint draw the backdrop and lets releases close the preview.
  delete m_flip;
  m_flip = nullptr;
  m_imageView->show();
  update();
  loadImage();
}

void QNImagePreView::loadImage() {
  if (m_imageUrl.isEmpty() || !m_manager)
    return; // nothing will come: no spinner
  if (!m_loadingView) {
    m_loadingView = new QNActivityIndicator(this);
    m_loadingView->setCenter(boundingRect().center());
  }
  m_loadingView->show();
  m_loadingView->startAnimating();
  m_manager->loadImageWithDelegate(this, m_imageUrl);
}

void QNImagePreView::imageDidLoad(const QImage &image, const QString &url, bool) {
  // A result for any address other than the current one is dropped.
  if (url != m_imageUrl)
    return;
  m_loadingView->stopAnimating();
  m_loadingView->hide();
  // A null picture leaves the thumbnail in place and the clip button hidden.
  if (image.isNull())
    return;
  m_extractBtn->show();
  m_imageView->setImage(image);
  m_imageView->setUserInteractionEnabled(true);
  m_imageView->restoreCenterPoint(centerOfView(m_imageView), 1);
}

void QNImagePreView::imageZoomableViewSingleTappedInImage(ZoomableImageView *, bool inImage) {
  if (!inImage)
    dismiss(true);
}

void QNImagePreView::taped() {
  dismiss(true);
}

void QNImagePreView::dismiss(bool animated) {
  // A second dismiss, from a tap during a fade or after extract, returns here.
  if (m_dismissing)
    return;
  m_dismissing = true;
  // Fades from the current opacity, over 250 ms when animated and 10 ms otherwise, then deletes
  // the preview.
  animateValue(
      this, opacity(), 0, animated ? kFadeMs : kQuickFadeMs,
      [this](qreal value) { setOpacity(value); }, [this] { deleteLater(); });
}

void QNImagePreView::extract() {
  if (m_dismissing)
    return;
  // The picture is scaled to at most 900 points on a side before it is handed over.
  const QImage picture = scaleImageToSize(m_imageView->image(), kMaxExtractSide);
  QRectF frame(QPointF(), picture.deviceIndependentSize());
  frame.moveCenter(mapToScene(boundingRect().center()));
  Q_EMIT imageExtracted(picture, frame);
  NotificationCenter::defaultCenter().postNotification(
      kWebviewExtractImageNotification, this,
      {{kExcerptImageKey, QVariant::fromValue(picture)}, {kExcerptFrameInWindowKey, frame}});
  UsageAnalytics::shared().event(QStringLiteral("grabImage_weibo"));
  dismiss(false);
}

QRectF QNImagePreView::boundingRect() const {
  return {QPointF(), m_size};
}

void QNImagePreView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  if (!m_flip)
    painter->fillRect(boundingRect(), kBackdrop);
}

// The backdrop: it takes every press (nothing below the preview gets one) and closes the preview
// on a release, unless the preview is still opening or already closing.
void QNImagePreView::mousePressEvent(QGraphicsSceneMouseEvent *event) {
  event->accept();
}

void QNImagePreView::mouseReleaseEvent(QGraphicsSceneMouseEvent *event) {
  // Releases during the flip, or outside the bounds, do not close the preview.
  if (!m_flip && boundingRect().contains(event->pos()))
    taped();
}

// The clip button takes only clicks, which a touch becomes when no item takes it: so the picture
// lets a touch on the shown button go.
bool QNImagePreView::sceneEventFilter(QGraphicsItem *, QEvent *event) {
  if (event->type() != QEvent::TouchBegin || !m_extractBtn->isVisible())
    return false;
  auto *touch = static_cast<QTouchEvent *>(event);
  // Only the first touch point is tested against the visible button.
  const QPointF at = m_extractBtn->mapFromScene(touch->points().first().scenePosition());
  if (!m_extractBtn->boundingRect().contains(at))
    return false;
  event->ignore();
  return true;
}
