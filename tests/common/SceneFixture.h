#pragma once

#include "SceneInput.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTest>

// The window as the app has it: a 768 x 1024 scene with a plain white page,
// shown in a view of the same size on the offscreen screen, so that input goes
// through the real view and scene.
struct SceneFixture {
  QGraphicsScene scene{0, 0, 768, 1024};
  QGraphicsView view{&scene};
  SceneInput input{view};
  QGraphicsRectItem *page = scene.addRect(0, 0, 768, 1024, Qt::NoPen, Qt::white);

  SceneFixture() {
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(768, 1024);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
      qWarning("scene fixture: the window was not exposed");
  }
};
