#pragma once

#include "AttributedText.h"

#include <QGraphicsWidget>
#include <QVariantMap>

class AttributedLabel;
class ImageLoadView;
class QGraphicsSimpleTextItem;
class QNButton;
class QTimer;

// A comment row of the Weibo detail: the commenter's avatar and screen name,
// the comment's text and how long ago and from which client it was written.
// Selected (by a tap or a long press) it turns grey and shows its extract
// button, which posts "WebviewExtractTextNotification" with
// "<screen name>:<text>" and the row's centre. Main thread.
class WeiboCommentCell : public QGraphicsWidget {
  Q_OBJECT
public:
  static constexpr int kLongPressMs = 500;

  explicit WeiboCommentCell(QGraphicsItem *parent = nullptr);

  void updateWithDataDictionary(const QVariantMap &comment);
  static qreal heightForContent(const QVariantMap &comment);

  bool isSelected() const { return m_selected; }
  void setSelected(bool selected);
  void extract();

  ImageLoadView *userHeaderView() const { return m_userHeaderView; }
  QGraphicsSimpleTextItem *userNickLabel() const { return m_userNickLabel; }
  AttributedLabel *commentContentLabel() const { return m_commentContentLabel; }
  QGraphicsSimpleTextItem *timeLabel() const { return m_timeLabel; }
  QNButton *extractButton() const { return m_extract; }
  QString commentText() const { return m_commentText; }

  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

Q_SIGNALS:
  // A long press asks to select the row.
  void longPressed(WeiboCommentCell *cell);

protected:
  void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
  void ungrabMouseEvent(QEvent *event) override;
  void resizeEvent(QGraphicsSceneResizeEvent *event) override;

private:
  ImageLoadView *m_userHeaderView;
  QGraphicsSimpleTextItem *m_userNickLabel;
  AttributedLabel *m_commentContentLabel;
  QGraphicsSimpleTextItem *m_timeLabel;
  QNButton *m_extract;
  QTimer *m_pressTimer;
  QString m_commentText;
  bool m_selected = false;
};
