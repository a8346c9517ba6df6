/*
 * Runs the page editor screen. It builds the page view inside a clipping scroll widget, adds the
 * bottom bar, the page strip and helper objects, and wires their signals to page turning, tool
 * choice and saving. A turn goes through turnTo: the saver saves first, then showPage swaps the
 * page and plays a curl between snapshots of the old and new page. While the curl runs, m_curl is
 * non-null, and that or isSaving() blocks every other navigation. setCurrentTool keeps the bar's
 * selected button and the screenshot notices in step with the tool session, and the appear and
 * disappear hooks attach and detach the key, dictation and sound listeners.
 */
#include "NotePageController.h"

#include "DictationRoute.h"
#include "EditorBar.h"
#include "EditorKeys.h"
#include "EditorToolSession.h"
#include "EmojiTool.h"
#include "EmojiViewController.h"
#include "ExcerptRoute.h"
#include "InsertController.h"
#include "KeyboardAvoider.h"
#include "NotePageBottomBar.h"
#include "NotePageView.h"
#include "PageCurlView.h"
#include "PageSaver.h"
#include "PhotoWidget.h"
#include "SaveController.h"
#include "ScreenShotTool.h"
#include "SetupController.h"
#include "SoundRoutes.h"
#include "TextTool.h"
#include "TextToolSetController.h"
#include "TextWidget.h"
#include "common/ApplicationNotifications.h"
#include "common/DiagnosticLog.h"
#include "common/ExcerptNotifications.h"
#include "common/ImageHelpers.h"
#include "common/Localization.h"
#include "common/QNAlertView.h"
#include "common/QNButton.h"
#include "common/UsageAnalytics.h"
#include "common/ViewHelpers.h"
#include "shelf/PagePreviewController.h"
#include "shelf/PageThumbnailCache.h"
#include "shelf/SlideNavigationControl.h"
#include "shell/QNNavigationController.h"
#include "shell/QNNavigationItem.h"
#include "shell/ScreenRegistry.h"
#include "sketch/MarkPenTool.h"
#include "sketch/MarkToolSettingController.h"
#include "sketch/PenTool.h"
#include "sketch/PenToolSettingController.h"
#include "sketch/PopoverItem.h"
#include "sketch/RubberSettingController.h"
#include "sketch/RubberTool.h"
#include "sketch/SketchView.h"
#include "social/ShareController.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/NotePage.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>

namespace {
// The name under which usage analytics logs the start and end of this screen.
const QString kPageName = QStringLiteral("打开笔记本");
// The page view sits 4 points below the top of the content and is 757 by 950.
constexpr QRectF kPageFrame(0, 4, 757, 950);
// The page strip: 20 points wide at the right edge, 80 points clear of the top and bottom.
constexpr qreal kStripWidth = 20;
constexpr qreal kStripMargin = 80;

NoteBookManager &catalogue() {
  return NoteBookManager::sharedNoteBookManager();
}
} // namespace

void NotePageController::registerScreen() {
  ScreenRegistry::registerScreen(ScreenRegistry::kNotePageController,
                                 [] { return new NotePageController; });
}

// Members are created in declaration order. That puts m_content before the page view and the
// keyboard avoider that use it, and m_pageView before the tool session, the saver and the keys
// that take it.
NotePageController::NotePageController(QGraphicsItem *parent)
    : BaseViewController(parent), m_scrollView(new QGraphicsWidget(this)),
      m_content(new QGraphicsWidget(m_scrollView)),
      m_pageView(new NotePageView(kPageFrame, m_content)), m_bottomBar(new NotePageBottomBar(this)),
      m_sliderNavigation(new SlideNavigationControl(this)),
      m_thumbnails(std::make_unique<PageThumbnailCache>()),
      m_bar(std::make_unique<EditorBar>(qnNavigationItem(), this)),
      m_tools(std::make_unique<EditorToolSession>(m_pageView, this)),
      m_saver(std::make_unique<PageSaver>(m_pageView)),
      m_keyboard(std::make_unique<KeyboardAvoider>(this, m_content)),
      m_keys(std::make_unique<EditorKeys>(m_pageView, [this] { return isSaving(); })) {
  // Clipping keeps the page and the curl from painting outside the screen and the scroll area.
  setFlag(ItemClipsChildrenToShape);
  m_scrollView->setFlag(ItemClipsChildrenToShape);
  m_pageView->setPageDelegate(this);
  // z 1 keeps the page strip above the scroll view and the page inside it.
  m_sliderNavigation->setZValue(1);
  m_sliderNavigation->setDelegate(this);
  m_sliderNavigation->setDataSource(this);
  // A thumbnail that arrives refreshes the strip only when it belongs to the page at the strip's
  // current index; other loads are ignored here.
  connect(m_thumbnails.get(), &PageThumbnailCache::thumbnailLoaded, this,
          [this](const QString &page) {
            if (m_book && page == m_book->pageIdentifierAtIndex(m_sliderNavigation->currentIndex()))
              m_sliderNavigation->updateImage();
          });
  connect(m_bottomBar, &NotePageBottomBar::nextPage, this, &NotePageController::nextPage);
  connect(m_bottomBar, &NotePageBottomBar::prePage, this, &NotePageController::prePage);
  connect(m_saver.get(), &PageSaver::saveFinished, this, &NotePageController::saveFinished);
  connect(m_bar.get(), &EditorBar::itemClicked, this, &NotePageController::itemClick);
  connect(m_bar.get(), &EditorBar::backClicked, this, &NotePageController::back);
  connect(m_bar.get(), &EditorBar::modeSwitched, this, &NotePageController::modeSwitch);
  connect(m_keys.get(), &EditorKeys::nextPage, this, &NotePageController::nextPage);
  connect(m_keys.get(), &EditorKeys::prePage, this, &NotePageController::prePage);
  connect(m_keys.get(), &EditorKeys::paste, this, &NotePageController::pasteData);
  // The dictation route is made here, after m_keys exists, so the dictate key can be connected to
  // it.
  m_dictation = std::make_unique<DictationRoute>(m_pageView);
  connect(m_keys.get(), &EditorKeys::dictate, m_dictation.get(), &DictationRoute::start);
  m_sounds = std::make_unique<SoundRoutes>(m_pageView, [this] { return isSaving(); });
  m_excerpt = std::make_unique<ExcerptRoute>(*this);
  setButtons();
  // Going to the background or quitting saves at once through savePage, not under the notice.
  const auto save = [this](const Notification &) { savePage(); };
  m_appObservations.emplace_back(kApplicationDidEnterBackgroundNotification, nullptr, this, save);
  m_appObservations.emplace_back(kApplicationWillTerminateNotification, nullptr, this, save);
}

NotePageController::~NotePageController() {
  // Dropping the tool first lets the tool session and the screenshot observations be released
  // while m_tools and m_bar still exist.
  setCurrentTool(nullptr);
}

QNButton *NotePageController::item(int tag) const {
  return m_bar->item(tag);
}
QNSwitch *NotePageController::modeSwitchView() const {
  return m_bar->modeSwitch();
}
QNButton *NotePageController::selectedItem() const {
  return m_bar->selectedItem();
}
QNButton *NotePageController::nextPageButton() const {
  return m_bottomBar->rightButton();
}
QNButton *NotePageController::prePageButton() const {
  return m_bottomBar->leftButton();
}
bool NotePageController::isTurning() const {
  // The finished handler clears m_curl; being a QPointer, it also becomes null if the curl object
  // is destroyed.
  return !m_curl.isNull();
}

void NotePageController::setButtons() {
  const bool editable = !m_pageView->isReadOnly();
  m_bar->setButtons(editable);
  // After the bar's buttons are set, the text button is marked again if the text tool is still
  // current.
  if (editable && currentTool() == TextTool::sharedTextTool())
    setSelectedItem(item(kTextTag));
}

void NotePageController::modeSwitch(bool editable) {
  m_pageView->setReadOnly(!editable);
}

void NotePageController::notePageReadOnlyChanged(NotePageView *, bool readOnly) {
  // Becoming read-only closes any settings popover and drops the tool, so nothing keeps editing
  // the page.
  if (readOnly) {
    PopoverItem::sharedPopover()->dismiss(true);
    setCurrentTool(nullptr);
  }
  setButtons();
}

void NotePageController::notePageDidActiveWidget(NotePageView *, NoteBookWidget *widget) {
  // UniqueConnection stops the same text widget from being connected to keepVisible again each
  // time it is activated.
  if (auto *box = qobject_cast<TextWidget *>(widget))
    connect(box, &TextWidget::editingBegan, m_keyboard.get(), &KeyboardAvoider::keepVisible,
            Qt::UniqueConnection);
  NoteBookTool *tool = widget ? widget->toolForWidget() : nullptr;
  // The text tool is given this page view before it becomes current.
  if (tool == TextTool::sharedTextTool())
    TextTool::sharedTextTool()->setPageView(m_pageView);
  // A widget without a tool leaves the current tool as it is.
  if (tool)
    setCurrentTool(tool);
}

NoteBookTool *NotePageController::currentTool() const {
  return m_tools->currentTool();
}

NoteBookTool *NotePageController::activeTool() {
  return currentTool();
}

QGraphicsObject *NotePageController::viewForEdit(NoteBookTool *tool) {
  // The screenshot tool cuts from the whole screen, the drawer included.
  if (tool == ScreenShotTool::sharedScreenShotTool())
    return this;
  return m_tools->viewForEdit(tool);
}

void NotePageController::setCurrentTool(NoteBookTool *tool) {
  // Choosing the current tool again changes nothing, including the selected button.
  if (tool == currentTool())
    return;
  // The text tool selects the text button. No tool, or a tool that draws no ink, clears the
  // selection. Ink tools keep the selection as it is, which itemClick then sets to their button.
  if (tool == TextTool::sharedTextTool())
    setSelectedItem(item(kTextTag));
  else if (!tool || !tool->drawsInk())
    setSelectedItem(nullptr);
  m_tools->setCurrentTool(tool);
  // The screenshot notices are heard only while the screenshot tool is current.
  watchScreenShotTool(tool == ScreenShotTool::sharedScreenShotTool());
}

void NotePageController::watchScreenShotTool(bool watch) {
  // Clearing first means repeated calls never leave two sets of observations.
  m_screenShotObservations.clear();
  if (!watch)
    return;
  ScreenShotTool *tool = ScreenShotTool::sharedScreenShotTool();
  m_screenShotObservations.emplace_back(kScreenShotToolCanceledNotification, tool, this,
                                        [this](const Notification &) { setCurrentTool(nullptr); });
  // A clipped rectangle lands on the page as a picture clipped in the drawer does.
  m_screenShotObservations.emplace_back(
      kScreenShotToolExtractNotification, tool, this, [this](const Notification &clip) {
        NotificationCenter::defaultCenter().postNotification(kWebviewExtractImageNotification, this,
                                                             clip.userInfo);
      });
}

void NotePageController::setSelectedItem(QNButton *selected) {
  m_bar->setSelectedItem(selected);
}

void NotePageController::itemClick(QNButton *button) {
  if (!button)
    return;
  PopoverItem *popOver = PopoverItem::sharedPopover();
  // The panel is shown at its own preferred size, anchored to the button's rectangle in the scene.
  const auto showPanel = [&](auto *panel) {
    popOver->setContentItem(panel, panel->contentSizeForViewInPopover());
    popOver->presentFromRect(button->sceneBoundingRect(), scene(), true);
  };
  // A tool button makes its tool current, shows its settings and looks chosen.
  const auto choose = [&](NoteBookTool *tool, auto *panel) {
    // The tool is set before the button is selected, because setCurrentTool may clear the
    // selection.
    setCurrentTool(tool);
    showPanel(panel);
    setSelectedItem(button);
  };
  // A button's tag is kept in its data under key 0.
  switch (button->data(0).toInt()) {
  case kTextTag:
    TextTool::sharedTextTool()->setPageView(m_pageView);
    choose(TextTool::sharedTextTool(), new TextToolSetController);
    break;
  case kEmojiTag:
    choose(EmojiTool::sharedEmojiTool(), new EmojiViewController);
    break;
  case kPenTag:
    choose(PenTool::sharedPenTool(), new PenToolSettingController);
    break;
  case kMarkPenTag:
    choose(MarkPenTool::sharedMarkPenTool(), new MarkToolSettingController);
    break;
  case kEraserTag:
    choose(RubberTool::sharedRubberTool(), new RubberSettingController);
    break;
  // List, insert, settings, share and excerpt leave the current tool unchanged.
  case kListTag:
    showPagePreview();
    break;
  case kInsertTag: {
    auto *menu = new InsertController;
    menu->setButton(button);
    menu->setNotePageController(this);
    showPanel(menu);
    break;
  }
  case kSettingsTag: {
    auto *menu = new SaveController;
    menu->setNotepageController(this);
    showPanel(menu);
    break;
  }
  case kShareTag: {
    auto *menu = new ShareController;
    menu->setPageView(m_pageView);
    // The share menu is given savePage so it can write the page before sharing.
    menu->setNoteBook(m_book, [this] { return savePage(); });
    showPanel(menu);
    break;
  }
  case kExcerptTag:
    m_excerpt->excerpt();
    break;
  case kScreenshotTag:
    // The screenshot button toggles its tool. It is selected after setCurrentTool, which clears
    // the selection when the tool draws no ink.
    if (currentTool() == ScreenShotTool::sharedScreenShotTool()) {
      setCurrentTool(nullptr);
    } else {
      setCurrentTool(ScreenShotTool::sharedScreenShotTool());
      setSelectedItem(button);
    }
    break;
  default:
    break;
  }
}

void NotePageController::setNoteBook(const std::shared_ptr<NoteBook> &book, int index) {
  // A null book is ignored. A different book resets the thumbnail cache, becomes the catalogue's
  // editing notebook and sets the title.
  if (!book)
    return;
  if (book != m_book) {
    m_book = book;
    m_thumbnails->setNoteBook(book);
    catalogue().setEditingNote(book);
    setTitle(book->name());
  }
  const NotePage *shown = m_pageView->notePage();
  // The page is reloaded only when no page is shown, or the shown page belongs to another book or
  // has another identifier. Calling again with the current index only refreshes the label and the
  // strip.
  if (!shown || shown->book() != book.get() ||
      shown->identifier() != book->pageIdentifierAtIndex(index)) {
    m_pageView->setNotePage(book->pageAtIndex(index));
    // The screenshot selection belongs to the old page, so it is cleared.
    if (currentTool() == ScreenShotTool::sharedScreenShotTool())
      ScreenShotTool::sharedScreenShotTool()->clear();
  }
  setPageIndex(index);
}

void NotePageController::setPageIndex(int index) {
  if (!m_book)
    return;
  // The label counts from 1: index 2 of a 5-page notebook reads "3/5".
  m_bottomBar->setPageText(QStringLiteral("%1/%2").arg(index + 1).arg(m_book->pageCount()));
  m_book->setCurrentPage(index);
  m_sliderNavigation->setPageCount(m_book->pageCount());
  m_sliderNavigation->setIndex(index);
}

QString NotePageController::pageLabelText() const {
  return m_bottomBar->pageText();
}

bool NotePageController::appendPage(NoteBook &book) {
  NotePage page(&book, book.newPageIdentifier());
  if (book.addPage(page))
    return true;
  QUILL_LOG_ERROR("editor: the notebook refused a new page", "page", 0, page.identifier());
  return false;
}

void NotePageController::nextPage() {
  if (!m_book || isTurning() || isSaving())
    return;
  const int index = m_book->currentPage();
  // On the last page, a read-only page shows a tip, while an editable one gets a new page. With 3
  // pages and index 2, a page is appended and the turn goes to 3.
  if (index >= m_book->pageCount() - 1) {
    if (m_pageView->isReadOnly()) {
      showTip(QStringLiteral("Already Be Last Page"));
      return;
    }
    // A refused page was already logged, so there is simply no turn.
    if (!appendPage(*m_book))
      return;
  }
  turnTo(index + 1, nextPageButton());
}

void NotePageController::prePage() {
  if (!m_book || isTurning() || isSaving())
    return;
  const int index = m_book->currentPage();
  if (index <= 0) {
    showTip(QStringLiteral("Already Be First Page"));
    return;
  }
  turnTo(index - 1, prePageButton());
}

void NotePageController::showPagePreview() {
  if (!m_book || isTurning() || isSaving())
    return;
  // The page is saved before the preview is opened.
  m_saver->saveThen([this] {
    if (QNNavigationController *navigation = qnNavigationController())
      navigation->pageJump(new PagePreviewController,
                           QVariantMap{{QStringLiteral("notebook"), QVariant::fromValue(m_book)}});
  });
}

int NotePageController::navigationControlGetPageCount(SlideNavigationControl *) {
  return m_book ? m_book->pageCount() : 0;
}

int NotePageController::navigationControlGetCurrentIndex(SlideNavigationControl *) {
  return m_book ? m_book->currentPage() : 0;
}

QImage NotePageController::navigationControlThumbForIndex(SlideNavigationControl *, int index) {
  const QImage thumb =
      m_book ? m_thumbnails->thumbnail(m_book->pageIdentifierAtIndex(index)) : QImage();
  // Until a page has a loaded thumbnail, the strip shows the placeholder artwork.
  return thumb.isNull() ? artworkImage(QStringLiteral("BG-2_s")) : thumb;
}

void NotePageController::navigationControlEndDragAtIndex(SlideNavigationControl *control,
                                                         int index) {
  // A drag that ends on the current page does nothing.
  if (!m_book || index == m_book->currentPage())
    return;
  // While busy, or for an index out of range, the strip is set back to the current page.
  if (isTurning() || isSaving() || index < 0 || index >= m_book->pageCount()) {
    control->setIndex(m_book->currentPage());
    return;
  }
  turnTo(index, nullptr);
}

void NotePageController::showTip(const QString &messageKey) {
  QNAlertView::alertWithTitle(localizedString(QStringLiteral("TIP")), localizedString(messageKey),
                              QNAlertTypeNotice);
}

void NotePageController::turnTo(int index, QNButton *from) {
  // The direction is taken now, because showPage makes the new index current. The button is held
  // as a QPointer, so one destroyed during the save is not touched.
  const bool upwards = index > m_book->currentPage();
  m_saver->saveThen(
      [this, index, upwards, from = QPointer<QNButton>(from)] { showPage(index, upwards, from); });
}

void NotePageController::showPage(int index, bool upwards, QNButton *from) {
  // Snapshots are taken on both sides of setNoteBook, so the curl shows the leaving and the
  // arriving page. Going forward, the arriving image is passed first, with true.
  const QImage leaving = imageFromView(m_pageView);
  setNoteBook(m_book, index);
  const QImage arriving = imageFromView(m_pageView);
  // The arrow that started the turn stays disabled until the curl finishes.
  if (from)
    from->setEnabled(false);
  auto *curl = upwards ? new PageCurlView(arriving, leaving, true, m_content)
                       : new PageCurlView(leaving, arriving, false, m_content);
  curl->setPos(m_pageView->pos());
  // One z step above the page view, so the curl covers the page while it runs.
  curl->setZValue(m_pageView->zValue() + 1);
  m_curl = curl;
  connect(curl, &PageCurlView::finished, this, [this, from = QPointer<QNButton>(from)] {
    m_curl.clear(); // the curl goes later; the next turn may start now
    if (from)
      from->setEnabled(true);
    Q_EMIT pageTurned();
  });
  // The curl runs for kCurlMs, which is 500 ms.
  curl->start(kCurlMs);
}

bool NotePageController::isSaving() const {
  return m_saver->isSaving();
}

void NotePageController::setSaveWorker(SaveWorker worker) {
  m_saver->setWorker(std::move(worker));
}

bool NotePageController::savePage() {
  // A page deleted in the page preview (this screen waits under it) is not
  // written back as files of no listed page.
  const NotePage *shown = m_pageView->notePage();
  // A shown page that the notebook no longer lists counts as saved, and nothing is written.
  if (m_book && shown && m_book->indexOfPage(*shown) == NoteBook::NotFound)
    return true;
  return m_saver->saveNow();
}

void NotePageController::saveUnderNotice() {
  // The menu's save is skipped while a turn or a save is running; the empty follow-up only runs
  // the save under the notice.
  if (!isTurning() && !isSaving())
    m_saver->saveThen([] {});
}

void NotePageController::setup() {
  // The panel is shown on the scene, so there is no panel without a scene or a notebook.
  if (!m_book || !scene())
    return;
  auto *panel = new SetupController;
  panel->setNoteBook(m_book);
  connect(panel, &SetupController::doneWithBook, this,
          [this](SetupController *, const NoteBookPtr &book) {
            // Only a result for the notebook shown here updates the title.
            if (book == m_book)
              setTitle(book->name());
          });
  panel->popView(scene());
}

void NotePageController::back() {
  if (isTurning() || isSaving())
    return;
  // Leaving saves first, then steps back in the navigation.
  m_saver->saveThen([this] {
    if (QNNavigationController *navigation = qnNavigationController())
      navigation->pageBack();
  });
}

void NotePageController::pasteData(const QVariant &object) {
  // Both QImage and QPixmap are accepted; anything else gives a null image and is ignored.
  QImage picture = object.value<QImage>();
  if (picture.isNull())
    picture = object.value<QPixmap>().toImage();
  if (picture.isNull() || !m_book)
    return;
  // Pasting makes a read-only page editable, so the photo can be added.
  if (m_pageView->isReadOnly())
    m_pageView->setReadOnly(false);
  const QGraphicsView *shown =
      scene() && !scene()->views().isEmpty() ? scene()->views().first() : nullptr;
  // The picture takes the first view's pixel ratio, so its size in points follows the screen. A
  // 2000-pixel-wide image at ratio 2 is 1000 points wide.
  picture.setDevicePixelRatio(shown ? shown->devicePixelRatioF() : 1);
  auto *photo = new PhotoWidget(picture);
  photo->setCenter(m_pageView->boundingRect().center());
  m_pageView->addWidget(photo);
  m_pageView->setActiveWidget(photo);
}

void NotePageController::didSelectBackground(const QString &path) {
  const QImage picture(path);
  NotePage *page = m_pageView->notePage();
  if (picture.isNull() || !page)
    return;
  // The page is marked edited only when it took the new background.
  if (page->setBackground(picture)) {
    m_pageView->setBackground(page->backgroundImage());
    m_pageView->setPageEdited(true);
  }
}

void NotePageController::viewWillAppear(bool animated) {
  UsageAnalytics::shared().beginLogPageView(kPageName);
  const QVariantMap argument = jumpArgument().toMap();
  std::shared_ptr<NoteBook> book = m_book;
  // A jump argument names the notebook and page and replaces the one already open; coming back
  // without one keeps the current page.
  int index = m_book ? m_book->currentPage() : 0;
  if (!argument.isEmpty()) {
    book = argument.value(QStringLiteral("notebook")).value<NoteBookPtr>();
    index = argument.value(QStringLiteral("notePageIndex")).toInt();
  }
  if (book) {
    // A notebook with no pages gets one. The index is then clamped, so 7 in a 5-page notebook
    // becomes 4, and 0 pages stays at 0.
    if (book->pageCount() == 0 && appendPage(*book))
      index = 0;
    index = std::clamp(index, 0, std::max(0, book->pageCount() - 1));
    setNoteBook(book, index);
    // With no "searchText" in the argument, showMatch receives an empty string.
    m_pageView->showMatch(argument.value(QStringLiteral("searchText")).toString());
  }
  m_pageView->showSketchView(true);
  m_keyboard->start();
  // A fresh entry starts read-only; returning from a pushed screen keeps the mode it had.
  if (!isBack())
    m_pageView->setReadOnly(true);
  setButtons();
  BaseViewController::viewWillAppear(animated);
}

void NotePageController::viewDidAppear(bool animated) {
  // The keys, dictation and sounds are attached to the scene only while the screen is shown.
  m_keys->watch(scene());
  m_dictation->setListening(true);
  m_sounds->watch(scene());
  BaseViewController::viewDidAppear(animated);
}

void NotePageController::viewWillDisappear(bool animated) {
  UsageAnalytics::shared().endLogPageView(kPageName);
  m_keyboard->stop();
  m_keys->watch(nullptr);
  m_dictation->setListening(false);
  m_sounds->watch(nullptr);
  setSelectedItem(nullptr);
  // Leaving clears the selection and the tool, so no tool stays active off screen.
  setCurrentTool(nullptr);
  BaseViewController::viewWillDisappear(animated);
}

bool NotePageController::shouldAutorotateToInterfaceOrientation(
    Qt::ScreenOrientation orientation) const {
  return orientation == Qt::PortraitOrientation || orientation == Qt::InvertedPortraitOrientation;
}

void NotePageController::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  // The bookshelf artwork fills the whole screen as a tiled brush.
  painter->fillRect(rect(),
                    QBrush(QPixmap::fromImage(artworkImage(QStringLiteral("bookshelf_bg.jpg")))));
}

void NotePageController::resizeEvent(QGraphicsSceneResizeEvent *event) {
  BaseViewController::resizeEvent(event);
  m_scrollView->setGeometry(rect());
  // The bottom bar spans the full width at the bottom. The strip is 20 wide at the right edge,
  // starting 80 down, and its height is the screen height less 160, never below 0; a 1024-point
  // screen gives 864.
  m_bottomBar->setGeometry(QRectF(0, size().height() - NotePageBottomBar::kHeight, size().width(),
                                  NotePageBottomBar::kHeight));
  m_sliderNavigation->setGeometry(QRectF(size().width() - kStripWidth, kStripMargin, kStripWidth,
                                         std::max(0.0, size().height() - 2 * kStripMargin)));
  QNButton *excerptButton = item(kExcerptTag);
  // The excerpt button is pinned to the top-right corner.
  excerptButton->setPos(size().width() - excerptButton->size().width(), 0);
  m_keyboard->layout();
}
