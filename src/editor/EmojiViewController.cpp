/*
 * Builds the sticker picker: a pager whose pages are made by this class as its data source, each
 * holding up to 30 sticker buttons. Every button's tag encodes its sticker number. A tap goes
 * through sizeSelected to selectEmoji, which marks the button chosen and passes the number to the
 * shared sticker tool. emojiButton finds a built button again by computing its page and comparing
 * tags.
 */
#include "EmojiViewController.h"

#include "EmojiTool.h"
#include "EmojiWidget.h"
#include "common/ImageHelpers.h"
#include "shelf/QNPagingView.h"
#include "sketch/PanelButton.h"
#include "sketch/SketchArtwork.h"

#include <QGraphicsPixmapItem>

namespace {
constexpr QSizeF kPickerSize(412, 200);
// The grid is 10 columns of 40-point buttons, 30 to a page; tag 100 is sticker 1.
constexpr qreal kButton = 40;
constexpr int kColumns = 10;
constexpr int kPerPage = 30;
constexpr int kFirstTag = 100;
constexpr qreal kInset = 2;

// A sticker's button: the size button's plate with the sticker inset on it.
PanelButton *makeEmojiButton(const QRectF &frame, const QImage &sticker, QGraphicsItem *parent) {
  auto *button = new PanelButton(frame, parent);
  button->setBackgroundPictures(SketchArtwork::picture(QStringLiteral("size_btn")),
                                SketchArtwork::picture(QStringLiteral("size_btns")));
  auto *picture = new QGraphicsPixmapItem(QPixmap::fromImage(sticker), button);
  picture->setTransformationMode(Qt::SmoothTransformation);
  picture->setPos(kInset, kInset);
  // The sticker is scaled to fill the button less the inset on each side; a null picture has width
  // 0 and keeps scale 1.
  const qreal side = sticker.deviceIndependentSize().width();
  if (side > 0)
    picture->setScale((frame.width() - 2 * kInset) / side);
  return button;
}
} // namespace

EmojiViewController::EmojiViewController(QGraphicsItem *parent)
    : SettingPanel(kPickerSize, QStringLiteral("Emoji"), parent),
      m_scrollView(new QNPagingView(this)) {
  m_scrollView->setDotPictures(QPixmap::fromImage(artworkImage(QStringLiteral("gray_dot"))),
                               QPixmap::fromImage(artworkImage(QStringLiteral("orange_dot"))));
  // The pager is 400 points wide (10 × 40) and as tall as three rows (120) plus its dots.
  m_scrollView->setGeometry(
      QRectF(6, 44, kColumns * kButton, 3 * kButton + QNPagingView::kDotsHeight));
  m_scrollView->setDataSource(this);
}

int EmojiViewController::NumberOfPageInPagingView(QNPagingView *) {
  // Rounds up: 50 stickers give (50 + 29) / 30 = 2 pages.
  return (EmojiWidget::count() + kPerPage - 1) / kPerPage;
}

QGraphicsWidget *EmojiViewController::PagingViewViewAtIndex(QNPagingView *, int index, QString *) {
  auto *page = new QGraphicsWidget;
  // The last page stops at count(): page 1 covers stickers 31 to 50 (i from 30 to 49).
  const int end = std::min(EmojiWidget::count(), (index + 1) * kPerPage);
  for (int i = index * kPerPage; i < end; ++i) {
    // Column is i % 10; row is the index within the page divided by 10. For example, i 42 gives
    // column 2, row 12 / 10 = 1, so the frame is (80, 40, 40, 40).
    const QRectF frame((i % kColumns) * kButton, (i % kPerPage / kColumns) * kButton, kButton,
                       kButton);
    PanelButton *button = makeEmojiButton(frame, EmojiWidget::picture(i + 1), page);
    button->setTag(kFirstTag + i);
    // sizeSelected is overridden to selectEmoji, so a tap chooses that sticker.
    connect(button, &PanelButton::clicked, this, &EmojiViewController::sizeSelected);
  }
  return page;
}

PanelButton *EmojiViewController::emojiButton(int number) const {
  // Sticker 31 is on page 1. The number >= 1 test keeps 0 and negative numbers off the pager.
  const int page = (number - 1) / kPerPage;
  const QGraphicsWidget *view = number >= 1 ? m_scrollView->pageAtIndex(page) : nullptr;
  if (!view)
    return nullptr;
  for (QGraphicsItem *child : view->childItems()) {
    auto *button = qobject_cast<PanelButton *>(child->toGraphicsObject());
    // Sticker n carries tag 99 + n, as set when the page was built.
    if (button && button->tag() == kFirstTag + number - 1)
      return button;
  }
  return nullptr;
}

void EmojiViewController::selectEmoji(PanelButton *button) {
  if (!button)
    return;
  setSelectedSizeBtn(button);
  // The tag maps back to the number: tag 129 gives sticker 30.
  EmojiTool::sharedEmojiTool()->setEmojiIndex(button->tag() - kFirstTag + 1);
}
