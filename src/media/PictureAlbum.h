#pragma once

#include <QString>

class QImage;

// The user's saved pictures: the pictures folder of MediaFolder (the
// "picturesFolder" key of the defaults, else the platform's pictures folder).
// A picture is stored as a new PNG named "Quill <date> <time>.png", with " 2",
// " 3", ... before the suffix when that name is taken, written atomically; an
// existing file is never replaced. Values only: any thread, one save at a time.
namespace PictureAlbum {
// The new file's path, or empty (logged) when the picture could not be written.
QString save(const QImage &picture, const QString &folder);
} // namespace PictureAlbum
