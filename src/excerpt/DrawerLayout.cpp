/*
 * Computes card centres from fixed anchors and the card widths.
 */
#include "DrawerLayout.h"

qreal DrawerLayout::leftAnchor(int index) const {
  const qreal width = m_widths.at(index);
  const qreal left = kAnchorLeft + 2 * index;
  // A card whose place in the pile would cross the right edge goes to its right anchor instead.
  // Index 2, 300 wide, in a 400 drawer: left 89, and 389 ≤ 400, so its centre is 239.
  return left + width > m_width ? rightAnchor(index) : left + width / 2;
}

qreal DrawerLayout::rightAnchor(int index) const {
  // Puts the card's right edge on the drawer's right edge.
  return m_width - m_widths.at(index) / 2;
}

qreal DrawerLayout::frontAnchor(int index) const {
  const qreal width = m_widths.at(index);
  // Only the first card may stand at 148, and only when it fits there.
  if (index == 0 && kFirstCardLeft + width <= m_width)
    return kFirstCardLeft + width / 2;
  return rightAnchor(index);
}

qreal DrawerLayout::centerX(int index, int front) const {
  Q_ASSERT(index >= 0 && index < m_widths.size());
  Q_ASSERT(front >= 0 && front < m_widths.size());
  if (index < front)
    return leftAnchor(index);
  if (index == front)
    return frontAnchor(index);
  const qreal frontRight = frontAnchor(front) + m_widths.at(front) / 2;
  // Every card after the front one is spaced by the width of the card just after the front, not by
  // its own. With frontRight 500 and next 200: front+1 → 597, front+2 → 794.
  const qreal next = m_widths.at(front + 1);
  return frontRight + next / 2 - kOverlap + (index - front - 1) * (next - kOverlap);
}
