/*
 * Builds and runs one note page's canvas. The constructor stacks a background view, a widget
 * container and a sketch view as children, and creates the helper objects, which share the page's
 * undo manager and undo counts. setNotePage tears the view down with cleanPageView and rebuilds it
 * from the new page, handing each stored record to the save state before the journal opens. Adding
 * and removing a widget each register the opposite step as an undo closure guarded by QPointer.
 * Removed widgets wait in m_detached until undo adds them back or the view is cleaned or
 * destroyed.
 */
#include "NotePageView.h"

#include "EditorArtwork.h"
#include "NoteBackgroundView.h"
#include "NoteBookWidget.h"
#include "NotePageViewDelegate.h"
#include "PageInputRouter.h"
#include "PageJournalRecorder.h"
#include "PageRewind.h"
#include "PageSaveState.h"
#include "PageTabletRelay.h"
#include "SketchGhost.h"
#include "WidgetContainerView.h"
#include "pdf/PdfPageLoader.h"
#include "sketch/NoteBookTool.h"
#include "sketch/QNRewindGestureRecognizer.h"
#include "sketch/SketchView.h"
#include "sketch/UndoManager.h"
#include "store/NoteBook.h"
#include "store/NotePage.h"
#include "store/StoreFiles.h"

#include <QGraphicsScene>

namespace {
// The widget and sketch layers are this much shorter than the page. With the default 757x950
// frame, they are 757x910.
constexpr qreal kLayerInset = 40;
// Shared by every NotePageView. It is set through the static setEmojiTool and compared by pointer
// in isEmoji.
NoteBookTool *g_emojiTool = nullptr;
} // namespace

NotePageView::NotePageView(const QRectF &frame, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_size(frame.size()),
      m_undoManager(std::make_unique<UndoManager>()) {
  // The frame only places the item in its parent. boundingRect uses only the size, so the item's
  // own origin stays at 0,0.
  setPos(frame.topLeft());
  setAcceptTouchEvents(true);
  setAcceptedMouseButtons(Qt::LeftButton);
  // Child items' scene events pass through sceneEventFilter, so the router can take over mouse
  // events aimed at widgets.
  setFiltersChildEvents(true);
  const QSizeF layer(m_size.width(), m_size.height() - kLayerInset);
  m_backgroundView = new NoteBackgroundView(m_size, this);
  m_containerView = new WidgetContainerView(layer, this);
  m_sketchView = new SketchView(QRectF(QPointF(0, 0), layer), this);
  m_sketchView->setNotePageView(this);
  m_ghost = std::make_unique<SketchGhost>(m_sketchView, this);
  m_rewindRecognizer = new QNRewindGestureRecognizer(this, this);
  m_rewindRecognizer->setRewindDelegate(this);
  // PageRewind keeps references to the undo manager and counts. Both are declared before m_rewind,
  // so they are destroyed after it.
  m_rewind = std::make_unique<PageRewind>(this, *m_undoManager, m_undoCounts);
  m_router = std::make_unique<PageInputRouter>(this);
  // The relay holds a reference to the router; m_router is declared before m_tablet, so it
  // outlives it.
  m_tablet = std::make_unique<PageTabletRelay>(this, *m_router);
  m_save = std::make_unique<PageSaveState>(this);
  m_journal = std::make_unique<PageJournalRecorder>(this);
  m_undoManager->setLevelsOfUndo(2147483647);
  // The loader is shared by all pages, so each rendered picture is matched against this page's
  // pending key. A render for an older request, or one arriving after the key was cleared, is
  // ignored. Using this view as the context object ends the connection when the view is destroyed.
  connect(&PdfPageLoader::shared(), &PdfPageLoader::pageRendered, this,
          [this](const QString &key, const QImage &picture) {
            if (key == m_pdfBackgroundKey && !picture.isNull())
              m_backgroundView->setImage(picture);
          });
}

NotePageView::~NotePageView() {
  // The undo closures are dropped before the detached widgets they point at are deleted.
  m_undoManager->removeAllActions();
  qDeleteAll(m_detached);
}

QRectF NotePageView::boundingRect() const {
  return QRectF(QPointF(0, 0), m_size);
}

// Draws nothing itself; everything visible comes from the child layers.
void NotePageView::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) {}

void NotePageView::setNotePage(std::unique_ptr<NotePage> page) {
  if (!page || page.get() == m_notePage.get())
    return;
  m_notePage = std::move(page);
  // The old widgets, undo steps and save state are cleared before the new page's records are read
  // in.
  cleanPageView();
  initViewWithNotePage();
}

void NotePageView::setBackground(const QImage &image) {
  // Clearing the key keeps a PDF render still on its way from replacing this image.
  m_pdfBackgroundKey.clear();
  m_backgroundView->setImage(image);
}

void NotePageView::showPdfBackground(const PdfBackground &pdf) {
  // Needs a page with a book; initViewWithNotePage checks this before calling.
  const PdfPageLoader::Request request{
      StoreFiles::pathInFolder(m_notePage->book()->resourcePath(), pdf.fileName), pdf.pageIndex,
      m_size};
  // White until the page arrives from the loader's thread.
  QImage blank(m_size.toSize(), QImage::Format_RGB32);
  blank.fill(Qt::white);
  m_backgroundView->setImage(blank);
  // The key is set before the request goes out, so a render delivered after it still matches.
  m_pdfBackgroundKey = request.key();
  PdfPageLoader::shared().request(request);
}

void NotePageView::initViewWithNotePage() {
  // Cleared first, so a render requested for the previous page cannot land on this one.
  m_pdfBackgroundKey.clear();
  // The PDF is used only when the page also has a book to resolve its file. Otherwise the page's
  // own image is shown, or the default paper when that image is null.
  if (const std::optional<PdfBackground> pdf = m_notePage->pdfBackground();
      pdf && m_notePage->book()) {
    showPdfBackground(*pdf);
  } else {
    // The plain paper only for a page that has no background of its own (decoding it costs).
    const QImage background = m_notePage->backgroundImage();
    m_backgroundView->setImage(background.isNull() ? EditorArtwork::defaultBackground()
                                                   : background);
  }
  m_sketchView->initContentImage(m_notePage->sketchImage());
  // A record with no widget, or one widgetWithData cannot build, still goes to the save state with
  // its stored text. A built widget is handed over with an empty text and added without an undo
  // step.
  for (const NotePage::StoredRecord &stored : m_notePage->storedRecords()) {
    NoteBookWidget *widget =
        stored.record ? NoteBookWidget::widgetWithData(*stored.record) : nullptr;
    m_save->recordRead(widget, widget ? QByteArray() : stored.text);
    if (widget) {
      addWidget(widget, false);
      widget->setActive(false);
    }
  }
  // addWidget set m_pageEdited, but reading a page is not an edit, so both flags are reset after
  // the loop.
  m_pageEdited = false;
  m_sketched = false;
  m_save->pageRead();
  m_journal->open();
}

void NotePageView::cleanPageView() {
  m_journal->close();
  m_screenShoting = false;
  m_sketchView->reset();
  // Deactivates and tells the delegate while the widget still exists.
  setActiveWidget(nullptr);
  for (NoteBookWidget *widget : std::as_const(m_widgets))
    widget->prepareToRemove();
  // m_widgets is emptied before the deletions, so it never holds a deleted pointer.
  const QList<NoteBookWidget *> widgets = std::exchange(m_widgets, {});
  qDeleteAll(widgets);
  m_dataToClean.clear();
  m_save->clear();
  // Undo closures go before the detached widgets they reference are deleted.
  m_undoManager->removeAllActions();
  m_undoCounts.reset();
  qDeleteAll(std::exchange(m_detached, {}));
  m_router->reset();
}

void NotePageView::addWidget(NoteBookWidget *widget, const QRectF &frame) {
  widget->setFrame(frame);
  widget->setSize(frame.size());
  addWidget(widget, true);
}

void NotePageView::addWidget(NoteBookWidget *widget, bool isNew) {
  // Null and already-present widgets are ignored.
  if (!widget || m_widgets.contains(widget))
    return;
  if (isNew) {
    QPointer<NotePageView> self(this);
    QPointer<NoteBookWidget> added(widget);
    // The undo step for an add is a removal, and removeWidget in turn registers an add. The
    // QPointer guards make the step do nothing once the view or the widget is gone.
    m_undoManager->registerUndo([self, added] {
      if (self && added)
        self->removeWidget(added);
    });
    registUndoAction();
  }
  // A widget brought back by undo leaves the detached list, so it is not deleted twice.
  m_detached.removeOne(widget);
  widget->setPage(this);
  widget->setReadOnly(m_readOnly);
  // Its files are in use again, so they no longer wait for deletion at the next save.
  for (const QString &path : widget->dataToClean())
    m_dataToClean.removeAll(path);
  widget->setParentItem(m_containerView);
  // Each add raises m_topZ, so the newest widget is on top. For example, three adds on a new view
  // give z values 1, 2 and 3.
  widget->setZValue(++m_topZ);
  m_widgets.append(widget);
  m_pageEdited = true;
  widgetChanged();
}

void NotePageView::removeWidget(NoteBookWidget *widget) {
  if (!widget || !m_widgets.contains(widget))
    return;
  // Cleared directly, without the delegate calls that setActiveWidget makes.
  if (widget == m_activeWidget) {
    m_activeWidget = nullptr;
    widget->setActive(false);
  }
  // Later events of a touch already routed to this widget are dropped.
  m_router->forget(widget);
  widget->setPage(nullptr);
  // Its files are queued for deletion at the next successful save, each path only once.
  for (const QString &path : widget->dataToClean()) {
    if (!m_dataToClean.contains(path))
      m_dataToClean.append(path);
  }
  // Kept off the scene for undo; deleted with the page's undo steps.
  widget->setParentItem(nullptr);
  // With no parent item, the widget would stay in the scene as a top-level item, so it is taken
  // out explicitly.
  if (widget->scene())
    widget->scene()->removeItem(widget);
  m_detached.append(widget);
  QPointer<NotePageView> self(this);
  QPointer<NoteBookWidget> removed(widget);
  // Undoing the removal re-adds the widget with isNew, which registers another removal.
  m_undoManager->registerUndo([self, removed] {
    if (self && removed)
      self->addWidget(removed, true);
  });
  registUndoAction();
  m_widgets.removeOne(widget);
  widgetChanged();
}

void NotePageView::bringWidgetToFront(NoteBookWidget *widget) {
  if (!widget || !m_widgets.contains(widget))
    return;
  widget->setZValue(++m_topZ);
  // A widget already last only gets a higher z. A change of list order is reported to the journal.
  if (m_widgets.last() != widget) {
    m_widgets.removeOne(widget);
    m_widgets.append(widget);
    widgetChanged(); // the records follow the widgets' order
  }
}

NoteBookWidget *NotePageView::activeWidget() const {
  return m_activeWidget;
}

void NotePageView::setActiveWidget(NoteBookWidget *widget) {
  if (widget == m_activeWidget)
    return;
  NoteBookWidget *old = m_activeWidget;
  // Cleared before the old widget and the delegate are told, so anything they call sees no active
  // widget.
  m_activeWidget = nullptr;
  if (old) {
    old->setActive(false);
    if (m_pageDelegate)
      m_pageDelegate->notePageDidDeactiveWidget(this, old);
  }
  // Deactivating may have removed the new widget too (a blank box).
  if (!widget || !m_widgets.contains(widget))
    return;
  m_activeWidget = widget;
  bringWidgetToFront(widget);
  widget->setActive(true);
  if (m_pageDelegate)
    m_pageDelegate->notePageDidActiveWidget(this, widget);
}

void NotePageView::setReadOnly(bool readOnly) {
  if (readOnly != m_readOnly) {
    m_readOnly = readOnly;
    for (NoteBookWidget *widget : std::as_const(m_widgets))
      widget->setReadOnly(readOnly);
    if (m_pageDelegate)
      m_pageDelegate->notePageReadOnlyChanged(this, readOnly);
  }
  // Runs even when the flag did not change, so read-only always ends with no active widget and the
  // sketch shown.
  if (m_readOnly) {
    setActiveWidget(nullptr);
    showSketchView(true);
  }
}

NoteBookTool *NotePageView::activeTool() const {
  return m_pageDelegate ? m_pageDelegate->activeTool() : nullptr;
}

bool NotePageView::isSketching() const {
  const NoteBookTool *tool = activeTool();
  return tool && tool->drawsInk();
}

bool NotePageView::isEmoji() const {
  // A null emoji tool never matches, even when there is no active tool.
  return g_emojiTool && activeTool() == g_emojiTool;
}

void NotePageView::setEmojiTool(NoteBookTool *tool) {
  g_emojiTool = tool;
}

void NotePageView::showSketchView(bool show) {
  // Showing always deactivates the widget, even when the sketch is already shown.
  if (show)
    setActiveWidget(nullptr);
  if (show == m_sketchShowing)
    return;
  m_sketchShowing = show;
  m_sketchView->setVisible(true);
  m_ghost->fade(show);
}

bool NotePageView::needSave() const {
  return m_save->needSave();
}

QList<QByteArray> NotePageView::recordTexts() const {
  return m_save->recordTexts();
}

void NotePageView::widgetChanged() {
  m_journal->recordsChanged();
}

bool NotePageView::savePageData() {
  // All three steps run on the calling thread.
  const PageSaveJob job = prepareSave();
  const PageSaveJob::Result result = job.run();
  applySave(job, result);
  return result.complete;
}

PageSaveJob NotePageView::prepareSave() {
  PageSaveJob job = m_save->prepare();
  m_journal->prepareSave(job);
  return job;
}

void NotePageView::applySave(const PageSaveJob &job, const PageSaveJob::Result &result) {
  // The journal gets the outcome even when the save state rejects it. In that case, no queued file
  // is dropped.
  m_journal->applySave(job, result.pageSaved);
  if (!m_save->apply(job, result))
    return;
  // Files of widgets removed while the save ran are not in the job.
  for (const QString &path : job.filesToDelete) {
    if (!result.notDeleted.contains(path))
      m_dataToClean.removeAll(path);
  }
}

void NotePageView::registUndoAction() {
  m_undoCounts.registUndoAction(*m_undoManager);
}

void NotePageView::drawableAdded(const DrawablePtr &item) {
  m_journal->strokeAdded(item);
}

void NotePageView::drawableRemoved(const DrawablePtr &item) {
  m_journal->strokeRemoved(item);
}

bool NotePageView::showMatch(const QString &text) {
  // Blank text matches nothing. any_of stops at the first widget that shows a match, in list
  // order.
  if (text.trimmed().isEmpty())
    return false;
  return std::any_of(m_widgets.cbegin(), m_widgets.cend(),
                     [&text](NoteBookWidget *widget) { return widget->showMatch(text); });
}

QGraphicsItem *NotePageView::hitTest(const QPointF &point) {
  return m_router->hitTest(point);
}

bool NotePageView::sceneEventFilter(QGraphicsItem *watched, QEvent *event) {
  return m_router->childEvent(watched, event);
}

QVariant NotePageView::itemChange(GraphicsItemChange change, const QVariant &value) {
  // Whenever the view moves to another scene (possibly none), the tablet relay follows it.
  if (change == ItemSceneHasChanged)
    m_tablet->watch(scene());
  return QGraphicsObject::itemChange(change, value);
}

bool NotePageView::sceneEvent(QEvent *event) {
  // Touch and mouse events go to the router; anything else takes the default path.
  if (PageInputRouter::isInput(event))
    return m_router->pageEvent(event);
  return QGraphicsObject::sceneEvent(event);
}

bool NotePageView::rewindGestureShouldBegin(QNRewindGestureRecognizer *) {
  // No rewind while the page is read-only.
  return !m_readOnly;
}
void NotePageView::rewindGestureDidBegin(QNRewindGestureRecognizer *) {
  startRewind();
}
void NotePageView::rewindGestureDidEnd(QNRewindGestureRecognizer *) {
  stopRewind();
}

void NotePageView::rewindGestureRotated(QNRewindGestureRecognizer *, float angle) {
  m_rewind->rotate(angle);
}

QNRewindView *NotePageView::rewindView() const {
  return m_rewind->dial();
}

bool NotePageView::isRewinding() const {
  return m_rewind->isRewinding();
}

void NotePageView::startRewind() {
  if (m_readOnly)
    return;
  // The tool's gesture in progress is cancelled and the widget deactivated before the dial
  // appears.
  if (NoteBookTool *tool = activeTool())
    tool->cancel();
  setActiveWidget(nullptr);
  m_rewind->start();
}

void NotePageView::stopRewind() {
  m_rewind->stop();
}
