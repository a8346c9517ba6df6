/*
 * Runs one row filter, or a chain of them, over a picture band by band. It writes either into a
 * new image shaped like the source or back into the picture itself.
 */
#include "RowFilter.h"

#include "PixelBands.h"

QImage RowFilter::apply(const QImage &source) const {
  QImage target = blankLike(source);
  // A chain of one. The same banded pass serves single filters and fused chains.
  mapRows({this}, source, target);
  return target;
}

bool RowFilter::filterInPlace(QImage &image) const {
  mapRows({this}, image, image);
  // Always true, because the row pass has no way to fail.
  return true;
}

void RowFilter::mapRows(const std::vector<const RowFilter *> &filters, const QImage &source,
                        QImage &target) {
  const PixelRows in(source);
  const PixelRows out(target);
  const int width = source.width();
  const int height = source.height();
  forEachRowBand(height, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      const QRgb *from = in.row(y);
      QRgb *to = out.row(y);
      for (const RowFilter *filter : filters) {
        filter->mapRow(from, to, width, y, height);
        // The next filter reads the row this one just wrote in the target, so the chain matches
        // running each filter in turn.
        from = to;
      }
    }
  });
}
