#pragma once

#include "media/AudioDecoder.h"
#include "media/TakeEncoder.h"

#include <QDir>
#include <QProcess>
#include <cmath>
#include <vector>

// Speech spoken at test time by espeak-ng, as the recorder's 16 kHz mono
// samples. Empty when espeak-ng could not speak: the tests then fail, as it
// is one of the build's declared dependencies.
inline std::vector<qint16> spokenSamples(const QString &folder, const QString &text) {
  const QString wav = QDir(folder).filePath(QStringLiteral("speech.wav"));
  QProcess espeak;
  espeak.start(QStringLiteral("espeak-ng"), {QStringLiteral("-w"), wav, text});
  if (!espeak.waitForFinished(60000) || espeak.exitStatus() != QProcess::NormalExit ||
      espeak.exitCode() != 0)
    return {};
  return AudioDecoder::decodeInt16(wav, TakeEncoder::sampleRate, 1);
}

// Root mean square of each window of the signal, from offset on.
template <typename Sample>
std::vector<double> rmsEnvelope(const std::vector<Sample> &signal, size_t offset, size_t window,
                                size_t windows, double scale) {
  std::vector<double> envelope;
  for (size_t w = 0; w < windows; ++w) {
    double sum = 0;
    for (size_t i = 0; i < window; ++i) {
      const size_t at = offset + w * window + i;
      const double v = at < signal.size() ? signal[at] * scale : 0.0;
      sum += v * v;
    }
    envelope.push_back(std::sqrt(sum / window));
  }
  return envelope;
}

inline double correlation(const std::vector<double> &a, const std::vector<double> &b) {
  const size_t n = std::min(a.size(), b.size());
  double meanA = 0, meanB = 0;
  for (size_t i = 0; i < n; ++i) {
    meanA += a[i] / n;
    meanB += b[i] / n;
  }
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < n; ++i) {
    ab += (a[i] - meanA) * (b[i] - meanB);
    aa += (a[i] - meanA) * (a[i] - meanA);
    bb += (b[i] - meanB) * (b[i] - meanB);
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}
