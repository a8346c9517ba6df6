#pragma once

#include "sketch/NoteBookTool.h"

#include <QRectF>

class EmojiWidget;
class NotePageView;

// The tool that stamps stickers: each single tap on the page stamps a 44 by 44
// sticker of the chosen number centred on the finger (undoable); nothing is
// stamped before a sticker is chosen. The number lasts for the whole run. The
// first touch after a sticker's hold opened its menu only closes the menu.
// One shared instance for the whole run. Main thread.
class EmojiTool : public NoteBookTool {
public:
  static constexpr qreal kStickerSide = 44;

  static EmojiTool *sharedEmojiTool();

  // The chosen sticker's number (1 to EmojiWidget::count()); 0 until one is chosen.
  int emojiIndex() const { return m_emojiIndex; }
  void setEmojiIndex(int number) { m_emojiIndex = number; }
  bool isUnderLongPress() const { return m_underLongPress; }
  void setIsUnderLongPress(bool under) { m_underLongPress = under; }
  // Stamps a sticker of the chosen number with that frame on the tool's page view.
  EmojiWidget *createEmojiWidgetWithFrame(const QRectF &frame);

  // Makes itself known to the page views as the sticker tool.
  void activate() override;
  void touchesBegan(const QList<ToolTouch> &touches) override;
  void touchesMoved(const QList<ToolTouch> &) override {}
  void touchesEnded(const QList<ToolTouch> &) override {}
  void touchesCancelled(const QList<ToolTouch> &) override {}

  EmojiTool(const EmojiTool &) = delete;
  EmojiTool &operator=(const EmojiTool &) = delete;

private:
  EmojiTool() = default;
  NotePageView *pageView();

  int m_emojiIndex = 0;
  bool m_underLongPress = false;
};
