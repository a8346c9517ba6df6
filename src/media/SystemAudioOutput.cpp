/*
 * Plays a QIODevice through the default output device. Each start() builds a fresh QAudioSink and
 * stop() tears it down. The volume is kept across sinks. Sink state changes are watched so that
 * drained() fires only when playback goes idle with the source at its end.
 */
#include "media/SystemAudioOutput.h"

#include "common/DiagnosticLog.h"

#include <QAudioSink>
#include <QMediaDevices>

std::unique_ptr<SystemAudioOutput> SystemAudioOutput::create() {
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull())
    return nullptr;
  QAudioFormat format = device.preferredFormat();
  // 16-bit samples are required. When the preferred format does not accept them, the fallback is
  // 44.1 kHz stereo.
  format.setSampleFormat(QAudioFormat::Int16);
  if (!device.isFormatSupported(format)) {
    format.setSampleRate(44100);
    format.setChannelCount(2);
  }
  return std::unique_ptr<SystemAudioOutput>(new SystemAudioOutput(device, format));
}

SystemAudioOutput::SystemAudioOutput(const QAudioDevice &device, const QAudioFormat &format)
    : m_device(device), m_format(format) {}

SystemAudioOutput::~SystemAudioOutput() {
  stop();
}

bool SystemAudioOutput::start(QIODevice *source) {
  // Starting again first tears down any running sink and its connection.
  stop();
  m_sink = std::make_unique<QAudioSink>(m_device, m_format);
  // Carries the stored volume over to the new sink.
  m_sink->setVolume(m_volume);
  connect(m_sink.get(), &QAudioSink::stateChanged, this, &SystemAudioOutput::stateChanged);
  m_source = source;
  m_sink->start(source);
  if (m_sink->error() != QAudio::NoError) {
    QUILL_LOG_ERROR("Audio output failed", "QAudio", m_sink->error(), m_device.description());
    // After a failure there is no sink, so later calls behave as if stopped.
    stop();
    return false;
  }
  return true;
}

void SystemAudioOutput::suspend() {
  if (m_sink)
    m_sink->suspend();
}

void SystemAudioOutput::resume() {
  if (m_sink)
    m_sink->resume();
}

void SystemAudioOutput::stop() {
  if (!m_sink)
    return;
  // Disconnecting first keeps the state changes caused by stopping out of stateChanged().
  disconnect(m_sink.get(), nullptr, this, nullptr);
  m_sink->stop();
  m_sink.reset();
  m_source = nullptr;
}

void SystemAudioOutput::setVolume(double volume) {
  m_volume = volume;
  if (m_sink)
    m_sink->setVolume(volume);
}

qint64 SystemAudioOutput::playedMicroseconds() const {
  // 0 while nothing is playing.
  return m_sink ? m_sink->processedUSecs() : 0;
}

// The sink goes idle when it ran out of samples; only at the source's end is
// that the end of the sound rather than a hiccup.
void SystemAudioOutput::stateChanged() {
  if (m_sink && m_sink->state() == QAudio::IdleState && m_source && m_source->atEnd())
    Q_EMIT drained();
}
