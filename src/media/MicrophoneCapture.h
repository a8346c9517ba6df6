#pragma once

#include "media/AudioCapture.h"

#include <memory>

class CaptureResampler;
class QAudioSource;
class QIODevice;

// The system's default audio input through Qt Multimedia. It asks for 16 kHz
// mono 16-bit PCM; a device that cannot give that records in its preferred
// format, which CaptureResampler turns into the recorder's samples.
class MicrophoneCapture : public AudioCapture {
  Q_OBJECT
public:
  explicit MicrophoneCapture(QObject *parent = nullptr);
  ~MicrophoneCapture() override;

  Start start() override;
  void stop() override;
  QString errorString() const override { return m_error; }

private:
  void readAvailable();

  std::unique_ptr<QAudioSource> m_source;
  std::unique_ptr<CaptureResampler> m_resampler;
  QIODevice *m_input = nullptr; // owned by m_source
  QString m_error;
};
