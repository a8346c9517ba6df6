#pragma once

#include "TimeLinePreViewCell.h"

class QGraphicsPixmapItem;
class WeiboReferenceView;

// The Weibo timeline row: the poster's avatar and screen name, the post's
// text, its picture (a tap opens it full size), the quoted post in its box
// under them, the forward and comment counts at the bottom right and how long
// ago and from which client it was posted. Missing or wrongly typed fields
// leave their parts empty. Main thread.
class WeiboPreViewCell : public TimeLinePreViewCell {
  Q_OBJECT
public:
  explicit WeiboPreViewCell(const QString &reuseIdentifier, QGraphicsItem *parent = nullptr);

  void updateWithDataDictionary(const QVariantMap &post) override;
  static qreal heightForContent(const QVariantMap &post);

  QGraphicsSimpleTextItem *repostCountLabel() const { return m_repostCountLabel; }
  QGraphicsSimpleTextItem *commentLabel() const { return m_commentLabel; }
  WeiboReferenceView *referenceView() const { return m_referenceView; }

protected:
  // How the time line joins the time and the client's name.
  virtual QString timeSeparator() const;
  void layoutParts() override;

private:
  void placeReference();

  WeiboReferenceView *m_referenceView;
  QGraphicsPixmapItem *m_forwardIcon;
  QGraphicsPixmapItem *m_commentIcon;
  QGraphicsSimpleTextItem *m_repostCountLabel;
  QGraphicsSimpleTextItem *m_commentLabel;
  QString m_originalPic;
};
