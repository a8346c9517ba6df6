#pragma once

#include <QList>

// Where the drawer's cards stand: the centre x of each card, given the
// drawer's width and the cards' widths (index 0 leftmost), while one card is
// in front. Cards before the front one pile up on the left 2 points apart,
// the front card stands at its front anchor, and the cards after it follow
// to the right, each overlapping the one before by 3 points. Plain values.
class DrawerLayout {
public:
  static constexpr qreal kAnchorLeft = 85;
  static constexpr qreal kFirstCardLeft = 148;
  static constexpr qreal kOverlap = 3;

  DrawerLayout(qreal drawerWidth, QList<qreal> cardWidths)
      : m_width(drawerWidth), m_widths(std::move(cardWidths)) {}

  qreal leftAnchor(int index) const;
  qreal rightAnchor(int index) const;
  qreal frontAnchor(int index) const;
  // The centre x of the card at index while the card at front is in front;
  // both must be below the number of cards.
  qreal centerX(int index, int front) const;

private:
  qreal m_width;
  QList<qreal> m_widths;
};
