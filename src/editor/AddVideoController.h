#pragma once

#include "media/ImagePickerControllerDelegate.h"

#include <QObject>
#include <QPointer>
#include <QRectF>

class NotePageController;
class QUrl;
class VideoWidget;

// Carries a movie picked through the insert menu to the page: the movie
// picker's answer closes the popover and, when it names a movie, puts a video
// widget of 385 by 296 points centred at (384, 512) on the editor's page, as
// its active widget (undoably, as any widget added). The widget keeps a copy
// of a picked file; a movie the camera recorded for it is not kept twice.
// Lives as a child of the picker it serves; the editor is not owned. Main
// thread.
class AddVideoController : public QObject, public ImagePickerControllerDelegate {
  Q_OBJECT
public:
  static constexpr QRectF kFrame{384 - 385 / 2.0, 512 - 296 / 2.0, 385, 296};

  AddVideoController(NotePageController *editor, QObject *parent);

  void imagePickerController(ImagePickerController *picker, const QVariantMap &info) override;
  void imagePickerControllerDidCancel(ImagePickerController *picker) override;

  // The movie at url as a new active widget on the editor's page; null
  // without a page to put it on.
  static VideoWidget *placeVideo(NotePageController *editor, const QUrl &url);

private:
  QPointer<NotePageController> m_editor;
};
