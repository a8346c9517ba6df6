/*
 * Builds an editor for tests in its own temporary home. It registers a new notebook as the editing
 * note and puts a NotePageView in a fixed 768 by 1024 view, with an EditorToolSession to which the
 * tool calls are forwarded. The fixture is the page's delegate, so activating a widget can switch
 * tools. It records file-change notifications, cleared once setup ends so that only the test's own
 * changes remain. It can also render the scene and reread pages from the book.
 */
#include "EditorFixture.h"

#include "common/FolderPaths.h"
#include "editor/EditorToolSession.h"
#include "editor/NotePageView.h"
#include "editor/TextWidget.h"
#include "store/FileChangeNotification.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/NotePage.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

EditorFixture::EditorFixture()
    : observation(QuillSyncFileChangedNotification, nullptr,
                  [this](const Notification &n) { notifications.push_back(n); }) {
  // The home folder is set ahead of the manager's initData and the new notebook.
  setHomeFolder(home.path());
  QDir().mkpath(temporaryPathWithName(QString()));
  setResourceFolder(QUILL_RESOURCE_DIR);
  NoteBookManager &manager = NoteBookManager::sharedNoteBookManager();
  manager.initData();
  book = std::make_shared<NoteBook>(manager.newNoteBookIdentifier());
  manager.addNoteBook(book);
  manager.setEditingNote(book);
  TextWidget::setStyledMode(true);

  // No frame and no scroll bars, with the scene rect equal to the fixed size, so scene points
  // match view pixels and render() covers exactly what is shown.
  view.setFrameShape(QFrame::NoFrame);
  view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.setFixedSize(768, 1024);
  view.setSceneRect(0, 0, 768, 1024);
  page = new NotePageView();
  scene.addItem(page);
  // As delegate, the fixture gets notePageDidActiveWidget and so can switch the current tool.
  page->setPageDelegate(this);
  tools = std::make_unique<EditorToolSession>(page, this);
  view.show();
  (void)QTest::qWaitForWindowExposed(&view);
  view.activateWindow();
  // Drops the notifications raised during setup.
  notifications.clear();
}

EditorFixture::~EditorFixture() {
  // The current tool is cleared before the editing note is unset.
  setCurrentTool(nullptr);
  NoteBookManager::sharedNoteBookManager().setEditingNote(nullptr);
}

NoteBookTool *EditorFixture::activeTool() {
  return tools->currentTool();
}

QGraphicsObject *EditorFixture::viewForEdit(NoteBookTool *forTool) {
  return tools->viewForEdit(forTool);
}

void EditorFixture::notePageDidActiveWidget(NotePageView *, NoteBookWidget *widget) {
  // A widget with no tool of its own leaves the current tool as it is.
  if (NoteBookTool *own = widget->toolForWidget())
    setCurrentTool(own);
}

void EditorFixture::setCurrentTool(NoteBookTool *next) {
  tools->setCurrentTool(next);
}

NotePage *EditorFixture::showNewPage() {
  auto fresh = book->pageWithIdentifer(book->newPageIdentifier());
  book->addPage(*fresh);
  // The page is added to the book before the view takes it, so the page is read back through the
  // view.
  page->setNotePage(std::move(fresh));
  return page->notePage();
}

std::unique_ptr<NotePage> EditorFixture::reread(const QString &identifier) {
  // A page object of its own, separate from the one the view shows, so tests see what the book
  // holds.
  return book->pageWithIdentifer(identifier);
}

QString EditorFixture::resourcePath() const {
  return book->resourcePath();
}

QPointF EditorFixture::pageToScene(const QPointF &point) const {
  return page->mapToScene(point);
}

QImage EditorFixture::render() {
  QImage image(768, 1024, QImage::Format_ARGB32_Premultiplied);
  // White beneath, so areas the scene leaves unpainted come out white.
  image.fill(Qt::white);
  QPainter painter(&image);
  scene.render(&painter, QRectF(0, 0, 768, 1024), QRectF(0, 0, 768, 1024));
  return image;
}

QStringList EditorFixture::fileChanges() const {
  QStringList changes;
  // Each entry reads as the method, a space, then only the file name of the path.
  for (const Notification &n : notifications)
    changes.append(n.userInfo.value(kFileMethod).toString() + " " +
                   QFileInfo(n.userInfo.value(kFilePath).toString()).fileName());
  return changes;
}
