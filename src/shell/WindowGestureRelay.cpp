/*
 * Watches every event the scene delivers and folds one-finger touches and real left-button mouse
 * input into began, moved and ended phases. fingerEvent posts the double-tap notification as a
 * second tap comes down. Otherwise it starts a hold timer on each begin and cancels it on movement
 * or end; when the timer runs out, tapAndHoldAction posts the long-press notification. The pending
 * hold is the guarded timer in m_contextualMenuTimer, null whenever none is being timed.
 */
#include "WindowGestureRelay.h"

#include "common/NotificationCenter.h"
#include "common/ValueAnimation.h"

#include <QGraphicsSceneMouseEvent>
#include <QTouchEvent>
#include <QVariantAnimation>

WindowGestureRelay::WindowGestureRelay(QObject *window) : QObject(window), m_window(window) {}

void WindowGestureRelay::setLongPressEnabled(bool enabled) {
  m_longPressEnable = enabled;
  if (!enabled)
    cancelHold();
}

bool WindowGestureRelay::isHoldPending() const {
  return !m_contextualMenuTimer.isNull();
}

void WindowGestureRelay::eventDelivered(QEvent *event) {
  switch (event->type()) {
  case QEvent::TouchBegin:
  case QEvent::TouchUpdate:
  case QEvent::TouchEnd:
  case QEvent::TouchCancel: {
    auto *touch = static_cast<QTouchEvent *>(event);
    // Kept so that the mouse events synthesized from this touch can be skipped below.
    m_touchActive = event->type() == QEvent::TouchBegin || event->type() == QEvent::TouchUpdate;
    m_lastTouchTime = touch->timestamp();
    // Two or more fingers, or a cancelled touch, end any hold and report nothing.
    if (touch->points().size() != 1 || event->type() == QEvent::TouchCancel) {
      cancelHold();
      return;
    }
    const QEventPoint &point = touch->points().first();
    const QPointF at = point.scenePosition();
    Phase phase = Phase::Ended;
    if (point.state() == QEventPoint::Pressed) {
      phase = Phase::Began;
      // Taps are counted only on a press; the count carries over to the moves and the end that
      // follow.
      m_tapCount = m_taps.touchBegan(at, touch->timestamp());
    } else if (point.state() == QEventPoint::Updated || point.state() == QEventPoint::Stationary) {
      // An update at the hold's own position is not movement, so a finger held still keeps its
      // timer running.
      if (at == m_holdAt)
        return; // still: the hold goes on
      phase = Phase::Moved;
    }
    fingerEvent(phase, m_tapCount, at,
                {{kQNWindowKey, QVariant::fromValue(m_window)},
                 {kQNWindowTapLocationKey, at},
                 {kQNWindowTouchKey, QVariant::fromValue(point)}});
    return;
  }
  case QEvent::GraphicsSceneMousePress:
  case QEvent::GraphicsSceneMouseDoubleClick:
  case QEvent::GraphicsSceneMouseMove:
  case QEvent::GraphicsSceneMouseRelease: {
    auto *mouse = static_cast<QGraphicsSceneMouseEvent *>(event);
    // The mouse that stands for a touch: the touch was counted already.
    if (mouse->source() != Qt::MouseEventNotSynthesized || m_touchActive ||
        mouse->timestamp() == m_lastTouchTime)
      return;
    // Moves without the left button held are hovering, not dragging.
    if (event->type() == QEvent::GraphicsSceneMouseMove && !(mouse->buttons() & Qt::LeftButton))
      return;
    const QPointF at = mouse->scenePos();
    Phase phase = Phase::Moved;
    if (event->type() == QEvent::GraphicsSceneMouseRelease) {
      phase = Phase::Ended;
    } else if (event->type() != QEvent::GraphicsSceneMouseMove) {
      phase = Phase::Began;
      m_tapCount = m_taps.touchBegan(at, mouse->timestamp());
    } else if (at == m_holdAt) {
      return;
    }
    const auto state = phase == Phase::Began   ? QEventPoint::Pressed
                       : phase == Phase::Ended ? QEventPoint::Released
                                               : QEventPoint::Updated;
    // Built from the mouse, so listeners find the same touch key as they do for a finger.
    const QEventPoint point(0, state, at, mouse->screenPos());
    fingerEvent(phase, m_tapCount, at,
                {{kQNWindowKey, QVariant::fromValue(m_window)},
                 {kQNWindowTapLocationKey, at},
                 {kQNWindowTouchKey, QVariant::fromValue(point)}});
    return;
  }
  default:
    return;
  }
}

void WindowGestureRelay::fingerEvent(Phase phase, int tapCount, const QPointF &at,
                                     const QVariantMap &info) {
  // A double tap outranks a hold; its later moved and ended phases are swallowed too.
  if (tapCount == 2 && m_doubleTapEnable) {
    cancelHold();
    // Told once, as the second tap comes down.
    if (phase == Phase::Began)
      NotificationCenter::defaultCenter().postNotification(kQNWindowDoubleTapNotification, m_window,
                                                           info);
    return;
  }
  if (!m_longPressEnable)
    return;
  if (phase == Phase::Began) {
    m_holdAt = at;
    startHold(info);
  } else {
    cancelHold();
  }
}

void WindowGestureRelay::startHold(const QVariantMap &info) {
  cancelHold();
  // An animation of kHoldMs that deletes itself when stopped, after which the QPointer reads null.
  QVariantAnimation *timer = makeAnimationDelay(kHoldMs, this);
  connect(timer, &QAbstractAnimation::finished, this, [this, info] { tapAndHoldAction(info); });
  m_contextualMenuTimer = timer;
  timer->start(QAbstractAnimation::DeleteWhenStopped);
}

void WindowGestureRelay::cancelHold() {
  if (QVariantAnimation *timer = m_contextualMenuTimer.data()) {
    // Cleared before stop, because stopping emits finished, and tapAndHoldAction must then find no
    // timer and post nothing.
    m_contextualMenuTimer.clear();
    timer->stop();
  }
}

void WindowGestureRelay::tapAndHoldAction(const QVariantMap &info) {
  if (!m_contextualMenuTimer)
    return; // stopped, not run out
  // Cleared so isHoldPending reports false once the notification is posted.
  m_contextualMenuTimer.clear();
  NotificationCenter::defaultCenter().postNotification(kQNWindowLongPressedNotification, m_window,
                                                       info);
}
