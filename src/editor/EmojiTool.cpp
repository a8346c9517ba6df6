/*
 * The single sticker tool: a tap on the page view reached through the tool delegate stamps a
 * sticker of the chosen number centred on the tap. The long-press flag, set by a sticker's hold,
 * makes the next touch close the edit menu instead of stamping.
 */
#include "EmojiTool.h"

#include "EditMenu.h"
#include "EditMenuBar.h"
#include "EmojiWidget.h"
#include "NotePageView.h"
#include "sketch/NoteBookToolDelegate.h"

EmojiTool *EmojiTool::sharedEmojiTool() {
  // A function-local static, created on the first call and shared for the rest of the run.
  static EmojiTool tool;
  return &tool;
}

void EmojiTool::activate() {
  NotePageView::setEmojiTool(this);
}

NotePageView *EmojiTool::pageView() {
  // Null when there is no delegate or its edit view is not a NotePageView; nothing is stamped
  // then.
  return toolDelegate() ? qobject_cast<NotePageView *>(toolDelegate()->viewForEdit(this)) : nullptr;
}

void EmojiTool::touchesBegan(const QList<ToolTouch> &touches) {
  // The touch after a hold closes the sticker's menu and stamps nothing; once
  // the menu has gone by its own item, touches stamp again.
  if (std::exchange(m_underLongPress, false) && EditMenu::isVisible()) {
    EditMenuBar::sharedMenu()->hideMenu();
    return;
  }
  // Double taps and touches without a point stamp nothing.
  if (touches.isEmpty() || touches.first().tapCount != 1)
    return;
  const QPointF at = touches.first().position;
  // A tap at (100, 60) gives the frame (78, 38, 44, 44).
  const qreal half = kStickerSide / 2;
  createEmojiWidgetWithFrame(QRectF(at.x() - half, at.y() - half, kStickerSide, kStickerSide));
}

EmojiWidget *EmojiTool::createEmojiWidgetWithFrame(const QRectF &frame) {
  NotePageView *page = pageView();
  // Number 0 (none chosen) or one outside 1 to count() names no picture, so no sticker is added.
  if (!page || EmojiWidget::pictureName(m_emojiIndex).isEmpty())
    return nullptr;
  auto *sticker = new EmojiWidget(frame);
  page->addWidget(sticker);
  sticker->setEmojiIndex(m_emojiIndex);
  return sticker;
}
