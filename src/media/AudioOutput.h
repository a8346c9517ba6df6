#pragma once

#include <QAudioFormat>
#include <QObject>

class QIODevice;

// Where a player's sound goes: interleaved 16-bit PCM in format(), pulled
// from a device the player owns. The player knows only this interface, so
// tests can play through an output that consumes at a rate they control.
// Main thread.
class AudioOutput : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  ~AudioOutput() override;

  // The rate and channel count the samples must come in (Int16 always).
  virtual QAudioFormat format() const = 0;
  // Plays from the source's current position; false when the output cannot play.
  virtual bool start(QIODevice *source) = 0;
  virtual void suspend() = 0;
  virtual void resume() = 0;
  // Ends playing; harmless when not started.
  virtual void stop() = 0;
  virtual void setVolume(double volume) = 0;
  // The sound played since start(), in microseconds; pauses add nothing.
  virtual qint64 playedMicroseconds() const = 0;

Q_SIGNALS:
  // Everything of the source has been played.
  void drained();
};
