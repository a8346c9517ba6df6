/*
 * Builds the app's editing scene for a test: it points the folders at home, creates or loads a
 * notebook through the shared manager, and fits a navigation controller into a fixed 768 by 1024
 * view with the alert centre on the same scene. It then jumps to a page controller at pageIndex.
 * Teardown takes down popovers and alerts, and detaches the alert centre before the navigation
 * goes, since the scene outlives the destructor body. linkHandOverFault checks the link hand-over
 * against the drawer.
 */
#include "EditorScreen.h"

#include "common/FolderPaths.h"
#include "common/QNAlertCenter.h"
#include "common/QNAlertView.h"
#include "common/QNSwitch.h"
#include "editor/ExcerptRoute.h"
#include "editor/NotePageController.h"
#include "excerpt/QNDrawerViewController.h"
#include "excerpt/QNWebViewController.h"
#include "shell/BaseViewController.h"
#include "shell/QNNavigationController.h"
#include "sketch/PopoverItem.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/NotePage.h"

#include <QDir>
#include <QPainter>
#include <QTest>

EditorScreen::EditorScreen(const QString &home, const QString &bookIdentifier, int pageCount,
                           int pageIndex) {
  setHomeFolder(home);
  QDir().mkpath(temporaryPathWithName(QString()));
  setResourceFolder(QUILL_RESOURCE_DIR);
  NoteBookManager &manager = NoteBookManager::sharedNoteBookManager();
  manager.initData();
  // An empty identifier makes a new notebook; a pageCount of 0 leaves it with no pages.
  if (bookIdentifier.isEmpty()) {
    book = std::make_shared<NoteBook>(manager.newNoteBookIdentifier());
    book->setName(QStringLiteral("Journal"));
    manager.addNoteBook(book);
    for (int i = 0; i < pageCount; ++i)
      book->addPage(NotePage(book.get(), book->newPageIdentifier()));
  } else {
    book = manager.bookWithIdentifier(bookIdentifier);
  }
  view.setFrameShape(QFrame::NoFrame);
  view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.setFixedSize(768, 1024);
  navigation = new QNNavigationController(new BaseViewController);
  navigation->setGeometry(0, 0, 768, 1024);
  scene.addItem(navigation);
  // Alerts then draw into this scene, so render() captures them.
  QNAlertCenter::sharedQNAlertCenter().setScene(&scene);
  view.show();
  (void)QTest::qWaitForWindowExposed(&view);
  editor = new NotePageController;
  navigation->pageJump(editor, QVariantMap{{QStringLiteral("notebook"), QVariant::fromValue(book)},
                                           {QStringLiteral("notePageIndex"), pageIndex}});
  // This ends the jump's transition at once, so the editor is in place when the constructor
  // returns.
  navigation->finishTransition();
}

EditorScreen::~EditorScreen() {
  PopoverItem::sharedPopover()->dismiss(false);
  for (QNAlertView *alert : QNAlertCenter::sharedQNAlertCenter().alerts())
    QNAlertCenter::sharedQNAlertCenter().dismissAlert(alert, false);
  QNAlertCenter::sharedQNAlertCenter().setScene(nullptr);
  delete navigation;
  NoteBookManager::sharedNoteBookManager().setEditingNote(nullptr);
}

NotePageView *EditorScreen::page() const {
  return editor->pageView();
}

void EditorScreen::choosePen() {
  // The mode switch comes first because the pen item is tapped on the page made editable.
  tap(editor->modeSwitchView());
  tap(editor->item(NotePageController::kPenTag));
  PopoverItem::sharedPopover()->dismiss(false);
}

QImage EditorScreen::render() {
  QImage shot(768, 1024, QImage::Format_ARGB32_Premultiplied);
  // The white fill makes untouched areas match from shot to shot.
  shot.fill(Qt::white);
  QPainter painter(&shot);
  scene.render(&painter);
  return shot;
}

QString EditorScreen::linkHandOverFault(const QStringList &posted, const QString &opened) const {
  const QNDrawerViewController *drawer = editor->excerptRoute()->drawer();
  const bool showing = drawer && drawer->showing();
  // For example, with opened empty and posted {"a"}, the result is "handed over: a".
  if (opened.isEmpty())
    return posted.isEmpty() && !showing ? QString()
                                        : QStringLiteral("handed over: ") + posted.join(' ');
  // With opened "x" and posted {"x", "y"}, the result is "posted: x y".
  if (posted != QStringList{opened})
    return QStringLiteral("posted: ") + posted.join(' ');
  if (!showing || !drawer->isVisible() ||
      !qobject_cast<QNWebViewController *>(drawer->frontViewController()))
    return QStringLiteral("the drawer does not show the browser");
  return {};
}
