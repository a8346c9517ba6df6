#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <span>

class AudioCapture;
class TakeEncoder;

// The recording panel's model: one take file, fixed on the first recording
// in the given folder and replaced by every later take. The take's time is
// counted in the samples received while recording, so a pause adds nothing
// and no clock is involved. Lives on the main thread with its capture.
class AudioRecorder : public QObject {
  Q_OBJECT
public:
  enum class State { Idle, Recording, Paused, Stopped };
  enum class RecordResult { Recording, NoInput, Failed };
  Q_ENUM(State)
  Q_ENUM(RecordResult)

  // The alert text for RecordResult::NoInput.
  static QString noInputText();

  AudioRecorder(std::unique_ptr<AudioCapture> capture, QString folder, QObject *parent = nullptr);
  ~AudioRecorder() override;

  // Starts a take, or resumes a paused one. After a stopped take it starts a
  // new one over the same file; the old file stays until the new take is
  // stopped. On failure the state is unchanged.
  RecordResult record();
  void pause();
  // Ends the take and writes its file. False when there was no take or the
  // file could not be written.
  bool stop();
  // Ends any take and deletes the take file.
  void cancel();

  State state() const { return m_state; }
  // The take's file; empty before the first recording.
  const QString &takePath() const { return m_path; }
  // The current or last take's length; it stays after stop().
  double seconds() const;
  QString timeText() const;
  // How loud the latest piece heard while recording was, from 0 (silence, or
  // kLevelFloorDb below full scale and quieter) to 1 (full scale), by its
  // mean power; 0 while not recording.
  double level() const { return m_state == State::Recording ? m_level : 0; }
  static constexpr double kLevelFloorDb = -50;
  // Why record() failed.
  const QString &errorString() const { return m_error; }

Q_SIGNALS:
  void stateChanged(AudioRecorder::State state);

private:
  void receive(std::span<const qint16> samples);
  void setState(State state);

  std::unique_ptr<AudioCapture> m_capture;
  std::unique_ptr<TakeEncoder> m_encoder;
  QString m_folder, m_path, m_error;
  qint64 m_samples = 0;
  double m_level = 0;
  State m_state = State::Idle;
};
