/*
 * Gives tests an audio output paced by their own clock. Install makes players output through a new
 * PacedAudioOutput, and last() reaches the newest one through a QPointer. advance(ms) reads ms
 * worth of bytes from the source and counts the frames for playedMicroseconds.
 */
#include "PacedAudioOutput.h"

#include "media/AudioPlayer.h"

#include <QIODevice>

namespace {
QPointer<PacedAudioOutput> &lastOutput() {
  static QPointer<PacedAudioOutput> output;
  return output;
}
} // namespace

PacedAudioOutput::PacedAudioOutput(int sampleRate, int channels) {
  m_format.setSampleRate(sampleRate);
  m_format.setChannelCount(channels);
  m_format.setSampleFormat(QAudioFormat::Int16);
  lastOutput() = this;
}

PacedAudioOutput::~PacedAudioOutput() = default;

PacedAudioOutput::Install::Install() {
  AudioPlayer::setOutputFactory([] { return std::make_unique<PacedAudioOutput>(); });
}

PacedAudioOutput::Install::~Install() {
  AudioPlayer::setOutputFactory({});
}

PacedAudioOutput *PacedAudioOutput::last() {
  return lastOutput();
}

bool PacedAudioOutput::start(QIODevice *source) {
  m_source = source;
  m_playedFrames = 0;
  m_suspended = false;
  return true;
}

void PacedAudioOutput::stop() {
  m_source = nullptr;
  m_suspended = false;
}

qint64 PacedAudioOutput::playedMicroseconds() const {
  // E.g. 8000 frames at 16000 Hz give 500000 µs.
  return m_playedFrames * 1000000 / m_format.sampleRate();
}

void PacedAudioOutput::advance(int ms) {
  if (!isRunning())
    return;
  // At 16000 Hz mono 16-bit, 100 ms is 1600 frames or 3200 bytes. A short read counts only the
  // whole frames it returned.
  const qint64 frames = qint64(m_format.sampleRate()) * ms / 1000;
  const QByteArray bytes = m_source->read(frames * m_format.bytesPerFrame());
  m_playedFrames += bytes.size() / m_format.bytesPerFrame();
  // Emitted on every advance made once the source is at its end.
  if (m_source->atEnd())
    Q_EMIT drained();
}
