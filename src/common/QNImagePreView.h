#pragma once

#include "ImageLoadDelegate.h"
#include "ZoomableImageViewDelegate.h"

#include <QGraphicsObject>
#include <QImage>
#include <QPointer>
#include <QString>

class ImageCacheManager;
class ImageFlipView;
class QNActivityIndicator;
class QNButton;
class QVariantAnimation;
class ZoomableImageView;

// A full-screen look at a picture named by a web address. showFromView opens it over the whole
// scene with the small picture on screen turning over into its thumbnail, four times as large
// (or as large as fits); input is refused while it turns. Then the full picture loads through the
// image cache under a spinner and replaces the thumbnail in a zoomable view, and the clip button
// appears. A tap beside the picture closes the preview with a fade; the clip button hands the
// picture to the note page (kWebviewExtractImageNotification) and closes it at once.
//
// The preview lives in the scene from showFromView until it has faded out, then deletes itself;
// callers that keep it hold a QPointer. An address that gives no picture stops the spinner and
// leaves the thumbnail without the clip button.
class QNImagePreView : public QGraphicsObject,
                       public ImageLoadDelegate,
                       public ZoomableImageViewDelegate {
  Q_OBJECT
public:
  static constexpr int kFlipMs = 600;
  static constexpr int kFadeMs = 250;
  static constexpr int kQuickFadeMs = 10;
  static constexpr qreal kThumbnailGrowth = 4;
  static constexpr qreal kMaxExtractSide = 900;
  static constexpr qreal kExtractButtonRise = 50; // the button's centre above the bottom edge
  static constexpr qreal kZ = 5e5;                // over every screen, under the alerts

  explicit QNImagePreView(ImageCacheManager *manager = nullptr);
  ~QNImagePreView() override;

  const QString &imageUrl() const { return m_imageUrl; }
  void setImageUrl(const QString &url);
  QImage thumbImage() const { return m_thumbImage; }
  // What the opening turns into; without one, the source view's look.
  void setThumbImage(const QImage &image) { m_thumbImage = image; }

  ZoomableImageView *imageView() const { return m_imageView; }
  QNButton *extractBtn() const { return m_extractBtn; }
  // Made on the first load.
  QNActivityIndicator *loadingView() const { return m_loadingView; }
  // The turning picture while the preview opens, else null.
  ImageFlipView *flipView() const { return m_flip; }

  // Opens the preview over the scene of view, turning out of view. False, and nothing shown,
  // when view is in no scene.
  bool showFromView(QGraphicsItem *view);
  void loadImage();
  void dismiss(bool animated);
  void extract();
  void taped();

  void imageDidLoad(const QImage &image, const QString &url, bool usingCache) override;
  void imageZoomableViewSingleTappedInImage(ZoomableImageView *view, bool inImage) override;

  QRectF boundingRect() const override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

Q_SIGNALS:
  // The clip button's picture (at most kMaxExtractSide points a side) and where it is shown, in
  // scene coordinates; sent just before the hand-over notification.
  void imageExtracted(const QImage &image, const QRectF &frameInScene);

protected:
  void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
  bool sceneEventFilter(QGraphicsItem *watched, QEvent *event) override;

private:
  void layoutForSize(const QSizeF &size);
  void flipDidStop();

  QPointer<ImageCacheManager> m_manager;
  QSizeF m_size;
  QString m_imageUrl;
  QImage m_thumbImage;
  ZoomableImageView *m_imageView;
  QNButton *m_extractBtn;
  QNActivityIndicator *m_loadingView = nullptr;
  ImageFlipView *m_flip = nullptr;
  bool m_dismissing = false;
};
