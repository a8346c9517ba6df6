#pragma once

#include "SceneInput.h"

#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <memory>

class NoteBook;
class NotePageController;
class NotePageView;
class QNNavigationController;

// The app's scene with the editor open on the first page of a notebook in
// home, as the shelf opens it: a navigation controller over 768 by 1024
// points whose root is a plain screen, the alert centre on the same scene,
// input travelling through the real view in scene coordinates. The notebook
// is a new one of pageCount pages named "Journal", or the stored one named
// bookIdentifier, read afresh from disk as after a restart; the editor shows
// its page pageIndex. Popovers and alerts still up at the end are taken away.
class EditorScreen {
public:
  explicit EditorScreen(const QString &home, const QString &bookIdentifier = {}, int pageCount = 1,
                        int pageIndex = 0);
  ~EditorScreen();

  NotePageView *page() const;
  // Makes the page editable and picks the pen, its settings popover closed.
  void choosePen();
  void tap(const QGraphicsItem *item) { input.click(item->sceneBoundingRect().center()); }
  // The first visible item of that kind on the scene, or null.
  template <typename T> T *shown() const {
    for (QGraphicsItem *item : scene.items()) {
      auto *found = dynamic_cast<T *>(item->toGraphicsObject());
      if (found && found->isVisible())
        return found;
    }
    return nullptr;
  }
  QImage render();
  // What is wrong with a tapped link's hand-over, or empty: with opened empty nothing may be
  // posted and no drawer show; else opened alone was posted and the drawer shows its browser.
  QString linkHandOverFault(const QStringList &posted, const QString &opened) const;

  std::shared_ptr<NoteBook> book;
  QGraphicsScene scene{0, 0, 768, 1024};
  QGraphicsView view{&scene};
  SceneInput input{view};
  QNNavigationController *navigation = nullptr;
  NotePageController *editor = nullptr;
};
