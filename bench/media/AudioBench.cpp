#include "media/TakeEncoder.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <random>
#include <vector>

// The recorder's work: state.range(0) seconds of 16 kHz mono speech reach the
// encoder in 100 ms pieces, as a microphone hands them over, and stopping
// writes the take. pcm_copy moves the same pieces into a buffer: the least any
// recorder spends on the samples.

namespace {
constexpr int rate = TakeEncoder::sampleRate;
constexpr size_t piece = rate / 10;

// Syllables of a voiced tone with a wandering pitch and falling harmonics,
// four a second, with hiss between them and a pause every few words.
std::vector<qint16> speechLike(int seconds) {
  std::mt19937 random(7);
  std::normal_distribution<double> hiss(0, 600);
  std::vector<qint16> samples(size_t(seconds) * rate);
  double phase = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    const double t = double(i) / rate;
    const double pitch = 140 + 50 * std::sin(2 * M_PI * 0.7 * t);
    phase += 2 * M_PI * pitch / rate;
    double voiced = 0;
    for (int harmonic = 1; harmonic <= 12; ++harmonic)
      voiced += std::sin(harmonic * phase) / harmonic;
    const double syllable = std::max(0.0, std::sin(2 * M_PI * 4 * t));
    const bool pause = std::fmod(t, 3.0) > 2.4;
    const double value =
        pause ? hiss(random) * 0.05 : 6000 * syllable * voiced + hiss(random) * (1 - syllable);
    samples[i] = qint16(std::clamp(value, -32768.0, 32767.0));
  }
  return samples;
}

void record_encode(benchmark::State &state) {
  const std::vector<qint16> speech = speechLike(int(state.range(0)));
  QTemporaryDir folder;
  for (auto _ : state) {
    TakeEncoder encoder(folder.filePath(QStringLiteral("take.caf")));
    for (size_t at = 0; at < speech.size(); at += piece)
      encoder.write(std::span(speech).subspan(at, std::min(piece, speech.size() - at)));
    if (!encoder.finish())
      state.SkipWithError("the take was not written");
  }
  state.SetItemsProcessed(state.iterations() * int64_t(speech.size()));
}
BENCHMARK(record_encode)->Arg(60)->Unit(benchmark::kMillisecond);

void pcm_copy(benchmark::State &state) {
  const std::vector<qint16> speech = speechLike(int(state.range(0)));
  for (auto _ : state) {
    std::vector<qint16> take;
    for (size_t at = 0; at < speech.size(); at += piece) {
      const auto part = std::span(speech).subspan(at, std::min(piece, speech.size() - at));
      take.insert(take.end(), part.begin(), part.end());
    }
    benchmark::DoNotOptimize(take.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(speech.size()));
}
BENCHMARK(pcm_copy)->Arg(60)->Unit(benchmark::kMillisecond);
} // namespace
