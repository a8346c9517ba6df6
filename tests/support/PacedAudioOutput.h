#pragma once

#include "media/AudioOutput.h"

#include <QIODevice>
#include <QPointer>

// An output without a sound card: it consumes its source only when the test
// advances it, at the format's rate, and reports drained() when the source is
// used up. The last one made is reachable through last(), so a test can
// advance the player a widget or panel made.
class PacedAudioOutput : public AudioOutput {
  Q_OBJECT
public:
  explicit PacedAudioOutput(int sampleRate = 16000, int channels = 1);
  ~PacedAudioOutput() override;

  // Makes every player play through a new PacedAudioOutput, until the
  // returned guard is dropped.
  struct Install {
    Install();
    ~Install();
  };
  static PacedAudioOutput *last();

  QAudioFormat format() const override { return m_format; }
  bool start(QIODevice *source) override;
  void suspend() override { m_suspended = true; }
  void resume() override { m_suspended = false; }
  void stop() override;
  void setVolume(double volume) override { m_volume = volume; }
  qint64 playedMicroseconds() const override;

  // Plays ms of sound if started and not suspended.
  void advance(int ms);
  bool isRunning() const { return m_source && !m_suspended; }
  double volume() const { return m_volume; }

private:
  QAudioFormat m_format;
  QPointer<QIODevice> m_source;
  qint64 m_playedFrames = 0;
  bool m_suspended = false;
  double m_volume = 1;
};
