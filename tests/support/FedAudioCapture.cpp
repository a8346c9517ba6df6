/*
 * Lets tests stand in for the microphone. Install sets the AudioCapture factory to make
 * FedAudioCapture objects with a preset start() answer, and clears it when dropped. Each new
 * object records itself for last() through a QPointer, which turns null once that object is
 * deleted.
 */
#include "FedAudioCapture.h"

namespace {
QPointer<FedAudioCapture> &lastCapture() {
  static QPointer<FedAudioCapture> capture;
  return capture;
}
} // namespace

FedAudioCapture::FedAudioCapture() {
  lastCapture() = this;
}

FedAudioCapture::~FedAudioCapture() = default;

FedAudioCapture::Install::Install(Start answer) {
  AudioCapture::setFactory([answer] {
    auto capture = std::make_unique<FedAudioCapture>();
    capture->answer = answer;
    return capture;
  });
}

FedAudioCapture::Install::~Install() {
  AudioCapture::setFactory({});
}

FedAudioCapture *FedAudioCapture::last() {
  return lastCapture();
}

AudioCapture::Start FedAudioCapture::start() {
  running = answer == Start::Started;
  return answer;
}

void FedAudioCapture::feed(std::span<const qint16> samples) {
  while (!samples.empty()) {
    // Pieces of at most 1600 samples, e.g. 4000 samples go out as 1600, 1600 and 800, whether
    // running or not.
    const size_t count = std::min<size_t>(1600, samples.size());
    Q_EMIT captured(samples.first(count));
    samples = samples.subspan(count);
  }
}
