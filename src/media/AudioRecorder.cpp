/*
 * Records takes from an AudioCapture into a TakeEncoder. record() starts the capture and opens a
 * new encoder unless it is resuming from a pause. receive() writes each piece and updates the
 * level meter, and stop() or cancel() ends the take. The written sample count gives the elapsed
 * time. setState emits stateChanged only on a real change.
 */
#include "media/AudioRecorder.h"

#include "media/AudioCapture.h"
#include "media/RecordTimeText.h"
#include "media/TakeEncoder.h"

#include <QFile>
#include <algorithm>
#include <cmath>

QString AudioRecorder::noInputText() {
  return tr("Audio input hardware not available");
}

AudioRecorder::AudioRecorder(std::unique_ptr<AudioCapture> capture, QString folder, QObject *parent)
    : QObject(parent), m_capture(std::move(capture)), m_folder(std::move(folder)) {
  connect(m_capture.get(), &AudioCapture::captured, this, &AudioRecorder::receive);
}

// An unfinished take is dropped; the encoder writes nothing before finish().
AudioRecorder::~AudioRecorder() {
  m_capture->stop();
}

AudioRecorder::RecordResult AudioRecorder::record() {
  if (m_state == State::Recording)
    return RecordResult::Recording;
  // Capture is started before the encoder is made, so an encoder failure below must stop it again.
  switch (m_capture->start()) {
  case AudioCapture::Start::NoInput:
    return RecordResult::NoInput;
  case AudioCapture::Start::Failed:
    m_error = m_capture->errorString();
    return RecordResult::Failed;
  case AudioCapture::Start::Started:
    break;
  }
  // Resuming from a pause keeps the encoder and the sample count, so the same take continues.
  if (m_state != State::Paused) {
    // A take path is chosen only while none is set; once set, later takes reuse it.
    if (m_path.isEmpty())
      m_path = TakeEncoder::newTakePath(m_folder);
    auto encoder = std::make_unique<TakeEncoder>(m_path);
    if (!encoder->isValid()) {
      m_capture->stop();
      m_error = tr("The recording could not be encoded.");
      return RecordResult::Failed;
    }
    m_encoder = std::move(encoder);
    m_samples = 0;
  }
  m_level = 0;
  setState(State::Recording);
  return RecordResult::Recording;
}

void AudioRecorder::pause() {
  if (m_state != State::Recording)
    return;
  m_capture->stop();
  setState(State::Paused);
}

bool AudioRecorder::stop() {
  if (m_state != State::Recording && m_state != State::Paused)
    return false;
  m_capture->stop();
  // The encoder's finish result tells the caller whether the take was written.
  const bool written = m_encoder->finish();
  m_encoder.reset();
  setState(State::Stopped);
  return written;
}

void AudioRecorder::cancel() {
  m_capture->stop();
  // With an encoder the take is unfinished and the encoder drops it; without one, a file left at
  // m_path is removed.
  if (m_encoder)
    m_encoder->cancel();
  else if (!m_path.isEmpty())
    QFile::remove(m_path);
  m_encoder.reset();
  m_samples = 0;
  setState(State::Idle);
}

double AudioRecorder::seconds() const {
  return double(m_samples) / TakeEncoder::sampleRate;
}

QString AudioRecorder::timeText() const {
  return RecordTimeText::elapsed(seconds());
}

void AudioRecorder::receive(std::span<const qint16> samples) {
  // A source may still hand over what it heard just before a pause.
  if (m_state != State::Recording)
    return;
  // Samples are counted only when written, so seconds() matches what the encoder holds.
  if (m_encoder->write(samples))
    m_samples += qint64(samples.size());
  if (samples.empty())
    return;
  double power = 0;
  for (const qint16 sample : samples)
    power += double(sample) * sample;
  // Power is normalized to full scale, so full scale is 0 dB and gives a level of 1, while a level
  // at kLevelFloorDb gives 0; a constant 16384 gives mean power 0.25, about -6.02 dB.
  const double meanPower = power / double(samples.size()) / (32768.0 * 32768.0);
  // All-zero samples would make log10(0), so the floor is used instead and the level becomes 0.
  const double decibels = meanPower > 0 ? 10 * std::log10(meanPower) : kLevelFloorDb;
  m_level = std::clamp(1 - decibels / kLevelFloorDb, 0.0, 1.0);
}

void AudioRecorder::setState(State state) {
  // Setting the same state again emits nothing.
  if (state == m_state)
    return;
  m_state = state;
  Q_EMIT stateChanged(state);
}
