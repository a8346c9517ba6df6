#pragma once

#include "ImageLoadDelegate.h"

#include <QGraphicsObject>
#include <QImage>
#include <QPointer>
#include <QString>
#include <functional>

class ImageCacheManager;
class QNActivityIndicator;

// A picture named by a web address, fitted into the view keeping its aspect and centred. While
// the picture loads a gray spinner turns in the middle; an address that gives no picture leaves
// the view empty. A tap runs the action, if one is set.
//
// The view asks its manager (the shared one unless given another) and withdraws from it when it
// changes address or is destroyed.
class ImageLoadView : public QGraphicsObject, public ImageLoadDelegate {
  Q_OBJECT
public:
  explicit ImageLoadView(const QSizeF &size, QGraphicsItem *parent = nullptr,
                         ImageCacheManager *manager = nullptr);
  ~ImageLoadView() override;

  QSizeF size() const { return m_size; }
  void setSize(const QSizeF &size);

  const QString &imageUrl() const { return m_imageUrl; }
  // Shows the picture of url; the same address again does nothing, even after a failure.
  void setImageUrl(const QString &url);
  // Drops the picture shown and loads url, even when it is the current address.
  void loadImage(const QString &url);
  void cancelImageRequest();

  void showLoading();
  void hideLoading();
  bool isLoading() const;
  // Made on first use.
  QNActivityIndicator *indicatorView();

  QImage image() const { return m_image; }
  void setImage(const QImage &image);
  void setAction(std::function<void()> action) { m_action = std::move(action); }

  void imageDidLoad(const QImage &image, const QString &url, bool usingCache) override;

  QRectF boundingRect() const override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

Q_SIGNALS:
  void imageViewDidStartLoadImage();
  // Sent before the picture is shown, also when the address gave none.
  void imageViewDidLoadImage();

protected:
  void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
  QPointer<ImageCacheManager> m_manager;
  QSizeF m_size;
  QString m_imageUrl;
  QImage m_image;
  QNActivityIndicator *m_indicator = nullptr;
  std::function<void()> m_action;
};
