/*
 * Encodes a picture as JPEG in memory, giving an empty array for a null picture. A picture with
 * alpha is first painted over white on an opaque copy with the same pixel ratio.
 */
#include "SharePicture.h"

#include <QBuffer>
#include <QPainter>

namespace SharePicture {
QByteArray jpeg(const QImage &picture, int quality) {
  if (picture.isNull())
    return {};
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.hasAlphaChannel()) {
    picture.save(&buffer, "JPEG", quality);
    return data;
  }
  QImage flat(picture.size(), QImage::Format_RGB32);
  flat.setDevicePixelRatio(picture.devicePixelRatio());
  flat.fill(Qt::white);
  {
    // The painter is scoped so it finishes drawing before the copy is encoded.
    QPainter painter(&flat);
    painter.drawImage(QPointF(), picture);
  }
  flat.save(&buffer, "JPEG", quality);
  return data;
}
} // namespace SharePicture
