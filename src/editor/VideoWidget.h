#pragma once

#include "NoteBookWidget.h"

#include <QPointer>
#include <QUrl>

class QGraphicsPixmapItem;
class QGraphicsTextItem;
class QGraphicsVideoItem;
class QMediaPlayer;
class QNButton;
class QTimer;
class VideoFullScreenView;
class VideoWidgetData;

// A movie on a page: a black player of 385 by 296 points showing the movie's
// first frame while it is stopped (read on a worker), with a play button in
// its middle and a full-screen button at its bottom-right corner, above an
// optional title line. The movie is either the file videoName() of the
// editing notebook's resource folder (in the temporary folder until the page
// is first saved) or a web address: one naming a media file plays in place,
// any other is a page, opened in the excerpt drawer's browser when played, as
// is a web address tapped in the title line. The player is made
// only once the widget is on screen, so a page opens without waiting for it; a
// movie that cannot be found leaves the widget without a player, showing its
// play button. A touch drags the widget (not on a read-only page, where it
// only plays), a tap on a playing movie pauses it, and a hold opens the edit
// menu with "DELETE", which takes it off the page undoably. Main thread.
class VideoWidget : public NoteBookWidget {
  Q_OBJECT
public:
  static constexpr qreal kPlayerWidth = 385;
  static constexpr qreal kPlayerHeight = 296;
  static constexpr int kHoldMs = 500;

  static void registerKind();

  // A widget without a movie, framed as given.
  explicit VideoWidget(const QRectF &frame, QGraphicsItem *parent = nullptr);
  // A stored widget: its file in the resource folder, or its web address.
  explicit VideoWidget(const VideoWidgetData &data, QGraphicsItem *parent = nullptr);
  ~VideoWidget() override;

  // Gives a new widget its movie: a file is copied into the temporary folder
  // under a new videoName (the time in seconds followed by the file's own
  // name, unique in the run); a web address is kept as it is. False when a
  // file could not be copied: the widget then plays nothing.
  bool setPlayerContentURL(const QUrl &url);
  // Shows title under the player; the widget grows by the line's height.
  void setVideoTitle(const QString &title);
  // Points the player at path: a full file path, or a web address.
  void setVideoPath(const QString &path);

  QString videoPath() const { return m_videoPath; }
  QString videoName() const { return m_videoName; }
  QString videoTitle() const { return m_videoTitle; }
  bool isHistory() const { return m_isHistory; }
  // What the player plays; empty when there is nothing to play in place.
  QUrl source() const { return m_source; }
  // Null until the widget first showed (or played) with something to play.
  QMediaPlayer *player() const { return m_player; }
  QGraphicsVideoItem *videoItem() const { return m_videoItem; }
  QNButton *playButton() const { return m_playBtn; }
  QNButton *fullScreenButton() const { return m_fullScreenBtn; }
  QGraphicsTextItem *titleView() const { return m_textView; }
  // The first frame shown while the movie is stopped; without a picture until read.
  QGraphicsPixmapItem *posterView() const { return m_poster; }
  bool isPlaying() const;
  // The full-screen player while it shows, else null.
  VideoFullScreenView *fullScreenView() const;

  void play();
  void pause();
  void deleteSelf();
  void showFullScreen();
  void exitFullScreen();

  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
  WidgetDataPtr data() const override;
  void addFilesToSave(PageSaveJob &job, int owner, const QString &resourceFolder) const override;
  void filesSaved() override;
  QStringList dataToClean() const override;
  void prepareToRemove() override;
  void setActive(bool active) override;
  void setReadOnly(bool readOnly) override;
  QGraphicsItem *hitTest(const QPointF &point) override;
  void touchesBegan(const QList<ToolTouch> &touches) override;
  void touchesMoved(const QList<ToolTouch> &touches) override;
  void touchesEnded(const QList<ToolTouch> &touches) override;
  void touchesCancelled(const QList<ToolTouch> &touches) override;
  void moveByOffset(qreal dx, qreal dy) override;

protected:
  void snapAfterMove() override;
  QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
  void build();
  void loadPlayer();
  void loadPoster();
  void playbackState();
  void layoutControls();
  void endTouch();
  // The web address written in the title line under point, or empty.
  QUrl titleLinkAt(const QPointF &point) const;
  // Has the editor showing this widget open address in its browser.
  void openWebPage(const QUrl &address);

  QString m_videoPath;
  QString m_videoName;
  QString m_videoTitle;
  QUrl m_source;
  QUrl m_webPage; // a web address that names no media file
  bool m_isHistory = false;
  QMediaPlayer *m_player = nullptr;
  QGraphicsVideoItem *m_videoItem = nullptr;
  QGraphicsPixmapItem *m_poster = nullptr;
  bool m_posterAsked = false;
  QNButton *m_playBtn = nullptr;
  QNButton *m_fullScreenBtn = nullptr;
  QGraphicsTextItem *m_textView = nullptr;
  QPointer<VideoFullScreenView> m_fullScreen;
  QTimer *m_holdTimer = nullptr;
  int m_touch = -1;     // the touch that may still be a tap or a hold
  QPointF m_touchStart; // in the widget layer
  QUrl m_touchLink;     // the title's web address the touch began on
};
