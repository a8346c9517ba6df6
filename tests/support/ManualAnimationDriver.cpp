#include "ManualAnimationDriver.h"

#include <QCoreApplication>

namespace {
// Lets animations started since the last step join the running ones, and lets the timer of
// finished ones stop: starting an animation queues a call, which queues the timer's start.
void deliverAnimationStarts() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}
} // namespace

ManualAnimationDriver::ManualAnimationDriver() {
  install();
  // Animations left running were timed by the wall clock until now: they take up the time since
  // their last frame here, so that the first step moves everything by its own ms only.
  if (isRunning())
    QAnimationDriver::advance();
}

ManualAnimationDriver::~ManualAnimationDriver() {
  uninstall();
}

void ManualAnimationDriver::step(int ms) {
  deliverAnimationStarts();
  // Not running: no animation runs. Advancing would start the driver, which restarts the clock.
  if (!isRunning())
    return;
  now += ms;
  QAnimationDriver::advance();
}

void ManualAnimationDriver::advance(int ms) {
  for (int done = 0; done < ms; done += 16) {
    step(qMin(16, ms - done));
    QCoreApplication::processEvents();
    // What the frame left for deletion, as the event loop deletes it after each pass.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

void ManualAnimationDriver::start() {
  now = 0;
  QAnimationDriver::start();
}
