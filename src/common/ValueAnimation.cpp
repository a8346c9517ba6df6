/*
 * Builds QVariantAnimations over real numbers: one that starts at once, feeds each value to a
 * callback and deletes itself, and one left stopped to serve as a delay.
 */
#include "ValueAnimation.h"

#include <QVariantAnimation>

QVariantAnimation *animateValue(QObject *owner, qreal from, qreal to, int durationMs,
                                std::function<void(qreal)> step, std::function<void()> done,
                                const QEasingCurve &curve) {
  auto *animation = new QVariantAnimation(owner);
  animation->setStartValue(from);
  animation->setEndValue(to);
  animation->setDuration(durationMs);
  animation->setEasingCurve(curve);
  QObject::connect(animation, &QVariantAnimation::valueChanged, owner,
                   [step = std::move(step)](const QVariant &value) { step(value.toReal()); });
  if (done)
    QObject::connect(animation, &QVariantAnimation::finished, owner, std::move(done));
  animation->start(QAbstractAnimation::DeleteWhenStopped);
  return animation;
}

QVariantAnimation *makeAnimationDelay(int durationMs, QObject *parent) {
  auto *delay = new QVariantAnimation(parent);
  // The values 0 and 1 only give the animation a range to run over; nothing reads them.
  delay->setStartValue(0.0);
  delay->setEndValue(1.0);
  delay->setDuration(durationMs);
  return delay;
}
