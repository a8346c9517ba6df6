/*
 * Routes two scene shortcuts to sound panels. watch installs this object as the scene's event
 * filter, and eventFilter turns Ctrl+R into showRecorder and Ctrl+Shift+M into showMusicList. Both
 * panels' recordingReady signals land in placeRecording, which adds a RecordWidget to the page and
 * makes it active. m_page is a QPointer, so each step checks it before use.
 */
#include "SoundRoutes.h"

#include "NotePageView.h"
#include "RecordWidget.h"
#include "media/LocalMusicController.h"
#include "media/RecordViewController.h"
#include "sketch/PopoverItem.h"
#include "store/RecordWidgetData.h"

#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QKeyEvent>

namespace {
// The frame the makers give a new recording widget; it takes only the centre.
constexpr QRectF kMakersFrame(0, 0, 238, 49);

// True only when the focused item is a text item that accepts typing. In that case the shortcuts
// leave the keys to the text.
bool typingInText(const QGraphicsScene *scene) {
  const auto *text = dynamic_cast<const QGraphicsTextItem *>(scene->focusItem());
  return text && (text->textInteractionFlags() & Qt::TextEditable);
}
} // namespace

SoundRoutes::SoundRoutes(NotePageView *page, std::function<bool()> saving, QObject *parent)
    : QObject(parent), m_page(page), m_saving(std::move(saving)) {}

SoundRoutes::~SoundRoutes() {
  watch(nullptr);
}

void SoundRoutes::watch(QGraphicsScene *scene) {
  // m_scene is a QPointer, so a scene that was already destroyed is skipped here.
  if (m_scene)
    m_scene->removeEventFilter(this);
  m_scene = scene;
  if (scene)
    scene->installEventFilter(this);
}

bool SoundRoutes::eventFilter(QObject *watched, QEvent *event) {
  if (watched != m_scene || event->type() != QEvent::KeyPress)
    return false;
  const auto *key = static_cast<const QKeyEvent *>(event);
  // The keypad modifier is dropped so that keys reported with it still match. Any other extra
  // modifier, such as Alt, makes the combination not match.
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  const bool record = key->key() == Qt::Key_R && modifiers == Qt::ControlModifier;
  const bool music =
      key->key() == Qt::Key_M && modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
  if (!record && !music)
    return false;
  // Returning false in these cases passes the key on instead of consuming it.
  if (!m_page || m_page->isReadOnly() || m_saving() || typingInText(m_scene))
    return false;
  if (record)
    showRecorder();
  else
    showMusicList(m_scene);
  return true;
}

RecordViewController *SoundRoutes::showRecorder() {
  auto *panel = new RecordViewController;
  connect(panel, &RecordViewController::recordingReady, this, &SoundRoutes::placeRecording);
  panel->popView();
  return panel;
}

LocalMusicController *SoundRoutes::showMusicList(QGraphicsScene *scene) {
  auto *list = new LocalMusicController;
  connect(list, &LocalMusicController::recordingReady, this, &SoundRoutes::placeRecording);
  PopoverItem *popover = PopoverItem::sharedPopover();
  // Closing the popover deletes the list: it stays until the copy has ended.
  connect(list, &LocalMusicController::importFinished, popover,
          [popover] { popover->dismiss(true); });
  popover->setContentItem(list, LocalMusicController::popoverSize());
  // The anchor is a zero-size point at the horizontal centre of the page's top edge, in scene
  // coordinates. With no page it is an empty rectangle at the origin.
  const QRectF anchor =
      m_page ? m_page->mapRectToScene(QRectF(m_page->boundingRect().center().x(), 0, 0, 0))
             : QRectF();
  popover->presentFromRect(anchor, scene, true);
  return list;
}

RecordWidget *SoundRoutes::placeRecording(const RecordWidgetData &data, const QString &filePath) {
  if (!m_page)
    return nullptr;
  auto *widget = new RecordWidget(kMakersFrame, filePath, data.title());
  m_page->addWidget(widget);
  m_page->setActiveWidget(widget);
  return widget;
}
