#include "ManualAnimationDriver.h"

#include <QCoreApplication>

ManualAnimationDriver::ManualAnimationDriver() {
  install();
}

ManualAnimationDriver::~ManualAnimationDriver() {
  uninstall();
}

void ManualAnimationDriver::step(int ms) {
  now += ms;
  QAnimationDriver::advance();
}

void ManualAnimationDriver::advance(int ms) {
  for (int done = 0; done < ms; done += 16) {
    step(qMin(16, ms - done));
    QCoreApplication::processEvents();
  }
}

void ManualAnimationDriver::start() {
  now = 0;
  QAnimationDriver::start();
}
