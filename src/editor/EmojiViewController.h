#pragma once

#include "shelf/QNPageingViewDataSource.h"
#include "sketch/SettingPanel.h"

class QNPagingView;

// The sticker picker shown in the editor's popover (412 by 200): under its
// "Emoji" title a pager of two pages, the first with stickers 1 to 30 in three
// rows of ten 40-point buttons (tags 100 to 129), the second with stickers 31
// to 50 in two rows (tags 130 to 149), and its page dots ("gray_dot", the
// current one "orange_dot"). A swipe or a tap on the dots turns the page. A
// chosen button looks chosen (the one before it no longer does) and its
// sticker becomes the sticker tool's; a new picker starts with none chosen.
// The pager builds both pages once, when its data source is set.
class EmojiViewController : public SettingPanel, public QNPageingViewDataSource {
  Q_OBJECT
public:
  explicit EmojiViewController(QGraphicsItem *parent = nullptr);

  QNPagingView *scrollView() const { return m_scrollView; }
  // The button of the sticker numbered number, or null.
  PanelButton *emojiButton(int number) const;
  void selectEmoji(PanelButton *button);

  int NumberOfPageInPagingView(QNPagingView *pager) override;
  QGraphicsWidget *PagingViewViewAtIndex(QNPagingView *pager, int index,
                                         QString *identifier) override;

protected:
  // The panel's only choice buttons are its stickers.
  void sizeSelected(PanelButton *button) override { selectEmoji(button); }

private:
  QNPagingView *m_scrollView;
};
