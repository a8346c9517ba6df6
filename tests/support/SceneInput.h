#pragma once

#include <QEvent>
#include <QList>
#include <QMap>
#include <QPointF>
#include <functional>

class QGraphicsView;
class QEventPoint;
class QPointingDevice;
class QLineF;

// Input on a shown QGraphicsView as a person gives it: the left mouse button and touches of one
// or more fingers, sent to the view's viewport at points of the caller's coordinates (scene
// coordinates unless a mapping into the scene is given). A touch that no item takes comes back
// as the mouse, following its first finger, as on a touch screen.
//
// Every event carries a timestamp from this input's own clock, which moves only by the gaps the
// gestures put between their events and by wait(): a gesture starts kPauseMs after the previous
// one ended, events within it are kFrameMs apart, and the two presses of a double tap are one
// frame apart. So code that reads event times (double taps, holds, flicks) sees the same timing
// on any machine and no test needs to sleep.
class SceneInput {
public:
  // Maps a point of the caller's coordinates into the scene.
  using Mapper = std::function<QPointF(const QPointF &)>;

  static constexpr int kFrameMs = 16;
  static constexpr int kPauseMs = 1000;

  explicit SceneInput(QGraphicsView &view, Mapper toScene = {});

  QPoint viewportPoint(const QPointF &point) const;
  // The timestamp the next event would carry.
  quint64 now() const { return m_now; }
  // Moves the clock on, as if the person paused.
  void wait(int ms) { m_now += ms; }

  // The left mouse button.
  void press(const QPointF &point);
  // A move with the button held.
  void move(const QPointF &point);
  void release(const QPointF &point);
  void click(const QPointF &point);
  // Press, release, then the second press as a double-click event, and its release.
  void doubleClick(const QPointF &point);
  // A press held for ms of event time before its release.
  void hold(const QPointF &point, int ms);
  // Press at from, steps moves evenly on to to, release there.
  void drag(const QPointF &from, const QPointF &to, int steps = 5);
  // Press at the first point, a move to each further one, release at the last.
  void stroke(const QList<QPointF> &points);
  // The mouse wheel turned by notches (positive away from the user) with the pointer at point.
  void wheel(const QPointF &point, qreal notches);

  // Touches. A finger pressed while others are down joins the same touch sequence; the others
  // are reported stationary, as a touch screen reports them.
  void touchPress(int id, const QPointF &point);
  void touchMove(int id, const QPointF &point);
  void touchRelease(int id, const QPointF &point);
  void tap(const QPointF &point);
  void doubleTap(const QPointF &point);
  void touchHold(const QPointF &point, int ms);
  void touchDrag(const QPointF &from, const QPointF &to, int steps = 5);
  void touchStroke(const QList<QPointF> &points, int id = 0);
  // Two fingers down at from's ends, moved together in steps to to's ends, lifted there.
  void twoFingerMove(const QLineF &from, const QLineF &to, int steps = 5);
  // Two fingers side by side, fromSpan apart around center, spread or closed to toSpan apart.
  void pinch(const QPointF &center, qreal fromSpan, qreal toSpan, int steps = 5);

private:
  void sendMouse(QEvent::Type type, const QPointF &point, Qt::MouseButton button,
                 Qt::MouseButtons buttons);
  void sendTouches();
  void sendTouchAsMouse(const QList<QEventPoint> &points);
  // The clock before the first event of a gesture.
  void beginGesture();

  QGraphicsView &m_view;
  Mapper m_toScene;
  QPointingDevice *m_device;
  quint64 m_now = 1000;
  bool m_active = false;
  QMap<int, QPointF> m_fingers;
  QMap<int, int> m_states;
  int m_mouseFinger = -1; // the finger whose touches come back as the mouse, or -1
};
