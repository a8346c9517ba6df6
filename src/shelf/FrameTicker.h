#pragma once

#include <QAbstractAnimation>
#include <functional>

// A repeating tick on the animation clock, intervalMs apart, for work that
// must follow the frames (and a test's animation driver) rather than a
// wall-clock timer. Ticks the clock skipped are delivered together on the
// next frame, so the rate over time holds. Runs from start() until stop().
class FrameTicker : public QAbstractAnimation {
  Q_OBJECT
public:
  FrameTicker(qreal intervalMs, std::function<void()> tick, QObject *parent = nullptr);

  int duration() const override { return -1; }
  bool isActive() const { return state() == Running; }

protected:
  void updateCurrentTime(int currentTime) override;
  void updateState(State newState, State oldState) override;

private:
  qreal m_interval;
  std::function<void()> m_tick;
  qint64 m_fired = 0;
};
