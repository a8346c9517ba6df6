/*
 * Turns touch, mouse and tablet events into ToolTouch samples, keeping per-finger and pointer
 * state across calls. Touch points are looked up by id in m_touchLast for their previous position.
 * The mouse and the tablet go through pointerSample, which tracks whether the pointer is down and
 * drops hovers and repeated downs. Every down, from any device, goes through tapCountFor, which
 * shares one last-down time and place, so taps from different devices count together.
 */
#include "ToolTouchAdapter.h"

#include <QGraphicsSceneMouseEvent>
#include <QGuiApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTabletEvent>
#include <QTouchEvent>

namespace {
// How far apart two downs may be and still count as one more tap.
constexpr qreal kTapSlop = 20;

void appendSample(QList<ToolTouch> &samples, const std::optional<ToolTouch> &sample) {
  if (sample)
    samples.append(*sample);
}

// With no mapper, positions pass through unchanged.
QPointF mapped(const ToolTouchAdapter::Mapper &map, const QPointF &position) {
  return map ? map(position) : position;
}

// Stationary and any other states give no phase, so those points produce no sample.
std::optional<ToolTouch::Phase> touchPhase(QEventPoint::State state) {
  switch (state) {
  case QEventPoint::Pressed:
    return ToolTouch::Down;
  case QEventPoint::Updated:
    return ToolTouch::Move;
  case QEventPoint::Released:
    return ToolTouch::Up;
  default:
    return std::nullopt;
  }
}
} // namespace

QList<ToolTouch> ToolTouchAdapter::translate(const QEvent *event, const Mapper &map) {
  QList<ToolTouch> samples;
  switch (event->type()) {
  case QEvent::TouchBegin:
  case QEvent::TouchUpdate:
  case QEvent::TouchEnd:
  case QEvent::TouchCancel: {
    const auto *touch = static_cast<const QTouchEvent *>(event);
    // On a cancel every point becomes a Cancel sample, whatever its own state.
    const bool cancelled = event->type() == QEvent::TouchCancel;
    // From the first touch event on, mouse events synthesized by the system are dropped.
    m_touchesArrive = true;
    for (const QEventPoint &point : touch->points()) {
      const auto phase = cancelled ? std::optional(ToolTouch::Cancel) : touchPhase(point.state());
      if (!phase)
        continue;
      ToolTouch sample;
      sample.phase = *phase;
      sample.position = mapped(map, point.position());
      // The previous position is the one this adapter last reported for the
      // finger: items of a scene get the event's own last position unmapped.
      sample.previousPosition = m_touchLast.value(point.id(), sample.position);
      // Up and Cancel forget the finger, so a reused id later starts fresh with its previous
      // position equal to its position.
      if (*phase == ToolTouch::Down || *phase == ToolTouch::Move)
        m_touchLast.insert(point.id(), sample.position);
      else
        m_touchLast.remove(point.id());
      // A pressure of zero or less counts as full pressure, so touch devices that report none draw
      // at 1.0.
      sample.pressure = point.pressure() > 0 ? point.pressure() : 1.0;
      sample.touchId = point.id();
      if (*phase == ToolTouch::Down)
        sample.tapCount = tapCountFor(sample.position, touch->timestamp());
      samples.append(sample);
    }
    break;
  }
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick:
  case QEvent::MouseMove:
  case QEvent::MouseButtonRelease: {
    const auto *mouse = static_cast<const QMouseEvent *>(event);
    // Real mouse events always pass; synthesized ones pass only until touches have been seen.
    if (mouse->source() != Qt::MouseEventNotSynthesized && m_touchesArrive)
      break;
    // Presses and releases of other buttons are dropped; moves pass with any button, and
    // pointerSample drops them while the button is up.
    if (event->type() != QEvent::MouseMove && mouse->button() != Qt::LeftButton)
      break;
    // A double click counts as a Down: after the first release the pointer is up, so it starts a
    // new press, and tapCountFor gives it its count.
    const ToolTouch::Phase phase = event->type() == QEvent::MouseMove            ? ToolTouch::Move
                                   : event->type() == QEvent::MouseButtonRelease ? ToolTouch::Up
                                                                                 : ToolTouch::Down;
    appendSample(samples,
                 pointerSample(phase, mapped(map, mouse->position()), 1.0, mouse->timestamp()));
    break;
  }
  case QEvent::GraphicsSceneMousePress:
  case QEvent::GraphicsSceneMouseDoubleClick:
  case QEvent::GraphicsSceneMouseMove:
  case QEvent::GraphicsSceneMouseRelease: {
    const auto *mouse = static_cast<const QGraphicsSceneMouseEvent *>(event);
    if (mouse->source() != Qt::MouseEventNotSynthesized && m_touchesArrive)
      break;
    if (event->type() != QEvent::GraphicsSceneMouseMove && mouse->button() != Qt::LeftButton)
      break;
    const ToolTouch::Phase phase = event->type() == QEvent::GraphicsSceneMouseMove ? ToolTouch::Move
                                   : event->type() == QEvent::GraphicsSceneMouseRelease
                                       ? ToolTouch::Up
                                       : ToolTouch::Down;
    appendSample(samples, pointerSample(phase, mapped(map, mouse->pos()), 1.0, mouse->timestamp()));
    break;
  }
  case QEvent::TabletPress:
  case QEvent::TabletMove:
  case QEvent::TabletRelease: {
    const auto *tablet = static_cast<const QTabletEvent *>(event);
    const ToolTouch::Phase phase = event->type() == QEvent::TabletMove      ? ToolTouch::Move
                                   : event->type() == QEvent::TabletRelease ? ToolTouch::Up
                                                                            : ToolTouch::Down;
    // Tablet pressure also goes through pointerSample, so a reported pressure of 0 becomes 1.0.
    std::optional<ToolTouch> sample = pointerSample(phase, mapped(map, tablet->position()),
                                                    tablet->pressure(), tablet->timestamp());
    if (sample) {
      sample->stylus = true;
      sample->tiltX = tablet->xTilt();
      sample->tiltY = tablet->yTilt();
    }
    appendSample(samples, sample);
    break;
  }
  default:
    break;
  }
  return samples;
}

// The pointer's samples: a move without the button down (hover) is no sample,
// nor is a second down while the button is down.
std::optional<ToolTouch> ToolTouchAdapter::pointerSample(ToolTouch::Phase phase,
                                                         const QPointF &position, qreal pressure,
                                                         quint64 timestamp) {
  // Down while down, Move while up and Up while up all hit this test: for example, Move with
  // m_pointerDown false compares false with false and returns no sample.
  if ((phase == ToolTouch::Down) == m_pointerDown)
    return std::nullopt;
  ToolTouch sample;
  sample.phase = phase;
  sample.position = position;
  // The previous position of a Down is its own position; Move and Up carry the pointer's last
  // position.
  sample.previousPosition = phase == ToolTouch::Down ? position : m_pointerLast;
  sample.pressure = pressure > 0 ? pressure : 1.0;
  sample.touchId = ToolTouch::kPointerId;
  if (phase == ToolTouch::Down)
    sample.tapCount = tapCountFor(position, timestamp);
  // Down and Move leave the pointer down and Up lifts it, so the next Down is accepted.
  m_pointerDown = phase != ToolTouch::Up;
  m_pointerLast = position;
  return sample;
}

// Measured on the events' own clock, so taps count the same however late they are handled.
int ToolTouchAdapter::tapCountFor(const QPointF &position, quint64 timestamp) {
  const quint64 interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
  // The timestamp >= test keeps the unsigned subtraction from wrapping when time goes backwards.
  // For example, with a 400 ms interval, downs at 1000 and 1300 ms that are 15 points apart count
  // 2, and a further down at 1800 ms counts 1.
  const bool again = m_lastDownTime && timestamp >= *m_lastDownTime &&
                     timestamp - *m_lastDownTime <= interval &&
                     QLineF(position, m_lastDownPosition).length() <= kTapSlop;
  m_tapCount = again ? m_tapCount + 1 : 1;
  // Every down is recorded, even one that restarts the count.
  m_lastDownTime = timestamp;
  m_lastDownPosition = position;
  return m_tapCount;
}
