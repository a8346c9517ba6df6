#include "SampleLandscape.h"
#include "common/FolderPaths.h"
#include "media/ChannelTables.h"
#include "media/FilterLooks.h"
#include "media/PixelBands.h"
#include "media/QNFilterLine.h"

#include <QImage>
#include <benchmark/benchmark.h>

// The filter screen's work: a tap on the strip filters the preview copy of the
// photo, here an 8-megapixel camera picture (3264 by 2448) scaled down to its
// 2000 by 1500; OK hands that picture back, or filters it once more when
// pressed before the preview caught up. filter runs a look over the
// whole camera picture, for the filters' own speed. lut_floor is the least
// any per-channel look can cost on the preview copy: one 256-entry table per
// channel, in the same row bands.

namespace {
const QImage &photo() {
  static const QImage image = renderSampleLandscape(QSize(3264, 2448));
  return image;
}
const QImage &previewPicture() {
  static const QImage image = renderSampleLandscape(QSize(2000, 1500));
  return image;
}
void useResources() {
  static const bool done = [] {
    setResourceFolder(QUILL_RESOURCE_DIR);
    return true;
  }();
  (void)done;
}

void lut_floor(benchmark::State &state) {
  const QImage &source = previewPicture();
  ChannelTables tables = ChannelTables::fromFunction([](float v) { return v * v; });
  for (auto _ : state) {
    QImage target(source.size(), source.format());
    const PixelRows in(source);
    const PixelRows out(target);
    const int width = source.width();
    forEachRowBand(source.height(), [&](int first, int end) {
      for (int y = first; y < end; ++y) {
        const QRgb *from = in.row(y);
        QRgb *to = out.row(y);
        for (int x = 0; x < width; ++x) {
          const QRgb p = from[x];
          to[x] = 0xff000000u | (uint(tables.red[(p >> 16) & 0xff]) << 16) |
                  (uint(tables.green[(p >> 8) & 0xff]) << 8) | tables.blue[p & 0xff];
        }
      }
    });
    benchmark::DoNotOptimize(target.constBits());
  }
}

// The chain of a look over the whole camera picture.
void filter(benchmark::State &state) {
  useResources();
  const QNFilterLine line(int(state.range(0)));
  const QImage &source = photo();
  for (auto _ : state)
    benchmark::DoNotOptimize(line.imageByFilteringImage(source).constBits());
  state.SetLabel(FilterLooks::title(int(state.range(0))).toStdString());
}

// A tap on the strip: the chain switches from the last look to this one and
// filters the preview copy.
void filter_preview(benchmark::State &state) {
  useResources();
  const int look = int(state.range(0));
  QNFilterLine line(0);
  const QImage &source = previewPicture();
  for (auto _ : state) {
    line.setFilterType(look);
    benchmark::DoNotOptimize(line.imageByFilteringImage(source).constBits());
    state.PauseTiming();
    line.setFilterType(0);
    state.ResumeTiming();
  }
  state.SetLabel(FilterLooks::title(look).toStdString());
}
} // namespace

BENCHMARK(lut_floor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(filter)->DenseRange(0, 35)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(filter_preview)->DenseRange(0, 35)->Unit(benchmark::kMillisecond)->UseRealTime();
