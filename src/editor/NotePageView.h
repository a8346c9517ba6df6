#pragma once

#include "sketch/QNRewindGestureRecognizerDelegate.h"
#include "sketch/SketchViewHost.h"
#include "sketch/UndoCounts.h"
#include "store/PageSaveJob.h"

#include <QGraphicsObject>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

class NoteBackgroundView;
class NoteBookTool;
class NoteBookWidget;
class NotePage;
class NotePageViewDelegate;
struct PdfBackground;
class PageInputRouter;
class PageJournalRecorder;
class PageRewind;
class PageSaveState;
class PageTabletRelay;
class QNRewindGestureRecognizer;
class QNRewindView;
class SketchGhost;
class SketchView;
class UndoManager;

// The page canvas: one NotePage shown as three stacked layers, the tiled
// background, the widget layer (clipping its widgets, 40 points shorter than
// the page) and the handwriting layer on top. It owns its page, widgets,
// sketch view and the page's one undo manager (shared with the sketch view);
// adding and removing widgets are undoable, and files of removed widgets are
// deleted only at the next successful save. Its parts: PageInputRouter decides
// which item a touch belongs to (hitTest) and routes the rest to the
// delegate's active tool as ToolTouch samples (PageTabletRelay brings it the
// tablet pen), PageSaveState keeps what is stored and builds the save,
// PageRewind shows the rewind dial and SketchGhost dims and shows the
// handwriting. The delegate (the editor) is not owned.
// Main thread.
class NotePageView : public QGraphicsObject,
                     public SketchViewHost,
                     public QNRewindGestureRecognizerDelegate {
  Q_OBJECT
public:
  explicit NotePageView(const QRectF &frame = QRectF(0, 4, 757, 950),
                        QGraphicsItem *parent = nullptr);
  ~NotePageView() override;

  QRectF boundingRect() const override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

  NotePageViewDelegate *pageDelegate() const { return m_pageDelegate; }
  void setPageDelegate(NotePageViewDelegate *delegate) { m_pageDelegate = delegate; }

  NotePage *notePage() const { return m_notePage.get(); }
  // Empties the view and builds it from the page (a different page only).
  void setNotePage(std::unique_ptr<NotePage> page);
  void setBackground(const QImage &image);

  NoteBackgroundView *backgroundView() const { return m_backgroundView; }
  QGraphicsObject *containerView() const { return m_containerView; }
  SketchView *sketchView() const { return m_sketchView; }
  const QList<NoteBookWidget *> &widgets() const { return m_widgets; }
  NoteBookWidget *activeWidget() const;
  QStringList dataToClean() const { return m_dataToClean; }

  void addWidget(NoteBookWidget *widget) { addWidget(widget, true); }
  void addWidget(NoteBookWidget *widget, const QRectF &frame);
  // Takes ownership; isNew registers the removal as the undo step.
  void addWidget(NoteBookWidget *widget, bool isNew);
  // Takes the widget off the page (undoable); the view keeps it for undo.
  void removeWidget(NoteBookWidget *widget);
  void bringWidgetToFront(NoteBookWidget *widget);
  void setActiveWidget(NoteBookWidget *widget);

  bool isReadOnly() const { return m_readOnly; }
  void setReadOnly(bool readOnly);
  void showSketchView(bool show);
  bool isSketchShowing() const { return m_sketchShowing; }
  // The delegate's active tool, or null.
  NoteBookTool *activeTool() const;
  // The active tool draws ink.
  bool isSketching() const;
  bool isEmoji() const;
  // The sticker tool, made known by the sticker kind.
  static void setEmojiTool(NoteBookTool *tool);

  // Whether the page differs from what is stored: its records, background,
  // sketch or a widget's file changed, or it has no thumbnail yet.
  bool needSave() const;
  // Writes the page (and the thumbnail, the widgets' files and the deletion of
  // removed widgets' files); true only when everything it had to write was
  // written. The widgets' files are written first and the page only when they
  // all were, so the stored page never lists a file that is not there; files
  // of removed widgets stay listed until a save succeeds. The three steps
  // below at once.
  bool savePageData();
  // The save in three steps, so that encoding and writing can leave the main
  // thread: prepareSave (main thread) renders the thumbnail and gathers
  // everything to write as values; the job runs on any thread; applySave
  // (main thread) takes its result: flags, files to clean, announcements.
  PageSaveJob prepareSave();
  void applySave(const PageSaveJob &job, const PageSaveJob::Result &result);
  // The records of the page as it is now, each as its page-file text.
  QList<QByteArray> recordTexts() const;
  // A widget of the page changed its record or files (NoteBookWidget tells).
  void widgetChanged();

  bool pageEdited() const { return m_pageEdited; }
  void setPageEdited(bool edited) override { m_pageEdited = edited; }
  bool sketched() const { return m_sketched; }
  void setSketched(bool sketched) override { m_sketched = sketched; }
  bool isScreenShoting() const { return m_screenShoting; }
  void setScreenShoting(bool screenShoting) { m_screenShoting = screenShoting; }

  UndoManager *undoManager() override { return m_undoManager.get(); }
  void registUndoAction() override;
  void drawableAdded(const DrawablePtr &item) override;
  void drawableRemoved(const DrawablePtr &item) override;
  // The page's crash journal (tests wait on it).
  PageJournalRecorder *journal() const { return m_journal.get(); }
  int undoCount() const { return m_undoCounts.undoCount(); }
  int redoCount() const { return m_undoCounts.redoCount(); }

  // Selects the first place the text shows in a widget (any case), so the
  // user sees what a search found; false when none shows it.
  bool showMatch(const QString &text);

  // The item that takes a touch at point (this view's coordinates): this view
  // (the touch goes to the active tool), a widget, an item inside a widget that
  // takes Qt input itself, or null (nobody).
  QGraphicsItem *hitTest(const QPointF &point);

  QNRewindGestureRecognizer *rewindGestureRecognizer() const { return m_rewindRecognizer; }
  QNRewindView *rewindView() const;
  bool isRewinding() const;
  bool rewindGestureShouldBegin(QNRewindGestureRecognizer *recognizer) override;
  void rewindGestureDidBegin(QNRewindGestureRecognizer *recognizer) override;
  void rewindGestureDidEnd(QNRewindGestureRecognizer *recognizer) override;
  void rewindGestureRotated(QNRewindGestureRecognizer *recognizer, float angle) override;
  void startRewind();
  void stopRewind();

protected:
  QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
  bool sceneEvent(QEvent *event) override;
  bool sceneEventFilter(QGraphicsItem *watched, QEvent *event) override;

private:
  void cleanPageView();
  void initViewWithNotePage();
  // A PDF page background comes from the loader's thread; white until then.
  void showPdfBackground(const PdfBackground &pdf);

  QSizeF m_size;
  QString m_pdfBackgroundKey;
  NoteBackgroundView *m_backgroundView = nullptr;
  QGraphicsObject *m_containerView = nullptr;
  SketchView *m_sketchView = nullptr;
  std::unique_ptr<SketchGhost> m_ghost;
  QList<NoteBookWidget *> m_widgets;
  QList<NoteBookWidget *> m_detached;
  QPointer<NoteBookWidget> m_activeWidget;
  std::unique_ptr<NotePage> m_notePage;
  NotePageViewDelegate *m_pageDelegate = nullptr;
  std::unique_ptr<UndoManager> m_undoManager;
  UndoCounts m_undoCounts;
  QStringList m_dataToClean;
  QNRewindGestureRecognizer *m_rewindRecognizer = nullptr;
  std::unique_ptr<PageRewind> m_rewind;
  std::unique_ptr<PageInputRouter> m_router;
  std::unique_ptr<PageTabletRelay> m_tablet;
  std::unique_ptr<PageSaveState> m_save;
  std::unique_ptr<PageJournalRecorder> m_journal;
  qreal m_topZ = 0;
  bool m_sketchShowing = true;
  bool m_screenShoting = false;
  bool m_pageEdited = false;
  bool m_sketched = false;
  bool m_readOnly = false;
};
