/*
 * Plays a file through a small state machine. play() makes the output once and starts a worker
 * decode on the first play. decoded() wraps the samples in a QBuffer and starts the output if the
 * player is still waiting; Starting covers that wait. The output's drained signal stops the player
 * and reports success. currentTime adds the output's played time to the byte offset where the
 * output last started.
 */
#include "media/AudioPlayer.h"

#include "common/DiagnosticLog.h"
#include "media/AudioDecoder.h"
#include "media/AudioOutput.h"
#include "media/SystemAudioOutput.h"

#include <QBuffer>
#include <QFutureWatcher>
#include <QtConcurrent>

namespace {
AudioPlayer::OutputFactory &outputFactory() {
  static AudioPlayer::OutputFactory factory;
  return factory;
}

std::unique_ptr<AudioOutput> makeOutput() {
  if (const auto &factory = outputFactory())
    return factory();
  return SystemAudioOutput::create();
}

// A failed decode gives an empty vector and so an empty array, which decoded() treats as
// unplayable.
QByteArray decodeForOutput(const QString &path, int sampleRate, int channels) {
  const std::vector<qint16> samples = AudioDecoder::decodeInt16(path, sampleRate, channels);
  return QByteArray(reinterpret_cast<const char *>(samples.data()),
                    qsizetype(samples.size() * sizeof(qint16)));
}
} // namespace

std::unique_ptr<AudioPlayer> AudioPlayer::open(const QString &path, QObject *parent) {
  const std::optional<AudioFileInfo> info = AudioDecoder::probe(path);
  if (!info)
    return nullptr;
  // The duration here comes from the header; decoded() replaces it with the exact length of the
  // decoded samples.
  return std::unique_ptr<AudioPlayer>(new AudioPlayer(path, info->seconds, parent));
}

void AudioPlayer::setOutputFactory(OutputFactory factory) {
  outputFactory() = std::move(factory);
}

AudioPlayer::AudioPlayer(QString path, double duration, QObject *parent)
    : QObject(parent), m_path(std::move(path)), m_duration(duration) {}

AudioPlayer::~AudioPlayer() {
  if (m_output)
    m_output->stop();
}

double AudioPlayer::currentTime() const {
  if (m_state == State::Stopped || !m_output)
    return 0;
  const QAudioFormat format = m_output->format();
  // For example, at 48000 Hz stereo (4 bytes per frame), a start offset of 192000 bytes is 1
  // second.
  const double started = double(m_startBytes) / format.bytesPerFrame() / format.sampleRate();
  // While Starting, the output has played nothing from this start yet.
  const double played = m_state == State::Starting ? 0 : m_output->playedMicroseconds() / 1e6;
  return std::min(started + played, m_duration);
}

void AudioPlayer::play() {
  switch (m_state) {
  case State::Starting:
  case State::Playing:
    return;
  case State::Paused:
    m_output->resume();
    m_state = State::Playing;
    return;
  case State::Stopped:
    break;
  }
  // The output and its drained connection are made once and reused for the player's whole life.
  if (!m_output) {
    m_output = makeOutput();
    if (!m_output) {
      QUILL_LOG_ERROR("No audio output", "QMediaDevices", 0, m_path);
      Q_EMIT finished(false);
      return;
    }
    m_output->setVolume(m_volume);
    connect(m_output.get(), &AudioOutput::drained, this, [this] {
      stop();
      Q_EMIT finished(true);
    });
  }
  m_state = State::Starting;
  if (m_samples) {
    startOutput();
    return;
  }
  // A decode already running will start the output when it ends, because the state is now
  // Starting.
  if (m_decoding)
    return;
  const QAudioFormat format = m_output->format();
  // The worker decodes at the output's own rate and channel count, so the bytes can be played
  // without conversion.
  m_decoding = std::make_unique<QFutureWatcher<QByteArray>>();
  connect(m_decoding.get(), &QFutureWatcherBase::finished, this, &AudioPlayer::decoded);
  m_decoding->setFuture(
      QtConcurrent::run(decodeForOutput, m_path, format.sampleRate(), format.channelCount()));
}

void AudioPlayer::decoded() {
  QByteArray bytes = m_decoding->result();
  m_decoding.reset();
  if (bytes.isEmpty()) {
    // The decoder logged why; a file that cannot be played stays unplayable.
    m_state = State::Stopped;
    Q_EMIT finished(false);
    return;
  }
  const QAudioFormat format = m_output->format();
  // Exact length from the decoded bytes: 960000 bytes at 4 bytes per frame and 48000 Hz is 5
  // seconds.
  m_duration = double(bytes.size()) / format.bytesPerFrame() / format.sampleRate();
  m_samples = std::make_unique<QBuffer>();
  m_samples->setData(std::move(bytes));
  m_samples->open(QIODevice::ReadOnly);
  // If pause() came during the decode, the state is Stopped; the samples are kept, and the next
  // play() starts at once.
  if (m_state == State::Starting)
    startOutput();
}

void AudioPlayer::startOutput() {
  // The position this start begins from is remembered for currentTime().
  m_startBytes = m_samples->pos();
  if (!m_output->start(m_samples.get())) {
    m_state = State::Stopped;
    Q_EMIT finished(false);
    return;
  }
  m_state = State::Playing;
}

void AudioPlayer::pause() {
  if (m_state == State::Playing) {
    m_output->suspend();
    m_state = State::Paused;
  } else if (m_state == State::Starting) {
    // A pause while waiting for the decode cancels the pending start; the decode still completes
    // and keeps its samples.
    m_state = State::Stopped;
  }
}

void AudioPlayer::stop() {
  if (m_output)
    m_output->stop();
  // Rewinding makes the next play() start from the beginning.
  if (m_samples)
    m_samples->seek(0);
  m_state = State::Stopped;
}

void AudioPlayer::setVolume(double volume) {
  // The volume is kept so an output made later by play() gets it too.
  m_volume = volume;
  if (m_output)
    m_output->setVolume(volume);
}
