#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Reads a picture file the user chose, safely: the file's declared size is
// checked before any pixel is decoded, so a picture claiming more than
// kMaxPixels pixels (or kMaxSide on a side) is refused instead of being
// allocated; the picture is decoded scaled down to fit maxSize and turned
// upright by its orientation tag. A missing, undecodable or refused file reads
// as null with a log line. Pure function of its arguments: any thread.
namespace PictureReader {

constexpr qint64 kMaxPixels = 120'000'000;
constexpr int kMaxSide = 30'000;

QImage read(const QString &path, const QSize &maxSize);
// The middle square of the picture, at most side pixels wide: what a grid of
// thumbnails keeps of each picture.
QImage readSquare(const QString &path, int side);

} // namespace PictureReader
