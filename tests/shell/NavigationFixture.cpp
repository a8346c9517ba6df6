/*
 * Builds the harness the navigation tests share. RecordingScreen logs each appearance of a screen.
 * NavigationScene puts a navigation controller over a 768 by 1024 scene, shows that scene in a
 * view and drives its animations through the manual clock. A test builds the scene around a root
 * screen, calls the controller, advances or drains the clock, and can render the scene to an
 * image.
 */
#include "NavigationFixture.h"

#include "common/FolderPaths.h"
#include "shell/QNNavigationController.h"

#include <QPainter>
#include <QTest>

RecordingScreen::RecordingScreen(const QString &title, bool showsBar) {
  setTitle(title);
  setShowNavBar(showsBar);
}

void RecordingScreen::viewWillAppear(bool animated) {
  argumentsSeen.append(jumpArgument());
  isBackSeen.append(isBack());
  BaseViewController::viewWillAppear(animated);
}

void RecordingScreen::viewDidAppear(bool animated) {
  ++didAppearCount;
  BaseViewController::viewDidAppear(animated);
}

NavigationScene::NavigationScene(BaseViewController *root) {
  // The bars' artwork and strings, before the first bar is made.
  setResourceFolder(QUILL_RESOURCE_DIR);
  navigation = new QNNavigationController(root);
  scene.setSceneRect(0, 0, 768, 1024);
  scene.addItem(navigation);
  navigation->setGeometry(0, 0, 768, 1024);
  view.setScene(&scene);
  view.setFrameStyle(0);
  view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
  view.resize(768, 1024);
  view.show();
  if (!QTest::qWaitForWindowExposed(&view))
    qWarning("navigation test view not exposed");
}

NavigationScene::~NavigationScene() {
  // Taking the controller out of the scene first hands it back to this object, so it is deleted
  // once here and not again when the scene member is destroyed.
  scene.removeItem(navigation);
  delete navigation;
}

bool NavigationScene::waitForTransition() {
  // Steps one 16 ms frame at a time, up to 2000 ms; a 400 ms transition stops after 25 steps.
  for (int elapsed = 0; navigation->isInTransition() && elapsed < 2000; elapsed += 16)
    clock.advance(16);
  return !navigation->isInTransition();
}

QImage NavigationScene::render() {
  QImage image(768, 1024, QImage::Format_ARGB32_Premultiplied);
  // The black fill gives any area the scene leaves unpainted a known colour.
  image.fill(Qt::black);
  QPainter painter(&image);
  scene.render(&painter, QRectF(0, 0, 768, 1024), QRectF(0, 0, 768, 1024));
  return image;
}
