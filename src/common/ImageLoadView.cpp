/*
 * Shows a picture, got through an image cache manager, in a fixed-size graphics item, with a
 * spinner while it loads. loadImage withdraws any earlier request, clears the picture, starts the
 * spinner and registers this view with the manager as its delegate. imageDidLoad takes the result
 * only if it is for the current address. Then it stops the spinner, signals and shows the picture.
 */
#include "ImageLoadView.h"

#include "ImageCacheManager.h"
#include "QNActivityIndicator.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

ImageLoadView::ImageLoadView(const QSizeF &size, QGraphicsItem *parent, ImageCacheManager *manager)
    : QGraphicsObject(parent),
      m_manager(manager ? manager : ImageCacheManager::sharedImageCacheManager()), m_size(size) {}

// m_manager is a QPointer, so a manager already destroyed is skipped here.
ImageLoadView::~ImageLoadView() {
  if (m_manager)
    m_manager->removeObserver(this, m_imageUrl);
}

void ImageLoadView::setSize(const QSizeF &size) {
  prepareGeometryChange();
  m_size = size;
  if (m_indicator)
    m_indicator->setCenter(boundingRect().center());
}

void ImageLoadView::setImageUrl(const QString &url) {
  if (url != m_imageUrl)
    loadImage(url);
}

void ImageLoadView::loadImage(const QString &url) {
  // This has to come before m_imageUrl changes, because the withdrawal names the old address; done
  // afterwards, it would withdraw the new request.
  cancelImageRequest();
  m_imageUrl = url;
  setImage({});
  // An empty address or no manager leaves the view empty, with no spinner and no start signal.
  if (url.isEmpty() || !m_manager)
    return;
  showLoading();
  m_manager->loadImageWithDelegate(this, url);
  Q_EMIT imageViewDidStartLoadImage();
}

void ImageLoadView::cancelImageRequest() {
  hideLoading();
  if (m_manager)
    m_manager->removeObserver(this, m_imageUrl);
}

void ImageLoadView::showLoading() {
  indicatorView()->show();
  m_indicator->startAnimating();
}

void ImageLoadView::hideLoading() {
  if (!m_indicator)
    return;
  m_indicator->stopAnimating();
  m_indicator->hide();
}

bool ImageLoadView::isLoading() const {
  return m_indicator && m_indicator->isVisible();
}

QNActivityIndicator *ImageLoadView::indicatorView() {
  if (!m_indicator) {
    m_indicator = new QNActivityIndicator(this);
    m_indicator->setColor(Qt::gray);
    m_indicator->setCenter(boundingRect().center());
  }
  return m_indicator;
}

void ImageLoadView::setImage(const QImage &image) {
  m_image = image;
  update();
}

void ImageLoadView::imageDidLoad(const QImage &image, const QString &url, bool) {
  // A late result for an earlier address is dropped, so it cannot replace the current picture.
  if (url != m_imageUrl)
    return;
  hideLoading();
  Q_EMIT imageViewDidLoadImage();
  setImage(image);
}

QRectF ImageLoadView::boundingRect() const {
  return QRectF(QPointF(), m_size);
}

void ImageLoadView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  if (m_image.isNull())
    return;
  QSizeF fitted = m_image.deviceIndependentSize();
  // For example, a 400x200 picture in a 100x100 view becomes 100x50, centred from y 25 to 75.
  fitted.scale(m_size, Qt::KeepAspectRatio);
  QRectF target(QPointF(), fitted);
  target.moveCenter(boundingRect().center());
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->drawImage(target, m_image);
}

void ImageLoadView::mousePressEvent(QGraphicsSceneMouseEvent *event) {
  // Accepting the press makes the scene send the release to this item; without an action the press
  // goes on to items below.
  if (m_action)
    event->accept();
  else
    event->ignore();
}

void ImageLoadView::mouseReleaseEvent(QGraphicsSceneMouseEvent *event) {
  // A release outside the bounds, after a drag off the view, runs nothing.
  if (m_action && boundingRect().contains(event->pos()))
    m_action();
}
