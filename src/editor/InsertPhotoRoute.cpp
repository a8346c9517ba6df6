#include "InsertPhotoRoute.h"

#include "NotePageController.h"
#include "media/ImageFilterViewController.h"
#include "media/ImagePickerController.h"
#include "sketch/PopoverItem.h"

#include <QImage>

InsertPhotoRoute::InsertPhotoRoute(NotePageController *editor, QObject *parent)
    : QObject(parent), m_editor(editor) {}

void InsertPhotoRoute::imagePickerController(ImagePickerController *picker,
                                             const QVariantMap &info) {
  const QImage picture =
      info.value(QStringLiteral("UIImagePickerControllerOriginalImage")).value<QImage>();
  if (info.value(QStringLiteral("UIImagePickerControllerMediaType")).toString() !=
          QStringLiteral("public.image") ||
      picture.isNull())
    return;
  picker->setNavigationBarHidden(false);
  auto *filter = new ImageFilterViewController(picture);
  filter->setDelegate(this);
  const QPointer<ImageFilterViewController> target(filter);
  picker->pushViewController(filter, filter->title(), filter->rightButtonTitle(), [target] {
    if (target)
      target->commit();
  });
}

void InsertPhotoRoute::imagePickerControllerDidCancel(ImagePickerController *) {
  PopoverItem::sharedPopover()->dismiss(true);
}

void InsertPhotoRoute::filterControllerCanceled(ImageFilterViewController *) {
  PopoverItem::sharedPopover()->dismiss(true);
}

void InsertPhotoRoute::filterController(ImageFilterViewController *, const QVariantMap &info) {
  const QImage picture = info.value(QStringLiteral("kFilteredImage")).value<QImage>();
  // Closing the popover lets the picker, and this route with it, go later.
  PopoverItem::sharedPopover()->dismiss(true);
  if (m_editor && !picture.isNull())
    m_editor->pasteData(picture);
}
