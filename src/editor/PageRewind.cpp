/*
 * Drives the rewind dial over a page. start creates the dial on first use as a child of the page,
 * centres it, begins the rewind rule and animates it in. rotate passes angles to the rule only
 * between start and stop. stop fades the dial out and hides it when the fade ends, and keeps it
 * for the next start.
 */
#include "PageRewind.h"

#include "common/ValueAnimation.h"
#include "sketch/QNRewindView.h"
#include "sketch/RewindUndoRule.h"

#include <QPropertyAnimation>

namespace {
constexpr qreal kDialSide = 260;
constexpr int kFadeMs = 250;
} // namespace

PageRewind::PageRewind(QGraphicsObject *page, UndoManager &undoManager, UndoCounts &undoCounts)
    : m_page(page), m_undoManager(undoManager), m_undoCounts(undoCounts) {}

void PageRewind::start() {
  if (!m_dial) {
    m_dial = new QNRewindView(QRectF(0, 0, kDialSide, kDialSide), m_page);
    m_dial->setPos(m_page->boundingRect().center() - QPointF(kDialSide, kDialSide) / 2);
    m_dial->setTransformOriginPoint(kDialSide / 2, kDialSide / 2);
    // The very large z value keeps the dial above the page's other children.
    m_dial->setZValue(1e8);
  }
  m_rewinding = true;
  m_dial->setVisible(true);
  RewindUndoRule::beginRewind(*m_dial, m_undoCounts);
  m_dial->setOpacity(0);
  m_dial->setScale(0.8);
  // The lambda captures a plain copy of the dial pointer, not this.
  QNRewindView *dial = m_dial;
  animateValue(dial, 0, 1, kFadeMs, [dial](qreal t) {
    dial->setOpacity(t);
    dial->setScale(0.8 + 0.2 * t);
  });
}

void PageRewind::stop() {
  m_rewinding = false;
  if (!m_dial)
    return;
  // The animation is a child of the dial and deletes itself when it stops. The finished signal
  // hides the dial once its opacity reaches 0.
  auto *animation = new QPropertyAnimation(m_dial, "opacity", m_dial);
  animation->setDuration(kFadeMs);
  animation->setEndValue(0.0);
  QNRewindView *dial = m_dial;
  QObject::connect(animation, &QPropertyAnimation::finished, dial,
                   [dial] { dial->setVisible(false); });
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void PageRewind::rotate(float angle) {
  if (m_rewinding && m_dial)
    RewindUndoRule::applyRotation(*m_dial, m_undoManager, m_undoCounts, angle);
}
