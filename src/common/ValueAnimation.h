#pragma once

#include <QEasingCurve>
#include <functional>

class QObject;
class QVariantAnimation;

// Runs step with a value going from `from` to `to` over durationMs along the
// curve, then done (when given). The animation belongs to owner, stops with
// it, and deletes itself when it stops; it is returned started, so a caller
// may keep it (in a QPointer) to stop it early.
QVariantAnimation *animateValue(QObject *owner, qreal from, qreal to, int durationMs,
                                std::function<void(qreal)> step, std::function<void()> done = {},
                                const QEasingCurve &curve = QEasingCurve::Linear);

// A wait of durationMs on the animation clock, not started: connect to its
// finished() and start() it. Unlike QPauseAnimation, which Qt times with a
// wall-clock timer whenever no other animation runs, it always moves with the
// animation driver, so a test's driver moves it too.
QVariantAnimation *makeAnimationDelay(int durationMs, QObject *parent = nullptr);
