#pragma once

#include <QObject>
#include <QPointer>

class FrameTicker;
class QNBookCoverView;
class QNBookShelfView;

// Reordering a shelf by dragging a lifted cover: each move of the cover gives
// it the index of the slot under it (the covers between slide one place to
// close up, the delegate moving its model item the same way), and while the
// finger is within kAutoscrollMargin of the top or bottom edge the shelf
// scrolls on its own, faster nearer the edge, carrying the cover along. The
// auto-scroll ticks kTicksPerSecond times a second of animation time.
// Belongs to the shelf; main thread.
class ShelfReorderDrag : public QObject {
  Q_OBJECT
public:
  static constexpr qreal kAutoscrollMargin = 30;
  static constexpr int kTicksPerSecond = 60;

  explicit ShelfReorderDrag(QNBookShelfView &shelf);

  // The dragged cover moved (by the finger or by the auto-scroll).
  void coverMoved(QNBookCoverView *cover);
  // The finger lifted or the touch was cancelled.
  void stop();
  // Points scrolled per tick; negative scrolls up; 0 when not auto-scrolling.
  qreal autoscrollDistance() const { return m_distance; }
  bool isAutoscrolling() const;

private:
  void autoscrollForThumb(QNBookCoverView *cover);
  void autoscrollTimerFired();
  void reorder(QNBookCoverView *cover);
  QRectF visibleBounds() const;

  QNBookShelfView &m_shelf;
  FrameTicker *m_autoscrollTimer;
  QPointer<QNBookCoverView> m_thumb;
  qreal m_distance = 0;
};
