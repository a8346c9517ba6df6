/*
 * Turns a pan gesture into content offsets. begin stops any animation and clears the speed, and
 * each pan moves the offset and blends that move's speed into a running velocity. end glides on
 * from that velocity when the finger lifted promptly and fast enough. Animated scrolls go through
 * animateTo, which clamps the target to the content's range.
 */
#include "ShelfScroller.h"

#include "QNBookShelfView.h"

#include "common/ValueAnimation.h"

#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

ShelfScroller::ShelfScroller(QNBookShelfView &shelf) : QObject(&shelf), m_shelf(shelf) {}

void ShelfScroller::begin() {
  stop();
  m_velocity = 0;
  m_lastPanTime.reset();
}

void ShelfScroller::pan(qreal dy, quint64 timestamp) {
  // The first move of a gesture has no earlier time to measure against.
  if (m_lastPanTime) {
    const qint64 elapsed = std::max<qint64>(1, qint64(timestamp - *m_lastPanTime));
    // Each new sample counts 40% and older ones fade by 0.6: 8 points up in 16 ms adds 0.4 × 0.5 =
    // 0.2. elapsed is at least 1 ms, so equal timestamps never divide by zero.
    m_velocity = 0.6 * m_velocity + 0.4 * (-dy / elapsed);
  }
  m_lastPanTime = timestamp;
  m_shelf.setContentOffset(m_shelf.contentOffset() - dy);
}

void ShelfScroller::end(quint64 timestamp) {
  const bool recent = m_lastPanTime && qint64(timestamp - *m_lastPanTime) < kRecentMs;
  m_lastPanTime.reset();
  if (!recent || std::abs(m_velocity) < kMinSpeed)
    return;
  // A velocity of 0.8 glides 0.8 × 350 = 280 points further over 700 ms.
  animateTo(m_shelf.contentOffset() + m_velocity * kGlideReachMs, kGlideMs, QEasingCurve::OutCubic);
}

void ShelfScroller::scrollTo(qreal y, bool animated) {
  stop();
  if (animated)
    animateTo(y, 300, QEasingCurve::InOutQuad);
  else
    m_shelf.setContentOffset(y);
}

void ShelfScroller::stop() {
  if (m_animation)
    m_animation->stop();
}

void ShelfScroller::animateTo(qreal y, int durationMs, const QEasingCurve &curve) {
  // The largest offset shows the content's bottom edge, and it is 0 when the content fits.
  const qreal largest = std::max(0.0, m_shelf.contentHeight() - m_shelf.size().height());
  m_animation = animateValue(
      this, m_shelf.contentOffset(), std::clamp(y, 0.0, largest), durationMs,
      [this](qreal to) { m_shelf.setContentOffset(to); }, {}, curve);
}
