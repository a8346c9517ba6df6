#pragma once

#include <QGraphicsObject>
#include <QPointer>

class QGraphicsScene;
class QGraphicsVideoItem;
class QNButton;

// The full-screen player: a black sheet over the whole scene that borrows a
// video widget's video item, scaled to fit the scene, with a "Done" button at
// the top left and the play button in the middle while the movie does not
// play; a tap on a playing movie asks to pause it. The view only reports
// (done, playPressed, pausePressed); the widget plays. Going, it gives the
// video item back to its former parent, where it was and as large as it was.
// A scene item, owned by the scene it covers; main thread.
class VideoFullScreenView : public QGraphicsObject {
  Q_OBJECT
public:
  VideoFullScreenView(QGraphicsVideoItem *video, QGraphicsScene *scene);
  ~VideoFullScreenView() override;

  void setPlaying(bool playing);
  // Puts the video item back where it came from, at once.
  void giveBack();
  QNButton *doneButton() const { return m_done; }
  QNButton *playButton() const { return m_play; }

  QRectF boundingRect() const override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

Q_SIGNALS:
  void done();
  void playPressed();
  void pausePressed();

protected:
  void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
  QPointer<QGraphicsVideoItem> m_video;
  QGraphicsItem *m_videoParent;
  QPointF m_videoPos;
  QSizeF m_videoSize;
  QRectF m_area;
  bool m_playing = false;
  QNButton *m_done;
  QNButton *m_play;
};
