#pragma once

#include "NoteBookWidget.h"

#include <QImage>
#include <optional>

class EmojiWidgetData;
class QVariantAnimation;

// One sticker stamped on a page: the sticker picture of its number (1 to
// count()) over its bounds; any other number shows nothing. Its centre follows
// the finger; let go, it is kept inside the page at the left and right and
// jumps to the top or bottom edge when it is within its own height of it. A
// finger kept on it for more than a second opens the edit menu with "DELETE"
// (checked every 200 ms on the animation clock), and the next touch of the
// sticker tool then only closes the menu. It has no files. Main thread.
class EmojiWidget : public NoteBookWidget {
  Q_OBJECT
public:
  static constexpr int count() { return 50; }
  static void registerKind();
  // The picture name of the sticker ("01" to "50"); empty for any other number.
  static QString pictureName(int number);
  // The sticker picture at scale 2; null for a number that names none.
  static QImage picture(int number);

  explicit EmojiWidget(const QRectF &frame, QGraphicsItem *parent = nullptr);
  explicit EmojiWidget(const EmojiWidgetData &data, QGraphicsItem *parent = nullptr);
  ~EmojiWidget() override;

  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

  int emojiIndex() const { return m_emojiIndex; }
  void setEmojiIndex(int number);
  // Opens the edit menu at point (own coordinates).
  void showMenuAtPoint(const QPointF &point);
  void deleteEmoji();
  bool isCheckingHold() const;

  bool isSticker() const override { return true; }
  WidgetDataPtr data() const override;
  void setReadOnly(bool readOnly) override;
  QGraphicsItem *hitTest(const QPointF &point) override;
  void touchesBegan(const QList<ToolTouch> &touches) override;
  void touchesMoved(const QList<ToolTouch> &touches) override;
  void touchesEnded(const QList<ToolTouch> &touches) override;
  void touchesCancelled(const QList<ToolTouch> &touches) override;

private:
  const ToolTouch *followed(const QList<ToolTouch> &touches) const;
  // Forgets the followed touch if it is among touches; whether it was.
  bool letGo(const QList<ToolTouch> &touches);
  void checkTouchTime(int ticks);
  void stopHoldCheck();
  void snapToPage();

  int m_emojiIndex = 0;
  QImage m_picture;
  std::optional<int> m_touch;
  QPointF m_touchStartPoint; // own coordinates
  QVariantAnimation *m_touchTimer = nullptr;
};
