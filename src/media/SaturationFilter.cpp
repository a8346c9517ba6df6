/*
 * Desaturates or boosts colour by scaling each channel's distance from the pixel's luminance. The
 * scale is a fixed-point weight in 1/256 steps: 256 leaves colour as it is, and 0 gives grey.
 */
#include "SaturationFilter.h"

#include "PixelBands.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<const SaturationFilter> SaturationFilter::greyScale() {
  return std::make_shared<SaturationFilter>(0.0f);
}

SaturationFilter::SaturationFilter(float saturation)
    : weight(int(std::lround(saturation * 256.0f))) {}

namespace {
QUILL_VECTOR_KERNEL void saturateRow(const QRgb *from, QRgb *to, int width, int colourWeight) {
  mapRowPixels(from, to, width, [colourWeight](QRgb pixel) {
    const int red = qRed(pixel), green = qGreen(pixel), blue = qBlue(pixel);
    const int luminance = luminanceOf(pixel);
    auto channel = [&](int value) {
      // Adding 128 before the shift rounds the result. Red 200 at luminance 100 with weight 128
      // gives 100 + ((12800 + 128) >> 8) = 150. Weights above 256 can overshoot, hence the clamp.
      return uint(
          std::clamp(luminance + (((value - luminance) * colourWeight + 128) >> 8), 0, 255));
    };
    return (channel(red) << 16) | (channel(green) << 8) | channel(blue);
  });
}
} // namespace

void SaturationFilter::mapRow(const QRgb *from, QRgb *to, int width, int, int) const {
  saturateRow(from, to, width, weight);
}
