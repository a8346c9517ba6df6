#include "SampleLandscape.h"
#include "media/PictureReader.h"

#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// The picture grid's work per picture: a camera photo (4000 by 3000 JPEG) made
// into its square thumbnail (203 pixels, a tile of the 320-point picker at
// scale 2). square decodes straight to the thumbnail's size; full_then_scale
// decodes every pixel and scales afterwards, the cost a plain decode would have.
// picked is a tap on a tile: the photo decoded to fit 3000 pixels a side.

namespace {
constexpr int kSide = 203;

const QString &photoPath() {
  static QTemporaryDir folder;
  static const QString path = [] {
    const QString file = folder.filePath(QStringLiteral("photo.jpg"));
    renderSampleLandscape(QSize(4000, 3000)).save(file, "JPEG", 90);
    return file;
  }();
  return path;
}

void square(benchmark::State &state) {
  const QString &path = photoPath();
  for (auto _ : state)
    benchmark::DoNotOptimize(PictureReader::readSquare(path, kSide));
}

void full_then_scale(benchmark::State &state) {
  const QString &path = photoPath();
  for (auto _ : state) {
    const QImage full(path);
    const int side = std::min(full.width(), full.height());
    benchmark::DoNotOptimize(
        full.copy((full.width() - side) / 2, (full.height() - side) / 2, side, side)
            .scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
}

void picked(benchmark::State &state) {
  const QString &path = photoPath();
  for (auto _ : state)
    benchmark::DoNotOptimize(PictureReader::read(path, QSize(3000, 3000)));
}
} // namespace

BENCHMARK(square)->Unit(benchmark::kMillisecond);
BENCHMARK(full_then_scale)->Unit(benchmark::kMillisecond);
BENCHMARK(picked)->Unit(benchmark::kMillisecond);
