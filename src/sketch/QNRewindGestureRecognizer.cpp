/*
 * Maps touch ids to their down positions and times a two-finger hold on an animation delay. Two
 * fingers down start the timer; a third finger, or a move beyond the allowable movement while it
 * runs, fails the attempt, and the timer's end begins the gesture. Once begun, each batch with a
 * move reports the last moved finger's turn around the view's centre, and a lift or cancel ends
 * the gesture. m_finished keeps a failed or finished gesture from restarting until every finger is
 * up.
 */
#include "QNRewindGestureRecognizer.h"

#include "common/ValueAnimation.h"

#include "QNRewindGestureRecognizerDelegate.h"

#include <QGraphicsItem>
#include <QGuiApplication>
#include <QLineF>
#include <QStyleHints>
#include <cmath>

namespace {
// Within this distance of the centre the direction of a finger means nothing.
constexpr qreal kDeadRadius = 10;
} // namespace

QNRewindGestureRecognizer::QNRewindGestureRecognizer(QGraphicsItem *view, QObject *parent)
    : QObject(parent), m_view(view) {
  m_hold.reset(makeAnimationDelay(QGuiApplication::styleHints()->mousePressAndHoldInterval()));
  connect(m_hold.get(), &QAbstractAnimation::finished, this,
          &QNRewindGestureRecognizer::holdElapsed);
}

void QNRewindGestureRecognizer::handleTouches(const QList<ToolTouch> &touches) {
  const ToolTouch *moved = nullptr;
  for (const ToolTouch &touch : touches) {
    if (touch.touchId == ToolTouch::kPointerId)
      continue; // the mouse or a pen is one finger and can never make the two
    switch (touch.phase) {
    case ToolTouch::Down:
      m_downPositions.insert(touch.touchId, touch.position);
      // Only the second finger starts the hold; a third fails it, and after a failure further
      // fingers do nothing until all lift.
      if (m_state == Possible && !m_finished) {
        if (m_downPositions.size() == numberOfTouchesRequired())
          m_hold->start();
        else if (m_downPositions.size() > numberOfTouchesRequired())
          setState(Failed);
      }
      break;
    case ToolTouch::Move:
      if (!m_downPositions.contains(touch.touchId))
        break;
      // Movement is judged only while the hold runs; once begun, fingers move freely and the move
      // is kept for the turn report.
      if (m_state == Possible && isHolding() &&
          QLineF(m_downPositions.value(touch.touchId), touch.position).length() >
              allowableMovement())
        setState(Failed);
      else if (m_state == Began || m_state == Changed)
        moved = &touch;
      break;
    case ToolTouch::Up:
    case ToolTouch::Cancel:
      if (!m_downPositions.remove(touch.touchId))
        break;
      // Lifting a finger before the gesture began fails the attempt.
      if (m_state == Began || m_state == Changed)
        setState(touch.phase == ToolTouch::Up ? Ended : Cancelled);
      else if (m_state == Possible && !m_finished)
        setState(Failed);
      break;
    }
  }
  // Only the last moved touch is reported, once per batch; Changed is emitted even when the
  // delegate declined to begin.
  if (moved) {
    setState(Changed);
    if (m_rewindBegin && m_rewindDelegate) {
      const QPointF centre = m_view ? m_view->boundingRect().center() : QPointF();
      const qreal angle = rotation(centre, moved->previousPosition, moved->position);
      if (QLineF(centre, moved->position).length() > kDeadRadius)
        m_rewindDelegate->rewindGestureRotated(this, float(angle));
    }
  }
  // Resetting directly, not through setState, emits no signal.
  if (m_downPositions.isEmpty()) {
    // All fingers are up: the next two-finger hold is a new gesture.
    m_hold->stop();
    m_state = Possible;
    m_finished = false;
  }
}

void QNRewindGestureRecognizer::cancelGesture() {
  if (m_state == Began || m_state == Changed)
    setState(Cancelled);
  m_hold->stop();
}

qreal QNRewindGestureRecognizer::direction(const QPointF &v) {
  // A zero vector has no direction and reads as 0.
  if (v.isNull())
    return 0;
  // Screen y grows downwards; anticlockwise on screen is towards negative y.
  qreal angle = std::atan2(-v.y(), v.x());
  if (angle < 0)
    angle += 2 * M_PI;
  return angle;
}

qreal QNRewindGestureRecognizer::rotation(const QPointF &centre, const QPointF &previous,
                                          const QPointF &current) {
  if (QLineF(centre, current).length() <= kDeadRadius)
    return 0;
  // The raw difference is mapped back to a small turn: previous at 350° and current at 10° give
  // -340°, read as +20°.
  qreal x = direction(current - centre) - direction(previous - centre);
  if (x > M_PI / 2)
    x -= 2 * M_PI;
  if (x < -M_PI / 2)
    x += 2 * M_PI;
  return x;
}

// Ended, Cancelled and Failed stop the hold and mark the attempt finished before listeners hear of
// it; the delegate's end follows the signal.
void QNRewindGestureRecognizer::setState(State state) {
  m_state = state;
  switch (state) {
  case Began:
    Q_EMIT stateChanged(state);
    startRewind();
    return;
  case Ended:
  case Cancelled:
  case Failed:
    m_hold->stop();
    m_finished = true;
    Q_EMIT stateChanged(state);
    stopRewind();
    return;
  default:
    Q_EMIT stateChanged(state);
  }
}

void QNRewindGestureRecognizer::holdElapsed() {
  if (m_state == Possible && m_downPositions.size() == numberOfTouchesRequired())
    setState(Began);
}

void QNRewindGestureRecognizer::startRewind() {
  // If the delegate is missing or declines, the state is still Began, but nothing is reported to
  // it, not even the end.
  if (m_rewindDelegate && m_rewindDelegate->rewindGestureShouldBegin(this)) {
    m_rewindBegin = true;
    m_rewindDelegate->rewindGestureDidBegin(this);
  }
}

void QNRewindGestureRecognizer::stopRewind() {
  if (!m_rewindBegin)
    return;
  m_rewindBegin = false;
  if (m_rewindDelegate)
    m_rewindDelegate->rewindGestureDidEnd(this);
}
