#pragma once

#include "QNWeiboEngineDelegate.h"
#include "TimelineTableView.h"

#include <QGraphicsWidget>
#include <QList>
#include <memory>

class QNButton;
class QNWeiboEngine;
class WeiboTimeline;

// The Weibo timeline page of the excerpt drawer, 420 points wide: the filter
// bar (all posts, first-hand, pictures, video, music, mentions, and sign out),
// and the posts as WeiboPreViewCell rows with pull-to-refresh above them and
// older posts loaded as the end comes into view. A tap on a post opens its
// detail page beside it. Logged out, it puts the login page in front; signing
// out does the same and leaves this page behind it. The page is its engine's
// delegate while it shows the engine's timeline. Main thread.
class SinaWeiboViewController : public QGraphicsWidget,
                                public QNWeiboEngineDelegate,
                                private TimelineTableView::Source {
  Q_OBJECT
public:
  static constexpr qreal kWidth = 420;
  static constexpr qreal kBarHeight = 50;
  static constexpr int kFilterButtons = 7;
  static constexpr int kSignOut = 6;

  explicit SinaWeiboViewController(QGraphicsItem *parent = nullptr);
  ~SinaWeiboViewController() override;

  std::shared_ptr<QNWeiboEngine> weiboEngine() const { return m_weiboEngine; }
  // Holds the engine and becomes its delegate (an engine logged in then loads at once).
  void setWeiboEngine(std::shared_ptr<QNWeiboEngine> engine);

  // The filter bar's button of index (0-5 filters, 6 sign out).
  QNButton *filterButton(int index) const { return m_buttons.value(index); }
  void toolbarBtnSelected(int index);
  void reloadData();
  bool loading() const;
  WeiboTimeline *timeline() const { return m_timeline; }
  TimelineTableView *weiboListTableView() const { return m_table; }

  void engineAlreadyLoggedIn(QNWeiboEngine *engine) override;
  void engineDidLogIn(QNWeiboEngine *engine) override;
  void engineDidLogOut(QNWeiboEngine *engine) override;

  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
  void resizeEvent(QGraphicsSceneResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;

private:
  int numberOfRows() const override;
  qreal heightForRow(int row) const override;
  QGraphicsWidget *cellForRow(TimelineTableView &table, int row) override;
  void didSelectRow(int row) override;
  void didScroll() override;
  void pushLogin();
  // Puts the login page in front when the engine's stored login, once read, is none.
  void askForLogin();
  void selectButton(int index);

  std::shared_ptr<QNWeiboEngine> m_weiboEngine;
  WeiboTimeline *m_timeline = nullptr;
  QList<QNButton *> m_buttons;
  TimelineTableView *m_table;
};
