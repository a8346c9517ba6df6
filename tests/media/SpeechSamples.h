#pragma once

#include "media/AudioDecoder.h"
#include "media/TakeEncoder.h"

#include <QDir>
#include <QFile>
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

// A 16-bit PCM WAV file of these mono samples.
inline QByteArray wavBytes(const std::vector<qint16> &samples, int rate) {
  QByteArray out;
  auto put32 = [&](quint32 v) { out.append(reinterpret_cast<const char *>(&v), 4); };
  auto put16 = [&](quint16 v) { out.append(reinterpret_cast<const char *>(&v), 2); };
  const auto dataBytes = quint32(samples.size() * 2);
  out.append("RIFF");
  put32(36 + dataBytes);
  out.append("WAVEfmt ");
  put32(16);
  put16(1); // PCM
  put16(1); // mono
  put32(quint32(rate));
  put32(quint32(rate * 2));
  put16(2);
  put16(16);
  out.append("data");
  put32(dataBytes);
  out.append(reinterpret_cast<const char *>(samples.data()), qsizetype(dataBytes));
  return out;
}

// A tone of the given length, loud enough to be heard.
inline std::vector<qint16> toneSamples(double seconds, int rate) {
  std::vector<qint16> samples(size_t(seconds * rate));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = qint16(8000 * std::sin(2 * M_PI * 440 * double(i) / rate));
  return samples;
}

inline bool writeBytes(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
