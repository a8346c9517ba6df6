#pragma once

#include <QString>
#include <memory>
#include <span>

// Encodes a recorder's take as it comes: 16 kHz mono PCM in pieces, in the
// order recorded (a paused recorder simply feeds nothing), to MPEG-4 AAC. The
// file "<name>.caf" appears only on finish(), whole, by an atomic write;
// until then the packets stay in memory, so that a cancelled or failed take
// leaves nothing behind.
class TakeEncoder {
public:
  static constexpr int sampleRate = 16000;

  explicit TakeEncoder(QString path);
  ~TakeEncoder();

  // A new take file in folder, named by the digest of the current time
  // (MediaFileName: never one given out before in this run).
  static QString newTakePath(const QString &folder);

  // False (with a log line) when the encoder could not be opened or failed.
  bool isValid() const;
  bool write(std::span<const qint16> samples);
  // Encodes what is left and writes the file. False when nothing was written.
  bool finish();
  // Drops the take and deletes any earlier take at the path.
  void cancel();

  const QString &path() const { return m_path; }

  TakeEncoder(const TakeEncoder &) = delete;
  TakeEncoder &operator=(const TakeEncoder &) = delete;

private:
  struct Codec;
  QString m_path;
  std::unique_ptr<Codec> m_codec;
};
