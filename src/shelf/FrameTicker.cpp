#include "FrameTicker.h"

#include <cmath>

FrameTicker::FrameTicker(qreal intervalMs, std::function<void()> tick, QObject *parent)
    : QAbstractAnimation(parent), m_interval(intervalMs), m_tick(std::move(tick)) {}

void FrameTicker::updateCurrentTime(int currentTime) {
  const auto due = qint64(std::floor(currentTime / m_interval));
  // The tick may stop the ticker; then the rest are not due any more.
  while (m_fired < due && state() == Running) {
    ++m_fired;
    m_tick();
  }
}

// The clock starts again from 0 with the next start().
void FrameTicker::updateState(State newState, State) {
  if (newState == Stopped)
    m_fired = 0;
}
