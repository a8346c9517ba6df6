#pragma once

#include "ManualAnimationDriver.h"
#include "SceneInput.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTemporaryDir>

class MyNotesViewController;
class QNNavigationController;

// A fresh home folder whose catalogue lists count notebooks ("Notebook 1"
// first, each with an info file), the real resource folder, and the app's
// scene: a navigation controller over 768 by 1024 points with the My
// notebooks screen as root, in an offscreen view at scale 1. Input goes
// through the real view; animation time moves only when the test says so.
struct ShelfFixture {
  explicit ShelfFixture(int count);
  ~ShelfFixture();

  static void writeCatalogue(int count);
  QStringList catalogueNames() const;

  // Lets ms pass on the animation clock and on the input's clock alike, as
  // when the person waits.
  void wait(int ms);
  // Press on a cover and hold until the long press has lifted it to its full size.
  void holdCover(const QPointF &scenePoint);
  // Hold a cover, then move in steps to target and lift.
  void holdAndDrag(const QPointF &from, const QPointF &to, int steps = 12);
  // Runs the navigation transition to its end; false when it does not end
  // within 2 s of animation time.
  bool waitForTransition();
  QImage render();

  // First, so that it drives every animation of the scene from its start to its end.
  ManualAnimationDriver animations;
  QTemporaryDir home;
  QGraphicsScene scene;
  QGraphicsView view;
  SceneInput input{view};
  QNNavigationController *navigation = nullptr;
  MyNotesViewController *shelf = nullptr;
};
