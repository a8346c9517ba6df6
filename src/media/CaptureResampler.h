#pragma once

#include <QAudioFormat>
#include <QByteArrayView>
#include <cstdint>
#include <vector>

struct SwrContext;

// Turns raw interleaved PCM in an input device's format into the recorder's
// 16 kHz mono 16-bit samples: channels are mixed down, samples converted and
// the rate resampled. Bytes of a frame split between two pieces are kept for
// the next piece.
class CaptureResampler {
public:
  explicit CaptureResampler(const QAudioFormat &format);
  ~CaptureResampler();

  // False (with a log line) for a format it cannot read.
  bool isValid() const { return m_resampler != nullptr; }
  std::vector<qint16> convert(QByteArrayView bytes);
  // Ends the input: the samples still held in the resampler's filter. A
  // capture makes a new resampler for each start.
  std::vector<qint16> flush();

  CaptureResampler(const CaptureResampler &) = delete;
  CaptureResampler &operator=(const CaptureResampler &) = delete;

private:
  std::vector<qint16> resample(const uint8_t **source, int frames);

  SwrContext *m_resampler = nullptr;
  int m_frameBytes = 0;
  QByteArray m_partialFrame;
};
