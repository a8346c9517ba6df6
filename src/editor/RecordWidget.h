#pragma once

#include "NoteBookWidget.h"

#include <memory>

class AudioPlayer;
class QGraphicsPixmapItem;
class QNButton;
class QNCircleProgressView;
class QNScrollTitleView;
class RecordWidgetData;
class QVariantAnimation;

// A sound recording on a page: a round player, always 155 by 155 points, with
// the recording's title, the time still to play and a progress ring. Its play
// button plays and pauses in place; any other touch drags it (not on a
// read-only page, where it only plays); its delete button takes it off the page,
// undoably. The recording is the file fileName() in the editing notebook's
// resource folder; a new recording's file stays where its maker left it until
// the page is saved. A file that cannot be played leaves the widget without a
// player: it shows, reads -00:00 and its play button does nothing. Main thread.
class RecordWidget : public NoteBookWidget {
  Q_OBJECT
public:
  static constexpr qreal kSide = 155;

  static void registerKind();

  // A widget without a recording, centred on the frame's centre.
  explicit RecordWidget(const QRectF &frame, QGraphicsItem *parent = nullptr);
  // A stored recording: the record names its file in the resource folder.
  explicit RecordWidget(const RecordWidgetData &data, QGraphicsItem *parent = nullptr);
  // A new recording from the file at recordingPath (a full path), centred at
  // (384, 512); it is moved into the resource folder at the next save.
  RecordWidget(const QRectF &frame, const QString &recordingPath, const QString &title,
               QGraphicsItem *parent = nullptr);
  ~RecordWidget() override;

  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

  QString fileName() const { return m_fileName; }
  QString recorderFilePath() const { return m_recorderFilePath; }
  QString title() const { return m_titleString; }
  AudioPlayer *player() const { return m_player.get(); }
  bool isPlaying() const { return m_playing; }
  float progress() const { return m_progress; }
  bool isTicking() const;
  // The remaining time as the label shows it, "-mm:ss".
  QString timeText() const { return m_timeText; }
  QRectF timeLabelRect() const;
  QNButton *playButton() const { return m_recordBtn; }
  QNButton *deleteButton() const { return m_deleteBtn; }
  QNCircleProgressView *progressView() const { return m_progressView; }
  QNScrollTitleView *titleView() const { return m_titleView; }

  void play();
  void pausePlay();
  void deleteSelf();
  // The player's end: at the end of the sound, or a file that turned out unplayable.
  void audioPlayerDidFinishPlaying(bool successfully);
  void updateProgress();

  WidgetDataPtr data() const override;
  void addFilesToSave(PageSaveJob &job, int owner, const QString &resourceFolder) const override;
  void filesSaved() override;
  QStringList dataToClean() const override;
  void setReadOnly(bool readOnly) override;
  QGraphicsItem *hitTest(const QPointF &point) override;
  void moveByOffset(qreal dx, qreal dy) override;

protected:
  void sizeChanged() override;
  void snapAfterMove() override;
  QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
  void build();
  void openPlayer();
  void startTimer();
  void stopTimer();
  // Back to the stopped state: sound off, play picture, ring at 0.
  void stopPlaying();
  void showPlayButton(bool playing);
  void showRemainingTime();

  std::unique_ptr<AudioPlayer> m_player;
  QString m_recorderFilePath;
  QString m_fileName;
  QString m_titleString;
  QString m_timeText;
  float m_progress = 0;
  bool m_playing = false;
  // The progress tick, on the animation clock.
  QVariantAnimation *m_progressTimer = nullptr;
  QGraphicsPixmapItem *m_backgroundView = nullptr;
  QNCircleProgressView *m_progressView = nullptr;
  QNButton *m_deleteBtn = nullptr;
  QNButton *m_recordBtn = nullptr;
  QNScrollTitleView *m_titleView = nullptr;
};
