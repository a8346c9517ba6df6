#pragma once

#include "CoverCustomizeViewDelegate.h"

#include "common/NotificationCenter.h"
#include "media/ImageFilterViewControllerDelegate.h"
#include "media/ImagePickerController.h"
#include "media/ImagePickerControllerDelegate.h"

#include <QGraphicsWidget>
#include <QImage>
#include <QPointer>
#include <functional>

class CoverCustomizeView;
class QNButton;

// The first page of the new-notebook pager: the cover as it will stand on the
// shelf (the cover picture filling the view, the name plate, the title being
// typed, today's year and month.day), kept live by the
// "bookCoverTitleUpdateNotifi" notifications. Its buttons make a photo cover:
// a photo from the camera (offered only with a video input) or the pictures
// folder, picked in the shared popover, run through the filter screen there,
// then framed in a CoverCustomizeView laid under the name plate. Confirming
// makes the framed picture the cover and runs coverUpdateAction; cancelling
// keeps the cover. Main thread only.
class CoverPreviewView : public QGraphicsWidget,
                         private ImagePickerControllerDelegate,
                         private ImageFilterViewControllerDelegate,
                         private CoverCustomizeViewDelegate {
  Q_OBJECT
public:
  explicit CoverPreviewView(QGraphicsItem *parent = nullptr);
  ~CoverPreviewView() override;

  QImage cover() const { return m_cover; }
  void setCover(const QImage &cover);
  QString title() const { return m_title; }
  void setTitle(const QString &title);
  QString yearText() const { return m_year; }
  QString dateText() const { return m_date; }
  // Run after the user confirms a photo cover.
  std::function<void()> coverUpdateAction;

  // Null on a machine without a camera.
  QNButton *cameraButton() const { return m_cameraButton; }
  QNButton *albumButton() const { return m_albumButton; }
  ImagePickerController *imagePicker() const { return m_imagePicker; }
  // Made on the first photo that reaches the framing; shown while framing.
  CoverCustomizeView *coverCustomizeView() const { return m_customize; }
  bool isFraming() const;

  void takePhoto();
  void photoAlbum();

  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
  void resizeEvent(QGraphicsSceneResizeEvent *event) override;

private:
  void presentPicker(int source, QNButton *from);
  void setPhotoButtonsVisible(bool visible);
  void endFraming();

  void imagePickerController(ImagePickerController *picker, const QVariantMap &info) override;
  void imagePickerControllerDidCancel(ImagePickerController *picker) override;
  void filterControllerCanceled(ImageFilterViewController *) override {}
  void filterController(ImageFilterViewController *controller, const QVariantMap &info) override;
  void coverCustomizeView(CoverCustomizeView *view, const QImage &finishWithImage) override;
  void coverCustomizeViewCanceled(CoverCustomizeView *view) override;

  QImage m_cover;
  QString m_title;
  QString m_year;
  QString m_date;
  QGraphicsItem *m_plate;
  QNButton *m_cameraButton = nullptr;
  QNButton *m_albumButton;
  QPointer<ImagePickerController> m_imagePicker;
  QPointer<QObject> m_filter; // the filter screen on the picker, if any
  CoverCustomizeView *m_customize = nullptr;
  NotificationObservation m_titleUpdates;
};
