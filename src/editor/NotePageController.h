#pragma once

#include "EditorBar.h"
#include "NotePageViewDelegate.h"
#include "PageCurlView.h"
#include "PageSaver.h"
#include "common/NotificationCenter.h"
#include "shelf/SlideNavigationControlDataSource.h"
#include "shelf/SlideNavigationControlDelegate.h"
#include "shell/BaseViewController.h"
#include "sketch/NoteBookToolDelegate.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class DictationRoute;
class EditorKeys;
class EditorToolSession;
class ExcerptRoute;
class KeyboardAvoider;
class NoteBook;
class NotePageBottomBar;
class NotePageView;
class PageThumbnailCache;
class QNButton;
class SlideNavigationControl;
class QNSwitch;
class SoundRoutes;
class QGraphicsObject;

// The page editor screen: one page of the open notebook in a NotePageView
// at (0, 4), the bottom bar with the page number and the arrows, the bar items
// (back, the read/edit switch, the tool buttons, list and share) and the
// active tool. Every fresh entry starts read-only. Turning and leaving save
// the page first when it needs it, under the "SAVING" notice: the main thread
// renders the thumbnail and gathers a PageSaveJob of values, a worker encodes
// and writes it, and its result is applied back on the main thread. From the
// start of a save until its result is applied, nothing reaches the page: the
// notice's mask takes the mouse, touches and keys, and the editor's own keys
// wait for isSaving(). A failed save keeps the user on the page with a notice
// (the page stays marked as needing a save). Going to the background saves;
// quitting waits for a running save and saves once more. Its parts: EditorBar
// holds the bar items, EditorToolSession the active tool, PageSaver runs the
// saves, EditorKeys reads the desktop keys and KeyboardAvoider keeps an edited
// text clear of the keyboard. The list button opens the page preview (after
// saving); the page strip at the right edge scrubs through the pages with
// their thumbnails and turns to the page where the drag ends. Main thread.
class NotePageController : public BaseViewController,
                           public NotePageViewDelegate,
                           public NoteBookToolDelegate,
                           public SlideNavigationControlDataSource,
                           public SlideNavigationControlDelegate {
  Q_OBJECT
public:
  // The bar items' tags.
  using enum EditorBar::Tag;
  static constexpr int kCurlMs = 500;

  // Makes the editor known to the shelf under "NotePageController".
  static void registerScreen();

  explicit NotePageController(QGraphicsItem *parent = nullptr);
  ~NotePageController() override;

  NotePageView *pageView() const { return m_pageView; }
  NoteBook *book() const { return m_book.get(); }
  // Shows the page of book at index; the notebook becomes the editing one.
  void setNoteBook(const std::shared_ptr<NoteBook> &book, int page);
  void setPageIndex(int index);
  QString pageLabelText() const;

  NoteBookTool *currentTool() const;
  void setCurrentTool(NoteBookTool *tool);
  QNButton *selectedItem() const;
  void setSelectedItem(QNButton *item);
  // The bar item with that tag, or null (the tool buttons exist only while editable).
  QNButton *item(int tag) const;
  QNSwitch *modeSwitchView() const;
  QNButton *nextPageButton() const;
  QNButton *prePageButton() const;
  NotePageBottomBar *bottomBar() const { return m_bottomBar; }
  SlideNavigationControl *sliderNavigation() const { return m_sliderNavigation; }
  // While the page curl runs.
  bool isTurning() const;
  // From the start of a save under the notice until its result is applied.
  bool isSaving() const;
  // How a save's job is written on the worker: PageSaveJob::run unless set
  // (tests hold a save on the worker this way).
  using SaveWorker = PageSaver::Worker;
  void setSaveWorker(SaveWorker worker);

  void itemClick(QNButton *item);
  void back();
  void nextPage();
  void prePage();
  // The list button: the page preview of the notebook, after saving the page.
  void showPagePreview();
  // Saves now, waiting for a save that is running: the background and quit path.
  bool savePage();
  // The save menu's "SAVE": the page's save under the "SAVING" notice.
  void saveUnderNotice();
  // The notebook's settings panel; DONE renames the notebook and the title.
  void setup();
  SoundRoutes *soundRoutes() const { return m_sounds.get(); }
  // The excerpt drawer and the clips it hands over.
  ExcerptRoute *excerptRoute() const { return m_excerpt.get(); }
  // A picture becomes a photo centred on the page; anything else is ignored.
  void pasteData(const QVariant &object);
  // The template screen's choice of a background file: a picture becomes the
  // page's own background; a missing file or one that is not a picture is ignored.
  void didSelectBackground(const QString &path);

  // NotePageViewDelegate
  NoteBookTool *activeTool() override;
  void notePageDidActiveWidget(NotePageView *view, NoteBookWidget *widget) override;
  void notePageReadOnlyChanged(NotePageView *view, bool readOnly) override;
  // NoteBookToolDelegate
  QGraphicsObject *viewForEdit(NoteBookTool *tool) override;
  // SlideNavigationControlDataSource
  int navigationControlGetPageCount(SlideNavigationControl *control) override;
  int navigationControlGetCurrentIndex(SlideNavigationControl *control) override;
  QImage navigationControlThumbForIndex(SlideNavigationControl *control, int index) override;
  // SlideNavigationControlDelegate
  void navigationControlEndDragAtIndex(SlideNavigationControl *control, int index) override;

  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  bool shouldAutorotateToInterfaceOrientation(Qt::ScreenOrientation orientation) const override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

Q_SIGNALS:
  // A page turn has ended: the new page is shown and its curl is over.
  void pageTurned();
  // A save under the "SAVING" notice has ended, with its result.
  void saveFinished(bool saved);

protected:
  void resizeEvent(QGraphicsSceneResizeEvent *event) override;

private:
  void setButtons();
  void modeSwitch(bool editable);
  // Hears the screenshot tool's cancel and clip notices, or stops.
  void watchScreenShotTool(bool watch);
  void turnTo(int index, QNButton *from);
  void showPage(int index, bool upwards, QNButton *from);
  void showTip(const QString &messageKey);
  // Appends a new page; false when the notebook refused it.
  static bool appendPage(NoteBook &book);

  QGraphicsWidget *m_scrollView;
  QGraphicsWidget *m_content;
  NotePageView *m_pageView;
  NotePageBottomBar *m_bottomBar;
  SlideNavigationControl *m_sliderNavigation;
  std::unique_ptr<PageThumbnailCache> m_thumbnails;
  std::unique_ptr<EditorBar> m_bar;
  QPointer<PageCurlView> m_curl;
  std::shared_ptr<NoteBook> m_book;
  std::unique_ptr<EditorToolSession> m_tools;
  std::unique_ptr<PageSaver> m_saver;
  std::unique_ptr<KeyboardAvoider> m_keyboard;
  std::unique_ptr<EditorKeys> m_keys;
  std::unique_ptr<DictationRoute> m_dictation;
  std::unique_ptr<SoundRoutes> m_sounds;
  std::unique_ptr<ExcerptRoute> m_excerpt;
  std::vector<NotificationObservation> m_appObservations;
  // The screenshot tool's notices, heard while it is the current tool.
  std::vector<NotificationObservation> m_screenShotObservations;
};
