/*
 * Drives a QGraphicsView with synthetic mouse, wheel and touch input given in scene coordinates,
 * or in coordinates the mapper turns into scene ones. Every event carries m_now as its timestamp,
 * which moves a frame per event, plus a pause when a gesture begins while none is active. m_active
 * marks a gesture in progress: presses set it, while a mouse release, a wheel or the last finger
 * up clears it. Fingers are tracked in m_fingers and m_states. sendTouches sends one event per
 * change to the scene, and a sequence that nothing accepts at its start is replayed as the left
 * mouse button by sendTouchAsMouse.
 */
#include "SceneInput.h"

#include <QApplication>
#include <QGraphicsView>
#include <QLineF>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>
#include <QTouchEvent>
#include <QWheelEvent>

SceneInput::SceneInput(QGraphicsView &view, Mapper toScene)
    : m_view(view), m_toScene(std::move(toScene)) {
  // Made once per process and shared by every SceneInput.
  static QPointingDevice *const device = QTest::createTouchDevice();
  m_device = device;
}

QPoint SceneInput::viewportPoint(const QPointF &point) const {
  // Without a mapper the point is already in scene coordinates.
  return m_view.mapFromScene(m_toScene ? m_toScene(point) : point);
}

void SceneInput::beginGesture() {
  // The pause is added only between gestures, so the events within one stay kFrameMs apart.
  if (!m_active)
    m_now += kPauseMs;
  m_active = true;
}

void SceneInput::sendMouse(QEvent::Type type, const QPointF &point, Qt::MouseButton button,
                           Qt::MouseButtons buttons) {
  QWidget *viewport = m_view.viewport();
  const QPointF local = viewportPoint(point);
  QMouseEvent event(type, local, viewport->mapToGlobal(local), button, buttons, Qt::NoModifier);
  event.setTimestamp(m_now);
  QApplication::sendEvent(viewport, &event);
  m_now += kFrameMs;
}

void SceneInput::press(const QPointF &point) {
  beginGesture();
  sendMouse(QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
}

void SceneInput::move(const QPointF &point) {
  sendMouse(QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton);
}

void SceneInput::release(const QPointF &point) {
  sendMouse(QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
  m_active = false;
}

void SceneInput::click(const QPointF &point) {
  press(point);
  release(point);
}

void SceneInput::doubleClick(const QPointF &point) {
  // Press, release, double-click, release, on consecutive frames, the order in which Qt delivers a
  // double click.
  click(point);
  m_active = true;
  sendMouse(QEvent::MouseButtonDblClick, point, Qt::LeftButton, Qt::LeftButton);
  release(point);
}

void SceneInput::hold(const QPointF &point, int ms) {
  press(point);
  wait(ms);
  release(point);
}

void SceneInput::drag(const QPointF &from, const QPointF &to, int steps) {
  press(from);
  // The last move lands on to; e.g. steps 4 from (0,0) to (40,0) moves to x 10, 20, 30 and 40.
  // With steps 0 there is no move.
  for (int step = 1; step <= steps; ++step)
    move(from + (to - from) * (qreal(step) / steps));
  release(to);
}

void SceneInput::stroke(const QList<QPointF> &points) {
  // Needs at least one point, since first() and last() are taken.
  press(points.first());
  for (const QPointF &point : points.mid(1))
    move(point);
  release(points.last());
}

void SceneInput::wheel(const QPointF &point, qreal notches) {
  beginGesture();
  QWidget *viewport = m_view.viewport();
  const QPointF local = viewportPoint(point);
  // One notch is 120 units of vertical angle delta, e.g. 0.5 gives 60.
  QWheelEvent event(local, viewport->mapToGlobal(local), QPoint(), QPoint(0, qRound(notches * 120)),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  event.setTimestamp(m_now);
  QApplication::sendEvent(viewport, &event);
  m_now += kFrameMs;
  // A wheel is a gesture of its own, so the next input starts with a pause.
  m_active = false;
}

void SceneInput::touchPress(int id, const QPointF &point) {
  beginGesture();
  m_fingers[id] = point;
  m_states[id] = QEventPoint::Pressed;
  sendTouches();
}

void SceneInput::touchMove(int id, const QPointF &point) {
  m_fingers[id] = point;
  m_states[id] = QEventPoint::Updated;
  sendTouches();
}

void SceneInput::touchRelease(int id, const QPointF &point) {
  m_fingers[id] = point;
  m_states[id] = QEventPoint::Released;
  sendTouches();
  m_fingers.remove(id);
  m_states.remove(id);
  // The lifted finger is sent once as released and then forgotten; the gesture lasts while any
  // finger stays down.
  m_active = !m_fingers.isEmpty();
}

void SceneInput::tap(const QPointF &point) {
  touchPress(0, point);
  touchRelease(0, point);
}

void SceneInput::doubleTap(const QPointF &point) {
  tap(point);
  // Keeps the gesture active so the second tap's press skips the pause and follows the first tap
  // by a frame.
  m_active = true;
  tap(point);
}

void SceneInput::touchHold(const QPointF &point, int ms) {
  touchPress(0, point);
  wait(ms);
  touchRelease(0, point);
}

void SceneInput::touchDrag(const QPointF &from, const QPointF &to, int steps) {
  touchPress(0, from);
  for (int step = 1; step <= steps; ++step)
    touchMove(0, from + (to - from) * (qreal(step) / steps));
  touchRelease(0, to);
}

void SceneInput::touchStroke(const QList<QPointF> &points, int id) {
  touchPress(id, points.first());
  for (const QPointF &point : points.mid(1))
    touchMove(id, point);
  touchRelease(id, points.last());
}

void SceneInput::twoFingerMove(const QLineF &from, const QLineF &to, int steps) {
  touchPress(0, from.p1());
  // The fingers go down one after the other: the first gives a TouchBegin, the second a
  // TouchUpdate with one pressed and one stationary point.
  touchPress(1, from.p2());
  for (int step = 1; step <= steps; ++step) {
    const qreal t = qreal(step) / steps;
    touchMove(0, from.p1() + (to.p1() - from.p1()) * t);
    touchMove(1, from.p2() + (to.p2() - from.p2()) * t);
  }
  touchRelease(0, to.p1());
  touchRelease(1, to.p2());
}

void SceneInput::pinch(const QPointF &center, qreal fromSpan, qreal toSpan, int steps) {
  const auto across = [&center](qreal span) {
    // The fingers sit level on either side of center, e.g. span 100 at (50,50) puts them at (0,50)
    // and (100,50).
    return QLineF(center - QPointF(span / 2, 0), center + QPointF(span / 2, 0));
  };
  twoFingerMove(across(fromSpan), across(toSpan), steps);
}

// One touch event for every finger that is down: the changed one pressed, moved or released,
// the others stationary. The sequence begins with its first finger and ends with its last.
void SceneInput::sendTouches() {
  QWidget *viewport = m_view.viewport();
  QList<QEventPoint> points;
  bool anyPressed = false;
  bool allReleased = true;
  for (auto it = m_fingers.cbegin(); it != m_fingers.cend(); ++it) {
    const auto state = QEventPoint::State(m_states.value(it.key()));
    const QPoint local = viewportPoint(it.value());
    points.append(QEventPoint(it.key(), state, m_view.mapToScene(local),
                              viewport->mapToGlobal(QPointF(local))));
    anyPressed |= state == QEventPoint::Pressed;
    allReleased &= state == QEventPoint::Released;
    // Reset after sending, so the next event reports only the finger that changes then.
    m_states[it.key()] = QEventPoint::Stationary;
  }
  // TouchBegin only when a lone finger is pressed; a second finger's press is an update. TouchEnd
  // only when every finger in the event is released.
  const QEvent::Type type = allReleased                        ? QEvent::TouchEnd
                            : anyPressed && points.size() == 1 ? QEvent::TouchBegin
                                                               : QEvent::TouchUpdate;
  QTouchEvent event(type, m_device, Qt::NoModifier, points);
  event.setTimestamp(m_now);
  // To the view's scene, which finds the items under the points' scene positions: a point made
  // with public API carries no viewport position, which the view would map into the scene.
  QApplication::sendEvent(m_view.scene(), &event);
  if (type == QEvent::TouchBegin && !event.isAccepted())
    m_mouseFinger = points.first().id();
  sendTouchAsMouse(points);
  m_now += kFrameMs;
}

// A touch sequence that no item took comes back as the left mouse button, following its first
// finger, as Qt does for a touch screen's unhandled touches: so items that take only the mouse
// (buttons) answer taps.
void SceneInput::sendTouchAsMouse(const QList<QEventPoint> &points) {
  for (const QEventPoint &point : points) {
    // Only the finger acting as the mouse counts, and only when it changed.
    if (point.id() != m_mouseFinger || point.state() == QEventPoint::Stationary)
      continue;
    const QPointF at = m_fingers.value(point.id());
    const quint64 touchTime = m_now;
    switch (point.state()) {
    case QEventPoint::Pressed:
      sendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
      break;
    case QEventPoint::Released:
      sendMouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
      m_mouseFinger = -1;
      break;
    default:
      sendMouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
      break;
    }
    // sendMouse moved the clock a frame; restoring it keeps the mouse event at the touch's time
    // and leaves the single advance to sendTouches.
    m_now = touchTime; // the mouse event carries the touch's time
  }
}
