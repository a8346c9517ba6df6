/*
 * Opens a media file with FFmpeg in two steps. openFile opens the file and finds its best stream
 * of a kind together with that stream's decoder; openDecoder needs both and builds and opens a
 * codec context for them. Both return FFmpeg's negative error codes, which ffmpegError turns into
 * text.
 */
#include "FFmpegInput.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

FFmpegInput::~FFmpegInput() {
  // Both calls accept null contexts, so an input that failed to open, or never opened, can still
  // be destroyed.
  avcodec_free_context(&codec);
  avformat_close_input(&format);
}

int FFmpegInput::openFile(const QString &path, AVMediaType kind) {
  const QByteArray name = QFile::encodeName(path);
  int error = avformat_open_input(&format, name.constData(), nullptr, nullptr);
  if (error >= 0)
    error = avformat_find_stream_info(format, nullptr);
  if (error >= 0)
    error = streamIndex = av_find_best_stream(format, kind, -1, -1, &decoder, 0);
  return error;
}

int FFmpegInput::openDecoder(int threads) {
  codec = avcodec_alloc_context3(decoder);
  if (!codec)
    return AVERROR(ENOMEM);
  // stream() indexes format's streams with streamIndex, so this needs a successful openFile first.
  const int error = avcodec_parameters_to_context(codec, stream()->codecpar);
  if (error < 0)
    return error;
  if (threads > 0)
    codec->thread_count = threads;
  return avcodec_open2(codec, decoder, nullptr);
}

AVStream *FFmpegInput::stream() const {
  return format->streams[streamIndex];
}

QString ffmpegError(int code) {
  // Zero-filled so the buffer holds a terminated string.
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return QString::fromUtf8(text);
}
