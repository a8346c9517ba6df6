#pragma once

#include <QVariantMap>

class ImagePickerController;

// The owner of a picture picker. The picker never closes itself: the owner
// removes it.
class ImagePickerControllerDelegate {
public:
  // A picture was chosen: info holds "UIImagePickerControllerMediaType"
  // ("public.image") and "UIImagePickerControllerOriginalImage" (QImage). A
  // movie: "public.movie" and "UIImagePickerControllerMediaURL" (a file QUrl).
  virtual void imagePickerController(ImagePickerController *picker,
                                     const QVariantMap &didFinishPickingMediaWithInfo) = 0;
  // The picker's cancel button.
  virtual void imagePickerControllerDidCancel(ImagePickerController *) {}

protected:
  ~ImagePickerControllerDelegate() = default;
};
