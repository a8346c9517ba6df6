#pragma once

#include "media/AudioCapture.h"

#include <QPointer>

// Stands in for the microphone: answers start() as told and hands over what
// the test feeds it, whether started or not. The last one made is reachable
// through last(), so a test can feed the capture a screen made.
class FedAudioCapture : public AudioCapture {
  Q_OBJECT
public:
  FedAudioCapture();
  ~FedAudioCapture() override;

  // Makes every AudioCapture::create() give a new FedAudioCapture answering
  // start() with answer, until the guard is dropped.
  struct Install {
    explicit Install(Start answer = Start::Started);
    ~Install();
  };
  static FedAudioCapture *last();

  Start answer = Start::Started;
  bool running = false;

  Start start() override;
  void stop() override { running = false; }
  QString errorString() const override { return QStringLiteral("input busy"); }

  // In pieces of a tenth of a second, as a sound card delivers them.
  void feed(std::span<const qint16> samples);
};
