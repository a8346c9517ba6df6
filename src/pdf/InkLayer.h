#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

// A page's handwriting as an export draws it: only the rectangle of the
// stored sketch that holds ink, as straight ARGB32, the format Qt's PDF
// writer embeds without converting it first; each picture it embeds costs
// by its area, and a page without ink costs none. Values only: made on any
// thread.
struct InkLayer {
  QImage picture; // null when the page has no ink
  QRectF frame;   // where picture goes, in the points of the layer

  // The inked part of sketch, which covers layerSize points whole.
  static InkLayer fromSketch(const QImage &sketch, const QSizeF &layerSize);
  // The same of the stored sketch file at path; no file is no ink.
  static InkLayer read(const QString &path, const QSizeF &layerSize);
};
