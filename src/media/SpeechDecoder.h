#pragma once

#include "media/RecognizerSettings.h"

#include <QString>
#include <memory>
#include <span>

// One offline recogniser: 16-bit mono PCM at the settings' rate goes in, in
// pieces, between begin() and end(); end() gives the best hypothesis, or an
// empty string when nothing was said. Loading the model is slow, so one
// decoder serves utterance after utterance; each starts afresh, so the same
// recording always gives the same text. Not thread-safe: it belongs to
// the thread that uses it. A decoder whose model could not be loaded logs it
// once and hears nothing.
class SpeechDecoder {
public:
  explicit SpeechDecoder(const RecognizerSettings &settings);
  ~SpeechDecoder();

  bool isLoaded() const;
  void begin();
  void feed(std::span<const qint16> samples);
  QString end();

  // The whole utterance at once.
  QString recognize(std::span<const qint16> samples);

  SpeechDecoder(const SpeechDecoder &) = delete;
  SpeechDecoder &operator=(const SpeechDecoder &) = delete;

private:
  struct Engine;
  std::unique_ptr<Engine> m_engine;
  bool m_inUtterance = false;
};
