#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <span>

// Where a recorder's sound comes from: 16 kHz mono 16-bit PCM, delivered in
// pieces on the main thread between start() and stop(). The recorder knows
// only this interface, so a fake source can drive it in tests.
class AudioCapture : public QObject {
  Q_OBJECT
public:
  enum class Start { Started, NoInput, Failed };
  using Factory = std::function<std::unique_ptr<AudioCapture>()>;

  // The system's microphone, unless a factory was set.
  static std::unique_ptr<AudioCapture> create();
  // Tests replace the microphone; an empty factory restores it.
  static void setFactory(Factory factory);

  using QObject::QObject;
  ~AudioCapture() override;

  // NoInput when the machine has no audio input at all; Failed, with
  // errorString(), when an input exists but could not be opened.
  virtual Start start() = 0;
  // Ends the delivery; harmless when not started.
  virtual void stop() = 0;
  virtual QString errorString() const = 0;

Q_SIGNALS:
  // The piece is only valid during the call.
  void captured(std::span<const qint16> samples);
};
