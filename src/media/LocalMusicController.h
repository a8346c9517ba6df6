#pragma once

#include "media/MusicLibrary.h"

#include <QGraphicsObject>
#include <QList>
#include <QPointer>

class QNAlertView;
class RecordWidgetData;
template <typename T> class QFutureWatcher;

// The music list: the songs of the music folder under the title "LOCAL
// MUSIC", one row each (title, and length at the right), scrolled by dragging. Tapping a song
// copies it into the home's temporary folder under a waiting alert and hands over the copy. The
// folder is read on a worker, and the copy is made on one, so neither holds up the screen; only
// values go to the workers.
//
// Showing it, in the editor's popover:
//   auto *list = new LocalMusicController;
//   connect(list, &LocalMusicController::recordingReady, editor, ...);
//   connect(list, &LocalMusicController::importFinished, popover, [popover] {
//   popover->dismiss(true); }); popover->setContentItem(list, LocalMusicController::popoverSize());
//   popover->presentFromRect(anchor, scene, true);
// Keep the popover open until importFinished: closing it deletes the list,
// and with it the copy's result. Main thread.
class LocalMusicController : public QGraphicsObject {
  Q_OBJECT
public:
  static constexpr qreal kBarHeight = 44;
  static constexpr qreal kRowHeight = 44;
  static QSizeF popoverSize() { return {320, 540}; }

  // Lists the songs of MusicLibrary's folder.
  explicit LocalMusicController(QGraphicsItem *parent = nullptr);
  ~LocalMusicController() override;

  // The songs listed, once the folder has been read.
  const QList<MusicItem> &musicArray() const { return m_musicArray; }
  bool isLoading() const;
  // The row's rectangle in the list's coordinates, as scrolled now.
  QRectF rowRect(int row) const;
  qreal scrollOffset() const { return m_offset; }

  // A song's length as its row shows it: "m:ss", or "h:mm:ss" from an hour on.
  static QString durationText(double seconds);

  // Copies the song of row and hands it over.
  void selectRow(int row);

  QRectF boundingRect() const override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

Q_SIGNALS:
  // A chosen song copied: its record (the copy's file name as "recordPath",
  // the song's length and title) and the copy's full path, in the home's
  // temporary folder until the page that gets it is saved.
  void recordingReady(const RecordWidgetData &data, const QString &filePath);
  // A chosen song's copy ended, handed over or not: the popover may close.
  void importFinished();

protected:
  void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
  void wheelEvent(QGraphicsSceneWheelEvent *event) override;

private:
  QRectF listRect() const;
  void scrollTo(qreal offset);
  void exported(const MusicItem &song);

  QList<MusicItem> m_musicArray;
  QFutureWatcher<QList<MusicItem>> *m_loading;
  QFutureWatcher<QString> *m_export = nullptr;
  QPointer<QNAlertView> m_waiting;
  bool m_loaded = false;
  qreal m_offset = 0;
  qreal m_pressOffset = 0;
  QPointF m_pressPoint;
  bool m_dragging = false;
};
