#pragma once

#include <QGraphicsWidget>

// The 24-point bar between the parts of a post's conversation: "Replies" above the post (with
// their number) or "InReplyTo" below it, the caption at x 200. Main thread.
class ConversationBar : public QGraphicsWidget {
  Q_OBJECT
public:
  static constexpr qreal kHeight = 24;

  explicit ConversationBar(QGraphicsItem *parent = nullptr);

  void setCaption(const QString &caption);
  QString caption() const { return m_caption; }
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
  QString m_caption;
};
