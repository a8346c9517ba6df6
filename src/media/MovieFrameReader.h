#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Reads the first picture of a movie file the user chose, through FFmpeg: a
// file with no video stream, one that does not decode, or one whose frames
// claim more pixels than a picture may have (PictureReader::kMaxPixels) reads
// as null with a log line, so a null answer means "not a movie". Pure function
// of its arguments: any thread.
namespace MovieFrameReader {

// The first frame scaled down to fit maxSize, its shape kept.
QImage read(const QString &path, const QSize &maxSize);
// The middle square of the first frame, at most side pixels wide.
QImage readSquare(const QString &path, int side);

} // namespace MovieFrameReader
