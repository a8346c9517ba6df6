#pragma once

#include <QGraphicsObject>
#include <QPointer>
#include <memory>

class AudioPlayer;
class AudioRecorder;
class QNButton;
class QNCircleProgressView;
class QNScrollTitleView;
class QVariantAnimation;
class RecordWidgetData;

// The recording panel: records a take from the microphone (with pause and
// resume), plays it back and hands it over, or throws it away. A stopped take
// is replaced by the next recording in the same file, in the home's temporary
// folder. A machine without an audio input gets an alert, never a take.
//
// Showing it:
//   auto *panel = new RecordViewController;
//   connect(panel, &RecordViewController::recordingReady, editor, ...);
//   panel->popView();
// It lays itself over the window's scene (the scene QNAlertCenter shows its
// alerts in, which stay above it) on a dimmed backdrop that takes every touch
// meant for what lies below, and deletes itself when it closes by OK or
// Cancel. Main thread.
class RecordViewController : public QGraphicsObject {
  Q_OBJECT
public:
  // What the status title says.
  enum Status {
    None = 0,
    Recording = 1,
    PauseRecord = 2,
    StopRecord = 3,
    PlayingRecord = 4,
    PlayPaused = 5,
    PlayStop = 6,
  };
  Q_ENUM(Status)

  explicit RecordViewController(QGraphicsItem *parent = nullptr);
  ~RecordViewController() override;

  // Pops the panel in over the window's scene; without one it only deletes itself.
  void popView();
  // Takes the panel and its backdrop away (fading in 0.3 s when animated) and deletes it.
  void dismiss(bool animated);

  // The buttons' actions.
  void recordBtn();
  void stopBtn();
  void playBtn();
  void finishBtn();
  void cancelBtn();

  Status status() const { return m_status; }
  // The take's file; empty before the first recording.
  QString takePath() const;
  QString timeText() const { return m_timeText; }
  // The input level the meter under the time shows while recording, 0 to 1.
  double inputLevel() const { return m_level; }
  // Where the meter and its segments (0 at the left) lie, in the panel's coordinates.
  static QRectF meterRect();
  static QRectF meterSegmentRect(int segment);
  static constexpr int kMeterSegments = 12;
  QNScrollTitleView *statusLabel() const { return m_statusLabel; }
  QNCircleProgressView *progressView() const { return m_progressView; }
  QNButton *recordButton() const { return m_recordButton; }
  QNButton *stopButton() const { return m_stopButton; }
  QNButton *playButton() const { return m_playButton; }
  QNButton *okButton() const { return m_okButton; }
  QNButton *cancelButton() const { return m_cancelButton; }

  QRectF boundingRect() const override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

Q_SIGNALS:
  // OK: the take's record (its file's name as "recordPath", its length and
  // the title "Record") and the take file's full path, in the home's
  // temporary folder until the page that gets it is saved. The record holds
  // only the name: stored records refuse names that would leave their folder.
  void recordingReady(const RecordWidgetData &data, const QString &filePath);

private:
  void startRecording();
  void stopRecording();
  void startPlaying();
  void stopPlaying();
  void playFinished();
  void setStatus(Status status);
  void setTimeText(const QString &text);
  void setLevel(double level);
  void tick();

  std::unique_ptr<AudioRecorder> m_recorder;
  std::unique_ptr<AudioPlayer> m_player;
  Status m_status = None;
  QString m_timeText;
  double m_level = 0;
  QVariantAnimation *m_timer;
  QNScrollTitleView *m_statusLabel;
  QNCircleProgressView *m_progressView;
  QNButton *m_stopButton;
  QNButton *m_recordButton;
  QNButton *m_playButton;
  QNButton *m_okButton;
  QNButton *m_cancelButton;
  QPointer<QGraphicsObject> m_backdrop;
  bool m_closing = false;
};
