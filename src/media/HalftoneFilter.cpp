/*
 * Draws a picture as round dots on black, each filled with the colour at the centre of its square
 * cell. apply sizes the cell from the picture's width and fills the target in bands of rows. Each
 * pixel finds its cell's centre and lies in the dot when it is within the radius of that centre.
 */
#include "HalftoneFilter.h"

#include "PixelBands.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kDotScaling = 0.9f;
}

QImage HalftoneFilter::apply(const QImage &source) const {
  QImage target = blankLike(source);
  const int width = source.width();
  const int height = source.height();
  // Below three pixels a cell would have no room for the black between dots.
  const float cell = std::max(3.0f, cellFraction * width);
  // The dot's diameter is 90% of the cell; for example, a 10-pixel cell gives a radius of 4.5.
  const float radius = 0.5f * kDotScaling * cell;
  const PixelRows in(source);
  const PixelRows out(target);
  forEachRowBand(height, [&](int first, int last) {
    for (int y = first; y < last; ++y) {
      const float py = y + 0.5f;
      // The centre of the cell row holding py; with a cell of 10, py 13.5 gives 15.
      const float centreY = (std::floor(py / cell) + 0.5f) * cell;
      // Clamped because the last cell may reach past the picture's bottom edge.
      const QRgb *sampleRow = in.row(std::clamp(int(centreY), 0, height - 1));
      const float dy = py - centreY;
      QRgb *to = out.row(y);
      for (int x = 0; x < width; ++x) {
        const float px = x + 0.5f;
        const float centreX = (std::floor(px / cell) + 0.5f) * cell;
        const float dx = px - centreX;
        const bool inDot = dx * dx + dy * dy <= radius * radius;
        // The sampled colour is forced opaque; pixels outside a dot are black.
        to[x] =
            inDot ? (sampleRow[std::clamp(int(centreX), 0, width - 1)] | 0xff000000u) : 0xff000000u;
      }
    }
  });
  return target;
}
