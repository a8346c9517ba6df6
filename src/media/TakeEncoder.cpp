/*
 * Encodes 16-bit mono takes at sampleRate into AAC-LC with FFmpeg and keeps every packet in memory
 * until finish() writes a CAF file atomically. write() turns samples into floats and packs them
 * into frames of the encoder's fixed size, sending each frame once it is full. finish() sends one
 * silent frame if nothing was written, then the partial last frame, then the flush, and only then
 * writes the file. Any encoder error marks the codec failed, after which write and finish return
 * false. cancel() drops the codec and deletes the file at the path.
 */
#include "TakeEncoder.h"

#include "FFmpegInput.h"
#include "common/AtomicFile.h"
#include "common/DiagnosticLog.h"
#include "media/CafWriter.h"
#include "media/MediaFileName.h"

#include <QDir>
#include <QFile>
#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

namespace {
// The recorder's "maximum quality": ample for speech at 16 kHz.
constexpr int bitRate = 48000;
} // namespace

struct TakeEncoder::Codec {
  AVCodecContext *context = nullptr;
  AVFrame *frame = nullptr;
  AVPacket *packet = nullptr;
  int filled = 0; // samples waiting in frame
  CafAacStream stream;
  bool failed = false;

  ~Codec() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
  }

  bool open() {
    const AVCodec *codec = avcodec_find_encoder_by_name("aac");
    if (!codec) {
      QUILL_LOG_ERROR("audio encoder", "FFmpeg", AVERROR_ENCODER_NOT_FOUND, "aac");
      return false;
    }
    // Failures reach our own log; the encoder's notes at its close are not for the user.
    av_log_set_level(AV_LOG_ERROR);
    context = avcodec_alloc_context3(codec);
    frame = av_frame_alloc();
    packet = av_packet_alloc();
    // On any allocation failure this returns false, and the destructor frees whichever of the
    // three were made.
    if (!context || !frame || !packet)
      return false;
    context->sample_rate = sampleRate;
    context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    context->bit_rate = bitRate;
    context->profile = FF_PROFILE_AAC_LOW;
    // One channel, matching the mono samples write() supplies.
    av_channel_layout_default(&context->ch_layout, 1);
    if (const int error = avcodec_open2(context, codec, nullptr); error < 0) {
      QUILL_LOG_ERROR("audio encoder", "FFmpeg", error, ffmpegError(error));
      return false;
    }
    frame->format = context->sample_fmt;
    frame->sample_rate = sampleRate;
    // Frames hold exactly the encoder's frame size, which is the count write() fills them to.
    frame->nb_samples = context->frame_size;
    av_channel_layout_copy(&frame->ch_layout, &context->ch_layout);
    if (const int error = av_frame_get_buffer(frame, 0); error < 0) {
      QUILL_LOG_ERROR("audio encoder", "FFmpeg", error, ffmpegError(error));
      return false;
    }
    stream.sampleRate = sampleRate;
    stream.channels = 1;
    stream.framesPerPacket = context->frame_size;
    // The encoder's initial padding is recorded as priming, so readers can skip that delay at the
    // start.
    stream.primingFrames = context->initial_padding;
    stream.audioSpecificConfig =
        QByteArray(reinterpret_cast<const char *>(context->extradata), context->extradata_size);
    return true;
  }

  // Sends one frame (or, with none, the end of the stream) and keeps every
  // packet the encoder gives back.
  bool encode(AVFrame *input) {
    // A null input tells the encoder the stream has ended, and the loop then drains whatever it
    // still holds.
    int error = avcodec_send_frame(context, input);
    while (error >= 0) {
      error = avcodec_receive_packet(context, packet);
      // EAGAIN means it wants more input and EOF means the flush is done; neither is an error.
      if (error == AVERROR(EAGAIN) || error == AVERROR_EOF)
        return true;
      if (error >= 0) {
        stream.packets.append(
            QByteArray(reinterpret_cast<const char *>(packet->data), packet->size));
        av_packet_unref(packet);
      }
    }
    QUILL_LOG_ERROR("audio encoding", "FFmpeg", error, ffmpegError(error));
    failed = true;
    return false;
  }

  // A take stopped before any sound still holds one frame of silence, all of
  // it priming and padding: readers refuse a packet table without packets.
  bool sendSilence() {
    if (av_frame_make_writable(frame) < 0)
      return false;
    std::fill_n(reinterpret_cast<float *>(frame->data[0]), context->frame_size, 0.0f);
    frame->nb_samples = context->frame_size;
    frame->pts = 0;
    return encode(frame);
  }

  bool sendFilledFrame() {
    frame->nb_samples = filled;
    // pts counts samples. validFrames already includes this frame, so subtracting filled gives its
    // first sample. With 1024-sample frames, after 2500 samples the last frame of 452 gets pts
    // 2048.
    frame->pts = stream.validFrames - filled;
    filled = 0;
    return encode(frame);
  }
};

TakeEncoder::TakeEncoder(QString path)
    : m_path(std::move(path)), m_codec(std::make_unique<Codec>()) {
  // A codec that fails to open is dropped, so isValid() stays false and every later call refuses.
  if (!m_codec->open())
    m_codec.reset();
}

TakeEncoder::~TakeEncoder() = default;

QString TakeEncoder::newTakePath(const QString &folder) {
  return MediaFileName::newPath(folder, QStringLiteral(".caf"));
}

bool TakeEncoder::isValid() const {
  return m_codec && !m_codec->failed;
}

bool TakeEncoder::write(std::span<const qint16> samples) {
  if (!isValid())
    return false;
  Codec &codec = *m_codec;
  while (!samples.empty()) {
    // The encoder may still hold the previous frame, so the frame is made writable before
    // refilling starts.
    if (codec.filled == 0 && av_frame_make_writable(codec.frame) < 0) {
      QUILL_LOG_ERROR("audio encoding", "FFmpeg", AVERROR(ENOMEM), "frame buffer");
      codec.failed = true;
      return false;
    }
    const auto room = size_t(codec.context->frame_size - codec.filled);
    const size_t count = std::min(room, samples.size());
    auto *out = reinterpret_cast<float *>(codec.frame->data[0]) + codec.filled;
    for (size_t i = 0; i < count; ++i)
      out[i] = samples[i] / 32768.0f;
    codec.filled += int(count);
    codec.stream.validFrames += qint64(count);
    samples = samples.subspan(count);
    // Only a full frame is sent; a partial one waits for more samples or for finish().
    if (codec.filled == codec.context->frame_size && !codec.sendFilledFrame())
      return false;
  }
  return true;
}

bool TakeEncoder::finish() {
  if (!isValid())
    return false;
  Codec &codec = *m_codec;
  if (codec.stream.validFrames == 0 && !codec.sendSilence())
    return false;
  if (codec.filled > 0 && !codec.sendFilledFrame())
    return false;
  // The null frame flushes the encoder's last packets.
  if (!codec.encode(nullptr))
    return false;
  const bool written = writeFileAtomically(m_path, CafWriter::aacFile(codec.stream));
  // The codec is released whatever the write gave, so a second finish() returns false.
  m_codec.reset();
  return written;
}

void TakeEncoder::cancel() {
  m_codec.reset();
  // Removes any file already written at the path.
  QFile::remove(m_path);
}
