/*
 * Records the default audio input. start picks a format, builds a CaptureResampler for it and
 * opens a QAudioSource, whose readyRead drives readAvailable to emit captured with each non-empty
 * batch of converted samples. stop drains the device and the resampler before closing, and the
 * destructor calls it, so a take keeps its tail.
 */
#include "media/MicrophoneCapture.h"

#include "media/CaptureResampler.h"
#include "media/TakeEncoder.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QMediaDevices>

MicrophoneCapture::MicrophoneCapture(QObject *parent) : AudioCapture(parent) {}

MicrophoneCapture::~MicrophoneCapture() {
  stop();
}

AudioCapture::Start MicrophoneCapture::start() {
  // A second start while recording keeps the running source and reports success.
  if (m_source)
    return Start::Started;
  const QAudioDevice device = QMediaDevices::defaultAudioInput();
  if (device.isNull())
    return Start::NoInput;
  QAudioFormat wanted;
  wanted.setSampleRate(TakeEncoder::sampleRate);
  wanted.setChannelCount(1);
  wanted.setSampleFormat(QAudioFormat::Int16);
  // A device without 16 kHz mono Int16 records in its preferred format as is; the resampler does
  // the converting.
  const QAudioFormat format = device.isFormatSupported(wanted) ? wanted : device.preferredFormat();
  m_resampler = std::make_unique<CaptureResampler>(format);
  if (!m_resampler->isValid()) {
    m_error = tr("The audio input's format cannot be read.");
    m_resampler.reset();
    return Start::Failed;
  }
  m_source = std::make_unique<QAudioSource>(device, format);
  m_input = m_source->start();
  // Calling stop() here releases the half-opened source and the resampler, so a later start begins
  // from nothing.
  if (!m_input || m_source->error() != QAudio::NoError) {
    m_error = tr("The audio input \"%1\" could not be opened.").arg(device.description());
    stop();
    return Start::Failed;
  }
  connect(m_input, &QIODevice::readyRead, this, &MicrophoneCapture::readAvailable);
  return Start::Started;
}

// What the device heard up to now is handed over before the source closes.
void MicrophoneCapture::stop() {
  if (m_input) {
    readAvailable();
    if (const std::vector<qint16> tail = m_resampler->flush(); !tail.empty())
      Q_EMIT captured(tail);
    disconnect(m_input, nullptr, this, nullptr);
  }
  m_input = nullptr;
  if (m_source)
    m_source->stop();
  m_source.reset();
  m_resampler.reset();
}

void MicrophoneCapture::readAvailable() {
  const std::vector<qint16> samples = m_resampler->convert(m_input->readAll());
  if (!samples.empty())
    Q_EMIT captured(samples);
}
