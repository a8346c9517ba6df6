/*
 * Delegate glue between the picker, its filter screen and the editor. A pick pushes the filter
 * screen with this route as its delegate, and either cancel dismisses the shared popover. A
 * filtered picture dismisses the popover and is pasted into the editor.
 */
#include "InsertPhotoRoute.h"

#include "NotePageController.h"
#include "media/ImagePickerController.h"
#include "sketch/PopoverItem.h"

#include <QImage>

InsertPhotoRoute::InsertPhotoRoute(NotePageController *editor, QObject *parent)
    : QObject(parent), m_editor(editor) {}

void InsertPhotoRoute::imagePickerController(ImagePickerController *picker,
                                             const QVariantMap &info) {
  picker->pushFilterScreen(info, this);
}

void InsertPhotoRoute::imagePickerControllerDidCancel(ImagePickerController *) {
  PopoverItem::sharedPopover()->dismiss(true);
}

void InsertPhotoRoute::filterControllerCanceled(ImageFilterViewController *) {
  PopoverItem::sharedPopover()->dismiss(true);
}

void InsertPhotoRoute::filterController(ImageFilterViewController *, const QVariantMap &info) {
  // A missing or non-image kFilteredImage value yields a null QImage, which is dropped below.
  const QImage picture = info.value(QStringLiteral("kFilteredImage")).value<QImage>();
  // Closing the popover lets the picker, and this route with it, go later.
  PopoverItem::sharedPopover()->dismiss(true);
  if (m_editor && !picture.isNull())
    m_editor->pasteData(picture);
}
