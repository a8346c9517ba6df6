#pragma once

#include "media/ImageFilterViewControllerDelegate.h"
#include "media/ImagePickerControllerDelegate.h"

#include <QObject>
#include <QPointer>

class NotePageController;

// Carries a picture picked through the insert menu to the page: the pick
// opens the filter screen on the picker, and the filtered picture closes the
// popover and becomes a photo through the editor's paste. Lives as a child of
// the picker it serves; the editor is not owned. Main thread.
class InsertPhotoRoute : public QObject,
                         public ImagePickerControllerDelegate,
                         public ImageFilterViewControllerDelegate {
  Q_OBJECT
public:
  InsertPhotoRoute(NotePageController *editor, QObject *parent);

  void imagePickerController(ImagePickerController *picker, const QVariantMap &info) override;
  void imagePickerControllerDidCancel(ImagePickerController *picker) override;
  void filterControllerCanceled(ImageFilterViewController *controller) override;
  void filterController(ImageFilterViewController *controller, const QVariantMap &info) override;

private:
  QPointer<NotePageController> m_editor;
};
