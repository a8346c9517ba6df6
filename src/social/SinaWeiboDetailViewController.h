#pragma once

#include "TimelineTableView.h"

#include <QGraphicsWidget>
#include <QVariantMap>
#include <memory>

class QNButton;
class QNWeiboEngine;
class WeiboCommentCell;
class WeiboContentView;
class WeiboDetail;

// The Weibo detail page of the excerpt drawer, 420 points wide: a top bar
// with refresh, the title "微博详情" and close, then the post
// (WeiboContentView) and its comments (WeiboCommentCell rows, older ones
// loaded as the end comes into view) in one scrolling table, so the post can
// be scrolled away. Failed loads leave what is shown. Main thread.
class SinaWeiboDetailViewController : public QGraphicsWidget, private TimelineTableView::Source {
  Q_OBJECT
public:
  static constexpr qreal kWidth = 420;
  static constexpr qreal kBarHeight = 40;

  explicit SinaWeiboDetailViewController(QGraphicsItem *parent = nullptr);
  ~SinaWeiboDetailViewController() override;

  void setWeiboEngine(std::shared_ptr<QNWeiboEngine> engine);
  // Shows the post and loads its counts and comments (the same post again does nothing).
  void setContent(const QVariantMap &post);
  void refresh();
  void reloadComments();
  void close();
  bool loading() const;

  WeiboDetail *detail() const { return m_detail; }
  WeiboContentView *contentView() const { return m_contentView; }
  TimelineTableView *commentListView() const { return m_table; }
  QNButton *refreshButton() const { return m_refresh; }
  QNButton *closeButton() const { return m_close; }

  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
  void resizeEvent(QGraphicsSceneResizeEvent *event) override;

private:
  int numberOfRows() const override;
  qreal heightForRow(int row) const override;
  QGraphicsWidget *cellForRow(TimelineTableView &table, int row) override;
  void didSelectRow(int row) override;
  void didScroll() override;
  void selectComment(WeiboCommentCell *cell);

  std::shared_ptr<QNWeiboEngine> m_weiboEngine;
  WeiboDetail *m_detail = nullptr;
  WeiboContentView *m_contentView;
  TimelineTableView *m_table;
  QNButton *m_refresh;
  QNButton *m_close;
};
