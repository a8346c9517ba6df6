#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class AudioOutput;
class QBuffer;
template <typename T> class QFutureWatcher;

// Plays one sound file of any format the decoder reads. Opening reads only the
// file's header, so pages with many players open fast; the first play()
// decodes the whole file on a worker and starts once the samples are back on
// the main thread. Main thread.
class AudioPlayer : public QObject {
  Q_OBJECT
public:
  using OutputFactory = std::function<std::unique_ptr<AudioOutput>()>;

  // Null, with a log line, when the file is missing or not audio.
  static std::unique_ptr<AudioPlayer> open(const QString &path, QObject *parent = nullptr);
  // Where every player made after the call plays; the system's default
  // output unless set. Tests replace it; an empty factory restores the default.
  static void setOutputFactory(OutputFactory factory);

  ~AudioPlayer() override;

  const QString &path() const { return m_path; }
  double duration() const { return m_duration; }
  // The position in seconds; it stays where a pause left it.
  double currentTime() const;
  bool isPlaying() const { return m_state == State::Playing || m_state == State::Starting; }

  // Starts from the position, or from the beginning after stop() or the end.
  void play();
  void pause();
  // Ends playing and goes back to the beginning.
  void stop();
  void setVolume(double volume);

Q_SIGNALS:
  // Playing reached the end (successfully), or the file turned out not to be
  // playable when it was decoded (not successfully). The position is back at 0.
  void finished(bool successfully);

private:
  enum class State { Stopped, Starting, Playing, Paused };

  AudioPlayer(QString path, double duration, QObject *parent);
  void decoded();
  void startOutput();

  QString m_path;
  double m_duration = 0;
  State m_state = State::Stopped;
  std::unique_ptr<AudioOutput> m_output;
  std::unique_ptr<QBuffer> m_samples;
  std::unique_ptr<QFutureWatcher<QByteArray>> m_decoding;
  qint64 m_startBytes = 0; // where the output started in m_samples
  double m_volume = 1;
};
