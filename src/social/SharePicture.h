#pragma once

#include <QByteArray>
#include <QImage>

// The JPEG data of a picture to share, on a white ground (JPEG keeps no
// transparency); a picture without alpha is encoded as it is, without a
// copy. Any thread: share screens call it on a worker.
namespace SharePicture {
QByteArray jpeg(const QImage &picture, int quality);
}
