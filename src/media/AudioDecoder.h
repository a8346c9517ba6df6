#pragma once

#include <QString>
#include <optional>
#include <vector>

// What a sound file holds, as its container and codec tell it.
struct AudioFileInfo {
  QString formatName; // the container, as FFmpeg names it ("caf", "wav")
  QString codecName;  // the stream's codec ("aac", "pcm_s16le")
  int sampleRate = 0;
  int channels = 0;
  double seconds = 0;
};

// Reads any sound file FFmpeg reads and hands back its first audio stream as
// interleaved samples at the rate and channel count asked for. A file that is
// missing, empty, not audio, or shorter than its header says (cut off while
// being written or copied) gives nothing, with a log line.
class AudioDecoder {
public:
  static std::optional<AudioFileInfo> probe(const QString &path);
  static std::vector<qint16> decodeInt16(const QString &path, int sampleRate, int channels);
  static std::vector<float> decodeFloat(const QString &path, int sampleRate, int channels);
};
