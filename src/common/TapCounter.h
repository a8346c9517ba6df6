#pragma once

#include <QPointF>
#include <QtGlobal>
#include <optional>

// Counts taps as a touch screen does: a touch that begins within the double-click interval of
// the previous one (by the events' own timestamps, so a late handler counts the same) and within
// kSlop points of where it began counts one more tap; any other begins a new count of 1.
class TapCounter {
public:
  static constexpr qreal kSlop = 12;

  // The tap count of a touch beginning at position at timestamp (ms).
  int touchBegan(const QPointF &position, quint64 timestamp);

private:
  std::optional<quint64> m_lastTime;
  QPointF m_lastPosition;
  int m_count = 0;
};
