#pragma once

#include "ManualAnimationDriver.h"
#include "SceneInput.h"

#include "excerpt/GrabSource.h"
#include "excerpt/QNDrawerViewController.h"
#include "excerpt/SourceListViewController.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTest>

// The drawer over a shown 768 by 1024 point scene with these sources, the first one picked and
// every animation at rest; input through the real view, animation time under the test's control.
struct DrawerWindow {
  explicit DrawerWindow(QList<GrabSource> sources) {
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setFixedSize(768, 1024);
    list = new SourceListViewController(std::move(sources));
    drawer = new QNDrawerViewController(list);
    drawer->resize(768, 1024);
    scene.addItem(drawer);
    view.show();
    (void)QTest::qWaitForWindowExposed(&view);
    drawer->showViewAnimated(false);
    list->selectSource(0);
    animations.advance(1000);
  }

  ManualAnimationDriver animations;
  QGraphicsScene scene{0, 0, 768, 1024};
  QGraphicsView view{&scene};
  SceneInput input{view};
  SourceListViewController *list = nullptr;
  QNDrawerViewController *drawer = nullptr;
};
