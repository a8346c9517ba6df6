#pragma once

#include "media/AudioOutput.h"

#include <QAudioDevice>
#include <memory>

class QAudioSink;

// The system's default audio output through Qt Multimedia, in the device's
// preferred rate and channel count with 16-bit samples.
class SystemAudioOutput : public AudioOutput {
  Q_OBJECT
public:
  // Null when the machine has no audio output.
  static std::unique_ptr<SystemAudioOutput> create();
  ~SystemAudioOutput() override;

  QAudioFormat format() const override { return m_format; }
  bool start(QIODevice *source) override;
  void suspend() override;
  void resume() override;
  void stop() override;
  void setVolume(double volume) override;
  qint64 playedMicroseconds() const override;

private:
  SystemAudioOutput(const QAudioDevice &device, const QAudioFormat &format);
  void stateChanged();

  QAudioDevice m_device;
  QAudioFormat m_format;
  std::unique_ptr<QAudioSink> m_sink;
  QIODevice *m_source = nullptr;
  double m_volume = 1;
};
