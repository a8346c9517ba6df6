#pragma once

#include "WeiboPreViewCell.h"

// The post at the top of the Weibo detail page: the parts of a timeline row
// on a view 420 points wide whose height follows the post, the time line
// reading "<how long ago> 来自<client>", and a grey line along its bottom.
// Main thread.
class WeiboContentView : public WeiboPreViewCell {
  Q_OBJECT
public:
  static constexpr qreal kWidth = 420;

  explicit WeiboContentView(QGraphicsItem *parent = nullptr);

  // Fills the view and sets its height.
  void updateWithDataDictionary(const QVariantMap &post) override;

  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
  QString timeSeparator() const override;
};
