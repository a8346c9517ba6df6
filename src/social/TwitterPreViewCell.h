#pragma once

#include "TimeLinePreViewCell.h"

class QGraphicsPixmapItem;

// The Twitter post row: display name beside the screen name, the retweet marker and count, the
// favourite star and, for a retweet, the line naming the retweeter. A retweet shows the
// retweeted post's author, text and picture with the retweet's own count, star and time.
// Missing or wrongly typed fields leave their parts empty. Main thread.
class TwitterPreViewCell : public TimeLinePreViewCell {
  Q_OBJECT
public:
  explicit TwitterPreViewCell(const QString &reuseIdentifier, QGraphicsItem *parent = nullptr);

  void updateWithDataDictionary(const QVariantMap &post) override;
  static qreal heightForContent(const QVariantMap &post);

  QGraphicsSimpleTextItem *userNameLabel() const { return m_userNameLabel; }
  QGraphicsSimpleTextItem *retweetCountLabel() const { return m_retweetCountLabel; }
  QGraphicsSimpleTextItem *retweetLabel() const { return m_retweetLabel; }
  bool isFavorited() const { return m_favorited; }
  // The address of the picture shown full size on a tap, or empty.
  QString mediaURL() const { return m_mediaURL; }

protected:
  void layoutParts() override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
  void setFavorited(bool favorited);

  QGraphicsSimpleTextItem *m_userNameLabel;
  QGraphicsPixmapItem *m_retweetIcon;
  QGraphicsSimpleTextItem *m_retweetCountLabel;
  QGraphicsPixmapItem *m_favorStatus;
  QGraphicsSimpleTextItem *m_retweetLabel;
  QString m_mediaURL;
  bool m_favorited = false;
};
