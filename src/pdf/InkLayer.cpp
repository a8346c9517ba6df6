/*
 * Finds the inked rectangle of a sketch, crops it and maps it into layer points; read does the
 * same for a stored file. A sketch in any format other than ARGB32 is converted first, so that the
 * scan can read every pixel as a QRgb.
 */
#include "InkLayer.h"

#include "store/StoredPicture.h"

namespace {
// The smallest rectangle holding every pixel that is not fully clear; empty when none is.
QRect inkBounds(const QImage &picture) {
  // The bounds start inverted so that the first inked row sets all four. bottom stays -1 when no
  // row has ink.
  int top = picture.height(), bottom = -1, left = picture.width(), right = -1;
  for (int y = 0; y < picture.height(); ++y) {
    const auto *row = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
    int first = -1, last = -1;
    for (int x = 0; x < picture.width(); ++x) {
      if (qAlpha(row[x]) != 0) {
        first = first < 0 ? x : first;
        last = x;
      }
    }
    if (first < 0)
      continue;
    top = qMin(top, y);
    bottom = y;
    left = qMin(left, first);
    right = qMax(right, last);
  }
  // A QRect made from two corners includes both of them, so ink only at (5,7) gives a 1 by 1
  // rectangle.
  return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}
} // namespace

InkLayer InkLayer::fromSketch(const QImage &sketch, const QSizeF &layerSize) {
  if (sketch.isNull() || layerSize.isEmpty())
    return {};
  const bool readable = sketch.format() == QImage::Format_ARGB32 ||
                        sketch.format() == QImage::Format_ARGB32_Premultiplied;
  const QImage pixels = readable ? sketch : sketch.convertToFormat(QImage::Format_ARGB32);
  const QRect bounds = inkBounds(pixels);
  if (bounds.isEmpty())
    return {};
  // Pixels per point on each axis. A 1536-pixel-wide sketch over a 768-point layer gives 2, so
  // pixel x 200 lands at point 100.
  const qreal xScale = pixels.width() / layerSize.width();
  const qreal yScale = pixels.height() / layerSize.height();
  InkLayer layer;
  // The crop is converted again, so a premultiplied sketch ends up as straight ARGB32.
  layer.picture = pixels.copy(bounds).convertToFormat(QImage::Format_ARGB32);
  layer.frame = QRectF(bounds.x() / xScale, bounds.y() / yScale, bounds.width() / xScale,
                       bounds.height() / yScale);
  return layer;
}

InkLayer InkLayer::read(const QString &path, const QSizeF &layerSize) {
  return fromSketch(StoredPicture::read(path), layerSize);
}
