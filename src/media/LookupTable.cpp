/*
 * fromImage unpacks the 8 by 8 tiles into a dense 64 × 64 × 64 slice array. Then, for each 8-bit
 * blue value, it mixes the two nearest blue slices into a plane, and for each 8-bit green value it
 * mixes two green rows of that plane into the final 64-step red row; bands of blue values are
 * split across forEachRowBand's workers. mapRow then needs only the red position: it reads two
 * neighbouring entries and mixes them. slicePosition is built once and shared by both.
 */
#include "LookupTable.h"

#include "PixelBands.h"

#include <QBuffer>
#include <QImageReader>
#include <array>
#include <cmath>

namespace {
constexpr int kSlices = 64;
constexpr int kPlane = kSlices * kSlices;

// Mixes two 0x00rrggbb colours, weight 0..256 towards b, rounded.
inline quint32 mix(quint32 a, quint32 b, quint32 weight) {
  // Red and blue are mixed together in one word, because the 8-bit gap between them holds each
  // product; adding 0x80 rounds. A weight of 256 returns b exactly.
  const quint32 keep = 256 - weight;
  const quint32 redBlue =
      (((a & 0xff00ffu) * keep + (b & 0xff00ffu) * weight + 0x800080u) >> 8) & 0xff00ffu;
  const quint32 green =
      (((a & 0x00ff00u) * keep + (b & 0x00ff00u) * weight + 0x008000u) >> 8) & 0x00ff00u;
  return redBlue | green;
}

// Where an 8-bit value falls among the 64 slices: the lower slice and the
// weight (0..256) of the one above.
struct SlicePosition {
  std::array<quint16, 256> slice{};
  std::array<quint16, 256> weight{};
  SlicePosition() {
    for (int v = 0; v < 256; ++v) {
      // E.g. v = 128: at = 8064 / 255 ≈ 31.62, so slice 31 with weight round(0.62 × 256) = 160. v
      // = 255 gives slice 63 with weight 0. A weight that rounds up to 256 becomes the next slice
      // with weight 0.
      const double at = v * (kSlices - 1) / 255.0;
      int low = int(at);
      int toHigh = int(std::lround((at - low) * 256.0));
      if (toHigh == 256) {
        ++low;
        toHigh = 0;
      }
      slice[v] = quint16(low);
      weight[v] = quint16(toHigh);
    }
  }
};

const SlicePosition &slicePosition() {
  static const SlicePosition position;
  return position;
}
} // namespace

std::shared_ptr<const LookupTable> LookupTable::fromImage(const QImage &image) {
  if (image.width() != kSide || image.height() != kSide)
    return nullptr;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  std::vector<quint32> slices(kSlices * kPlane);
  for (int blue = 0; blue < kSlices; ++blue) {
    // Blue slice 10 is tile column 2, row 1, so its tile starts at x 128, y 64.
    const int left = (blue % 8) * kSlices;
    const int top = (blue / 8) * kSlices;
    for (int green = 0; green < kSlices; ++green) {
      const auto *row = reinterpret_cast<const QRgb *>(rgb.constScanLine(top + green)) + left;
      for (int red = 0; red < kSlices; ++red)
        slices[(blue * kSlices + green) * kSlices + red] = row[red] & 0x00ffffffu;
    }
  }
  std::shared_ptr<LookupTable> table(new LookupTable);
  // One spare entry after the last row: red 255 reads its neighbour with
  // weight 0, so no read needs a bounds check.
  table->rows.resize(256 * 256 * kSlices + 1, 0);
  const SlicePosition &at = slicePosition();
  forEachRowBand(
      256,
      [&](int firstBlue, int endBlue) {
        std::vector<quint32> plane(kPlane);
        for (int blue = firstBlue; blue < endBlue; ++blue) {
          const quint32 *low = &slices[at.slice[blue] * kPlane];
          // The clamp only matters at slice 63, whose weight is always 0.
          const quint32 *high = &slices[std::min(at.slice[blue] + 1, kSlices - 1) * kPlane];
          for (int i = 0; i < kPlane; ++i)
            plane[i] = mix(low[i], high[i], at.weight[blue]);
          for (int green = 0; green < 256; ++green) {
            const quint32 *below = &plane[at.slice[green] * kSlices];
            const quint32 *above = &plane[std::min(at.slice[green] + 1, kSlices - 1) * kSlices];
            quint32 *row = &table->rows[(green * 256 + blue) * kSlices];
            for (int red = 0; red < kSlices; ++red)
              row[red] = mix(below[red], above[red], at.weight[green]);
          }
        }
      },
      16);
  return table;
}

std::shared_ptr<const LookupTable> LookupTable::fromImageData(const QByteArray &data) {
  QBuffer buffer;
  buffer.setData(data);
  QImageReader reader(&buffer);
  if (reader.size() != QSize(kSide, kSide))
    return nullptr;
  return fromImage(reader.read());
}

void LookupTable::mapRow(const QRgb *from, QRgb *to, int width) const {
  const SlicePosition &position = slicePosition();
  const quint32 *base = rows.data();
  mapRowPixels(from, to, width, [&](QRgb pixel) {
    const int red = (pixel >> 16) & 0xff;
    // Pixel 0x80ff40 reads row (255 × 256 + 0x40) × 64; red 0x80 selects slice 31 with weight 160,
    // so entries 31 and 32 are mixed. At red 255 the second read is entry 64, the next row's first
    // entry or the spare one, with weight 0.
    const quint32 *at = base + (pixel & 0xffff) * kSlices + position.slice[red];
    return mix(at[0], at[1], position.weight[red]);
  });
}
