#include "MovieFrameReader.h"

#include "FFmpegInput.h"
#include "PictureReader.h"
#include "common/DiagnosticLog.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {
// Enough for a frame after a long run of other streams' packets; a file that
// gives none by then is not read further.
constexpr int kMaxPackets = 2000;

// The file's video stream with its decoder and the frame being decoded; all
// freed on scope exit.
struct OpenedMovie : FFmpegInput {
  AVPacket *packet = av_packet_alloc();
  AVFrame *frame = av_frame_alloc();

  ~OpenedMovie() {
    av_frame_free(&frame);
    av_packet_free(&packet);
  }

  int open(const QString &path) {
    const int error = openFile(path, AVMEDIA_TYPE_VIDEO);
    if (error < 0)
      return error;
    if (!packet || !frame)
      return AVERROR(ENOMEM);
    return openDecoder(1);
  }

  // Decodes up to the first frame; 0 when frame holds it.
  int firstFrame() {
    for (int packets = 0; packets < kMaxPackets; ++packets) {
      int error = avcodec_receive_frame(codec, frame);
      if (error != AVERROR(EAGAIN))
        return error;
      error = av_read_frame(format, packet);
      if (error == AVERROR_EOF) {
        avcodec_send_packet(codec, nullptr); // drains what the decoder holds
        continue;
      }
      if (error < 0)
        return error;
      if (packet->stream_index == streamIndex)
        avcodec_send_packet(codec, packet);
      av_packet_unref(packet);
    }
    return AVERROR_INVALIDDATA;
  }
};

QImage scaled(const AVFrame *frame, const QSize &size) {
  QImage picture(size, QImage::Format_RGB32);
  SwsContext *scaler =
      sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), size.width(),
                     size.height(), AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!scaler || picture.isNull()) {
    sws_freeContext(scaler);
    return {};
  }
  uint8_t *target[4] = {picture.bits(), nullptr, nullptr, nullptr};
  const int lines[4] = {int(picture.bytesPerLine()), 0, 0, 0};
  sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, target, lines);
  sws_freeContext(scaler);
  return picture;
}

// The first frame at the size fit gives for the frame's own size.
template <typename Fit> QImage readFitted(const QString &path, Fit fit) {
  OpenedMovie movie;
  int error = movie.open(path);
  if (error >= 0)
    error = movie.firstFrame();
  if (error < 0) {
    QUILL_LOG_ERROR("movie: not readable", "FFmpeg", error, path + ": " + ffmpegError(error));
    return {};
  }
  const QSize declared(movie.frame->width, movie.frame->height);
  if (declared.isEmpty() ||
      qint64(declared.width()) * declared.height() > PictureReader::kMaxPixels) {
    QUILL_LOG_ERROR("movie: not readable", "FFmpeg", 0, path + QStringLiteral(": frame size"));
    return {};
  }
  return scaled(movie.frame, fit(declared));
}
} // namespace

namespace MovieFrameReader {

QImage read(const QString &path, const QSize &maxSize) {
  return readFitted(path, [maxSize](const QSize &declared) {
    return declared.width() > maxSize.width() || declared.height() > maxSize.height()
               ? declared.scaled(maxSize, Qt::KeepAspectRatio).expandedTo(QSize(1, 1))
               : declared;
  });
}

QImage readSquare(const QString &path, int side) {
  if (side <= 0)
    return {};
  const QImage frame = readFitted(path, [side](const QSize &declared) {
    return std::min(declared.width(), declared.height()) > side
               ? declared.scaled(side, side, Qt::KeepAspectRatioByExpanding)
               : declared;
  });
  const int square = std::min(frame.width(), frame.height());
  return frame.copy((frame.width() - square) / 2, (frame.height() - square) / 2, square, square);
}

} // namespace MovieFrameReader
