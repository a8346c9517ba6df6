#pragma once

class QImage;

// Keeps a picture in the user's pictures folder (PictureAlbum, in the folder
// MediaFolder names) from a worker, one save at a time for the whole app, and
// then tells the user with a notice: "SAVED" or "PICTURE NOT SAVED". Called on
// the main thread; the notice comes on it.
namespace PictureAlbumSaver {
void saveWithNotice(const QImage &picture);
} // namespace PictureAlbumSaver
