/*
 * Draws one sticker on a page and handles its touches. It follows a single touch id, moving its
 * centre with that finger. A repeating 200 ms animation delay checks for a hold; past one second
 * it opens the delete menu and sets the sticker tool's long-press flag. A lifted finger snaps the
 * sticker against the page edges. Read-only mode drops the touch, the hold check and the menu, and
 * makes the sticker unhittable. Pictures are cached once per number for all stickers, and the
 * saved record carries the centre, size and number.
 */
#include "EmojiWidget.h"

#include "EditMenuBar.h"
#include "EmojiTool.h"
#include "NotePageView.h"
#include "common/DiagnosticLog.h"
#include "common/ImageHelpers.h"
#include "common/ValueAnimation.h"
#include "store/EmojiWidgetData.h"

#include <QPainter>
#include <QVariantAnimation>
#include <array>

namespace {
// currentLoopChanged reports loop 1 after 200 ms. The first loop past 1000 ms is loop 6, so the
// menu opens at about 1200 ms.
constexpr int kTickMs = 200;
constexpr int kHoldMs = 1000;
// Moving more than 50 points on either axis from where the touch began cancels the hold.
constexpr qreal kJumpAway = 50;
} // namespace

void EmojiWidget::registerKind() {
  registerWidgetClass(QStringLiteral("EmojiWidget"),
                      [](const WidgetData &data) -> NoteBookWidget * {
                        // Records of another kind give null, so no widget is made from them.
                        const auto *sticker = dynamic_cast<const EmojiWidgetData *>(&data);
                        return sticker ? new EmojiWidget(*sticker) : nullptr;
                      });
}

QString EmojiWidget::pictureName(int number) {
  if (number < 1 || number > count())
    return {};
  // Two digits with a leading zero: 7 gives "07".
  return QString::asprintf("%02d", number);
}

QImage EmojiWidget::picture(int number) {
  // Indexed directly by number, with slot 0 unused. Each picture is loaded on its first request
  // and kept for the run.
  static std::array<std::optional<QImage>, count() + 1> cache;
  const QString name = pictureName(number);
  if (name.isEmpty())
    return {};
  std::optional<QImage> &cached = cache[number];
  if (!cached)
    cached = artworkImage(name);
  return *cached;
}

EmojiWidget::EmojiWidget(const QRectF &frame, QGraphicsItem *parent)
    : NoteBookWidget(frame, parent) {
  m_touchTimer = makeAnimationDelay(kTickMs, this);
  // A loop count of -1 keeps the delay repeating until stopHoldCheck stops it.
  m_touchTimer->setLoopCount(-1);
  connect(m_touchTimer, &QVariantAnimation::currentLoopChanged, this, &EmojiWidget::checkTouchTime);
}

EmojiWidget::EmojiWidget(const EmojiWidgetData &data, QGraphicsItem *parent)
    : EmojiWidget(data.frame(), parent) {
  const std::optional<int> number = data.emojiIndex();
  // A missing or unknown number is logged but still set, so the sticker exists and paints nothing.
  if (!number || pictureName(*number).isEmpty())
    QUILL_LOG_ERROR("sticker: no such picture", "sticker", 0,
                    number ? QString::number(*number) : QStringLiteral("none"));
  setEmojiIndex(number.value_or(0));
}

EmojiWidget::~EmojiWidget() {
  EditMenuBar::hideMenuOf(this);
}

void EmojiWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  if (m_picture.isNull())
    return;
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->drawImage(boundingRect(), m_picture);
}

void EmojiWidget::setEmojiIndex(int number) {
  m_emojiIndex = number;
  m_picture = picture(number);
  update();
  // The change is recorded after the picture is swapped, so the new number is what data() reports.
  recordChanged();
}

void EmojiWidget::showMenuAtPoint(const QPointF &point) {
  showDeleteMenu(point, [this] { deleteEmoji(); });
}

void EmojiWidget::deleteEmoji() {
  removeFromPage();
}

bool EmojiWidget::isCheckingHold() const {
  return m_touchTimer->state() == QAbstractAnimation::Running;
}

WidgetDataPtr EmojiWidget::data() const {
  auto record = std::make_shared<EmojiWidgetData>();
  // The record stores the centre and size rather than the frame.
  record->setCenter(center());
  record->setSize(size());
  record->setEmojiIndex(m_emojiIndex);
  return record;
}

void EmojiWidget::setReadOnly(bool readOnly) {
  NoteBookWidget::setReadOnly(readOnly);
  if (readOnly) {
    m_touch.reset();
    stopHoldCheck();
    EditMenuBar::hideMenuOf(this);
  }
}

QGraphicsItem *EmojiWidget::hitTest(const QPointF &point) {
  return isReadOnly() ? nullptr : NoteBookWidget::hitTest(point);
}

const ToolTouch *EmojiWidget::followed(const QList<ToolTouch> &touches) const {
  for (const ToolTouch &touch : touches) {
    // With no followed touch, nothing matches and null comes back.
    if (m_touch && touch.touchId == *m_touch)
      return &touch;
  }
  return nullptr;
}

void EmojiWidget::touchesBegan(const QList<ToolTouch> &touches) {
  if (isReadOnly() || touches.isEmpty())
    return;
  EditMenuBar *menu = EditMenuBar::sharedMenu();
  // A new touch on the sticker first closes any open edit menu.
  if (menu->isMenuVisible())
    menu->hideMenu();
  const ToolTouch &touch = touches.first();
  m_touch = touch.touchId;
  m_touchStartPoint = mapFromParent(touch.position);
  // A timer already running keeps its count, so a second touch does not restart the hold.
  if (!isCheckingHold())
    m_touchTimer->start();
}

void EmojiWidget::touchesMoved(const QList<ToolTouch> &touches) {
  const ToolTouch *touch = followed(touches);
  if (isReadOnly() || !touch)
    return;
  setCenter(touch->position);
  const QPointF away = mapFromParent(touch->position) - m_touchStartPoint;
  // For example, a start at (10, 10) and a finger now at (70, 15) in own coordinates is 60 across,
  // so the hold check stops.
  if (std::abs(away.x()) > kJumpAway || std::abs(away.y()) > kJumpAway)
    stopHoldCheck();
}

void EmojiWidget::touchesEnded(const QList<ToolTouch> &touches) {
  // Only the end of the followed touch snaps the sticker; a cancel just forgets the touch.
  if (letGo(touches))
    snapToPage();
}

void EmojiWidget::touchesCancelled(const QList<ToolTouch> &touches) {
  letGo(touches);
}

bool EmojiWidget::letGo(const QList<ToolTouch> &touches) {
  if (!followed(touches))
    return false;
  // The hold is over once the finger is lifted, wherever it is.
  m_touch.reset();
  stopHoldCheck();
  return true;
}

void EmojiWidget::checkTouchTime(int ticks) {
  if (ticks * kTickMs <= kHoldMs)
    return;
  // The check stops at the first tick past the hold. The menu opens only if the touch is still
  // followed and the sticker is on a page.
  stopHoldCheck();
  if (!m_touch || !page())
    return;
  // Setting this flag makes the sticker tool's next touch close the menu instead of stamping.
  EmojiTool::sharedEmojiTool()->setIsUnderLongPress(true);
  showMenuAtPoint(m_touchStartPoint);
}

void EmojiWidget::stopHoldCheck() {
  m_touchTimer->stop();
}

void EmojiWidget::snapToPage() {
  if (!page())
    return;
  // Example with a page 768 wide, a 44-point box and a layer 1000 high. x -5 becomes 0; x 740
  // (over 724) becomes 724; y 30 (not over 44) becomes 0; y 920 (over 1000 - 88) becomes 956.
  const qreal width = page()->boundingRect().width();
  QRectF box = frame();
  if (box.x() <= 0)
    box.moveLeft(0);
  if (box.x() > width - box.width())
    box.moveLeft(width - box.width());
  if (box.y() <= box.height())
    box.moveTop(0);
  const qreal bottom = layerHeight();
  if (box.y() + box.height() > bottom - box.height())
    box.moveTop(bottom - box.height());
  setPos(box.topLeft());
}
