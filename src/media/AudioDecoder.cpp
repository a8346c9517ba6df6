#include "AudioDecoder.h"

#include "FFmpegInput.h"
#include "common/DiagnosticLog.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace {
// One opened file with its audio stream's decoder; closes all on scope exit.
struct OpenedAudio : FFmpegInput {
  bool open(const QString &path) {
    int error = openFile(path, AVMEDIA_TYPE_AUDIO);
    if (error < 0) {
      QUILL_LOG_ERROR("audio file", "FFmpeg", error, path + ": " + ffmpegError(error));
      return false;
    }
    error = openDecoder();
    if (error < 0) {
      QUILL_LOG_ERROR("audio decoder", "FFmpeg", error, path + ": " + ffmpegError(error));
      return false;
    }
    return true;
  }

  // The length the container's header gives, in frames at rate; 0 when it
  // gives none, or only a guess from the bit rate.
  qint64 declaredFrames(int rate) const {
    if (stream()->duration == AV_NOPTS_VALUE ||
        format->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE)
      return 0;
    return av_rescale_q(stream()->duration, stream()->time_base, AVRational{1, rate});
  }
};

// Decodes the whole stream through libswresample into out, as raw bytes of
// outFormat. False (with a log line) when the decoder could not be set up or
// the file ends inside a packet.
bool decodeAll(OpenedAudio &audio, AVSampleFormat outFormat, int rate, int channels,
               QByteArray &out, const QString &path) {
  AVChannelLayout layout, inLayout;
  av_channel_layout_default(&layout, channels);
  // Files that only count their channels (WAV without a channel mask) get
  // the usual layout for that count.
  if (audio.codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
    av_channel_layout_default(&inLayout, audio.codec->ch_layout.nb_channels);
  else
    av_channel_layout_copy(&inLayout, &audio.codec->ch_layout);
  SwrContext *resampler = nullptr;
  int error = swr_alloc_set_opts2(&resampler, &layout, outFormat, rate, &inLayout,
                                  audio.codec->sample_fmt, audio.codec->sample_rate, 0, nullptr);
  av_channel_layout_uninit(&inLayout);
  if (error >= 0)
    error = swr_init(resampler);
  if (error < 0) {
    QUILL_LOG_ERROR("audio resampler", "FFmpeg", error, ffmpegError(error));
    swr_free(&resampler);
    return false;
  }
  const int bytesPerFrame = av_get_bytes_per_sample(outFormat) * channels;
  AVPacket *packet = av_packet_alloc();
  AVFrame *frame = av_frame_alloc();

  auto convert = [&](const uint8_t **input, int count) {
    const int room = swr_get_out_samples(resampler, count);
    if (room <= 0)
      return;
    const qsizetype start = out.size();
    out.resize(start + qsizetype(room) * bytesPerFrame);
    auto *target = reinterpret_cast<uint8_t *>(out.data() + start);
    const int made = swr_convert(resampler, &target, room, input, count);
    out.resize(start + qsizetype(qMax(made, 0)) * bytesPerFrame);
  };
  auto drainDecoder = [&] {
    while (avcodec_receive_frame(audio.codec, frame) >= 0) {
      convert(const_cast<const uint8_t **>(frame->extended_data), frame->nb_samples);
      av_frame_unref(frame);
    }
  };

  bool damaged = false, cut = false;
  while (!cut && av_read_frame(audio.format, packet) >= 0) {
    // The demuxer marks a packet the file ends in the middle of.
    cut = packet->flags & AV_PKT_FLAG_CORRUPT;
    if (!cut && packet->stream_index == audio.streamIndex) {
      // A damaged packet is skipped; what decodes around it is kept.
      if (const int sent = avcodec_send_packet(audio.codec, packet); sent < 0 && !damaged) {
        damaged = true;
        QUILL_LOG_ERROR("audio data", "FFmpeg", sent, path + ": " + ffmpegError(sent));
      }
      drainDecoder();
    }
    av_packet_unref(packet);
  }
  avcodec_send_packet(audio.codec, nullptr);
  drainDecoder();
  convert(nullptr, 0);

  av_frame_free(&frame);
  av_packet_free(&packet);
  swr_free(&resampler);
  if (cut)
    QUILL_LOG_ERROR("audio data", "FFmpeg", AVERROR_INVALIDDATA, path + ": cut short");
  return !cut;
}

template <typename Sample>
std::vector<Sample> decode(const QString &path, AVSampleFormat format, int rate, int channels) {
  OpenedAudio audio;
  QByteArray bytes;
  if (!audio.open(path) || !decodeAll(audio, format, rate, channels, bytes, path))
    return {};
  if (bytes.isEmpty()) {
    QUILL_LOG_ERROR("audio data", "FFmpeg", AVERROR_INVALIDDATA, path + ": no sound");
    return {};
  }
  const qint64 frames = bytes.size() / qsizetype(sizeof(Sample) * channels);
  if (const qint64 declared = audio.declaredFrames(rate); frames < declared - rate / 10) {
    QUILL_LOG_ERROR("audio data", "FFmpeg", AVERROR_INVALIDDATA,
                    path +
                        QStringLiteral(": cut short, %1 of %2 frames").arg(frames).arg(declared));
    return {};
  }
  const auto *begin = reinterpret_cast<const Sample *>(bytes.constData());
  return std::vector<Sample>(begin, begin + bytes.size() / qsizetype(sizeof(Sample)));
}
} // namespace

std::optional<AudioFileInfo> AudioDecoder::probe(const QString &path) {
  OpenedAudio audio;
  if (!audio.open(path))
    return std::nullopt;
  const AVStream *stream = audio.stream();
  AudioFileInfo info;
  info.formatName = QString::fromUtf8(audio.format->iformat->name);
  info.codecName = QString::fromUtf8(avcodec_get_name(stream->codecpar->codec_id));
  info.sampleRate = stream->codecpar->sample_rate;
  info.channels = stream->codecpar->ch_layout.nb_channels;
  if (stream->duration != AV_NOPTS_VALUE)
    info.seconds = double(stream->duration) * av_q2d(stream->time_base);
  else if (audio.format->duration != AV_NOPTS_VALUE)
    info.seconds = double(audio.format->duration) / AV_TIME_BASE;
  return info;
}

std::vector<qint16> AudioDecoder::decodeInt16(const QString &path, int sampleRate, int channels) {
  return decode<qint16>(path, AV_SAMPLE_FMT_S16, sampleRate, channels);
}

std::vector<float> AudioDecoder::decodeFloat(const QString &path, int sampleRate, int channels) {
  return decode<float>(path, AV_SAMPLE_FMT_FLT, sampleRate, channels);
}
