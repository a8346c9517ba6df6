/*
 * Keeps one process-wide factory in a function-local static, which create() uses before falling
 * back to the microphone capture.
 */
#include "media/AudioCapture.h"

#include "media/MicrophoneCapture.h"

namespace {
AudioCapture::Factory &captureFactory() {
  static AudioCapture::Factory factory;
  return factory;
}
} // namespace

std::unique_ptr<AudioCapture> AudioCapture::create() {
  if (const auto &factory = captureFactory())
    return factory();
  return std::make_unique<MicrophoneCapture>();
}

void AudioCapture::setFactory(Factory factory) {
  captureFactory() = std::move(factory);
}

AudioCapture::~AudioCapture() = default;
