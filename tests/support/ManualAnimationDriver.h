#pragma once

#include <QAbstractAnimation>

// Animation time that moves only when a test says so, so what a test sees in the middle of an
// animation does not depend on the machine's load or on what earlier tests left running. It
// drives every animation of the application from its construction to its destruction.
//
// A step moves every animation started before it by exactly its ms: Qt lets a started animation
// join the running ones only through queued calls, so each step delivers those first.
class ManualAnimationDriver : public QAnimationDriver {
public:
  ManualAnimationDriver();
  ~ManualAnimationDriver() override;

  // Moves animation time on by ms in one step.
  void step(int ms);
  // Moves animation time on by ms in frames of about 16 ms, delivering the events each frame
  // posts (repaints, deferred deletes, queued calls) before the next.
  void advance(int ms);
  qint64 elapsed() const override { return now; }

protected:
  // The animation timer counts from zero each time animations start again.
  void start() override;

private:
  qint64 now = 0;
};
