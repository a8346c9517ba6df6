/*
 * Counts taps from successive touch beginnings, keeping the time and place of the last one.
 */
#include "TapCounter.h"

#include <QGuiApplication>
#include <QLineF>
#include <QStyleHints>

int TapCounter::touchBegan(const QPointF &position, quint64 timestamp) {
  const quint64 interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
  // The check on the earlier timestamp stops the unsigned subtraction from wrapping when time runs
  // backwards.
  const bool again = m_lastTime && timestamp >= *m_lastTime &&
                     timestamp - *m_lastTime <= interval &&
                     QLineF(position, m_lastPosition).length() <= kSlop;
  m_count = again ? m_count + 1 : 1;
  m_lastTime = timestamp;
  m_lastPosition = position;
  return m_count;
}
