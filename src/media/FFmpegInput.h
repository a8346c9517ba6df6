#pragma once

#include <QString>

extern "C" {
#include <libavutil/avutil.h>
}

struct AVCodec;
struct AVCodecContext;
struct AVFormatContext;
struct AVStream;

// A file opened with FFmpeg at its best stream of one kind, with that stream's decoder; both
// freed on destruction. Opening takes two steps, so that a caller can tell a file FFmpeg cannot
// read from a stream it cannot decode.
class FFmpegInput {
public:
  FFmpegInput() = default;
  ~FFmpegInput();
  FFmpegInput(const FFmpegInput &) = delete;
  FFmpegInput &operator=(const FFmpegInput &) = delete;

  // Opens the file and finds its best stream of that kind; FFmpeg's error code when negative.
  int openFile(const QString &path, AVMediaType kind);
  // Opens the found stream's decoder on that many threads (0: FFmpeg's choice).
  int openDecoder(int threads = 0);
  AVStream *stream() const;

  AVFormatContext *format = nullptr;
  AVCodecContext *codec = nullptr;
  int streamIndex = -1;

private:
  const AVCodec *decoder = nullptr;
};

// FFmpeg's text for an error code.
QString ffmpegError(int code);
