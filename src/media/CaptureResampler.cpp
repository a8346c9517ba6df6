/*
 * Wraps libswresample: the constructor maps the Qt sample format and sets up a conversion from the
 * device's channels and rate to mono 16-bit at TakeEncoder::sampleRate, freeing the context on any
 * failure so that isValid() is false. convert() adds incoming bytes to the held partial frame,
 * resamples only whole frames and keeps the rest; flush() drops partial bytes and drains what the
 * filter still holds.
 */
#include "media/CaptureResampler.h"

#include "common/DiagnosticLog.h"
#include "media/TakeEncoder.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace {
// Formats with no libswresample counterpart map to NONE, which the constructor rejects.
AVSampleFormat sampleFormat(QAudioFormat::SampleFormat format) {
  switch (format) {
  case QAudioFormat::UInt8:
    return AV_SAMPLE_FMT_U8;
  case QAudioFormat::Int16:
    return AV_SAMPLE_FMT_S16;
  case QAudioFormat::Int32:
    return AV_SAMPLE_FMT_S32;
  case QAudioFormat::Float:
    return AV_SAMPLE_FMT_FLT;
  default:
    return AV_SAMPLE_FMT_NONE;
  }
}
} // namespace

CaptureResampler::CaptureResampler(const QAudioFormat &format)
    : m_frameBytes(format.bytesPerFrame()) {
  const AVSampleFormat inFormat = sampleFormat(format.sampleFormat());
  if (inFormat == AV_SAMPLE_FMT_NONE || format.channelCount() < 1 || format.sampleRate() < 1) {
    QUILL_LOG_ERROR("capture format", "Qt", format.sampleFormat(), "unreadable input format");
    return;
  }
  AVChannelLayout out, in;
  // Default layouts by count: 1 channel gives mono output, and the device's count picks the
  // standard layout for that many channels.
  av_channel_layout_default(&out, 1);
  av_channel_layout_default(&in, format.channelCount());
  int error = swr_alloc_set_opts2(&m_resampler, &out, AV_SAMPLE_FMT_S16, TakeEncoder::sampleRate,
                                  &in, inFormat, format.sampleRate(), 0, nullptr);
  av_channel_layout_uninit(&in);
  if (error >= 0)
    error = swr_init(m_resampler);
  if (error < 0) {
    QUILL_LOG_ERROR("capture resampler", "FFmpeg", error, "could not be set up");
    // swr_free sets the pointer to null, which is what isValid() tests.
    swr_free(&m_resampler);
  }
}

CaptureResampler::~CaptureResampler() {
  swr_free(&m_resampler);
}

std::vector<qint16> CaptureResampler::convert(QByteArrayView bytes) {
  if (!isValid())
    return {};
  m_partialFrame.append(bytes);
  // With 4-byte stereo Int16 frames and 10 bytes held, 2 frames are converted and 2 bytes wait for
  // the next piece.
  const int frames = int(m_partialFrame.size() / m_frameBytes);
  const auto *source = reinterpret_cast<const uint8_t *>(m_partialFrame.constData());
  std::vector<qint16> out = resample(&source, frames);
  // Removed only after resampling, because source points into this buffer.
  m_partialFrame.remove(0, qsizetype(frames) * m_frameBytes);
  return out;
}

std::vector<qint16> CaptureResampler::flush() {
  // Bytes short of a whole frame cannot be converted, so they are dropped.
  m_partialFrame.clear();
  if (!isValid())
    return {};
  return resample(nullptr, 0);
}

// Hands frames (none: what the resampler still holds) to the resampler and
// takes all it gives back.
std::vector<qint16> CaptureResampler::resample(const uint8_t **source, int frames) {
  // One spare place, so that swr_convert always takes the frames in.
  const int room = qMax(swr_get_out_samples(m_resampler, frames), 0) + 1;
  std::vector<qint16> out(static_cast<size_t>(room));
  auto *target = reinterpret_cast<uint8_t *>(out.data());
  const int made = swr_convert(m_resampler, &target, room, source, frames);
  // A negative swr_convert result, an error, leaves an empty vector.
  out.resize(size_t(qMax(made, 0)));
  return out;
}
