#pragma once

#include "OAuthLoginController.h"
#include "TimelineTableView.h"
#include "TwitterTimeline.h"

#include <QGraphicsWidget>
#include <QPointer>
#include <memory>

class QNButton;
class QNTwitterEngine;
class ReaderBar;

// The Twitter timeline page of the excerpt drawer, 420 points wide: the bar with the sign-out
// button over the table of posts, pulled down to load newer posts and loading older ones as
// its bottom comes into view. A post opens its detail page (a retweet the retweeted post's).
// A failed load shows the notice "TIP" / "NetWork Fail" and keeps the rows. Signed out, or on
// sign-out, the sign-in page takes the drawer's cards. Without an engine, one is made for the
// settings of the defaults when the page is shown. Main thread.
class TwitterViewController : public QGraphicsWidget, private TimelineTableView::Source {
  Q_OBJECT
public:
  static constexpr qreal kWidth = 420;
  static constexpr qreal kBarHeight = 50;
  static inline const QString kTimelineCell = QStringLiteral("timelingCellIdentifier");

  // logIn is the sign-in the sign-in page runs (the app's unless given).
  explicit TwitterViewController(OAuthLoginController::LogIn logIn = {},
                                 QGraphicsItem *parent = nullptr);
  ~TwitterViewController() override;

  // Keeps the engine; signed in, loads at once.
  void setTwitterEngine(std::shared_ptr<QNTwitterEngine> engine);
  std::shared_ptr<QNTwitterEngine> twitterEngine() const { return m_engine; }
  TwitterTimeline *timeline() const { return m_timeline; }
  TimelineTableView *table() const { return m_table; }
  QNButton *signOutButton() const { return m_signOut; }

  void reloadData();
  bool loading() const;
  // The sign-out button: the stored login goes and the sign-in page takes the cards.
  void logOut();

protected:
  void resizeEvent(QGraphicsSceneResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
  int numberOfRows() const override;
  qreal heightForRow(int row) const override;
  QGraphicsWidget *cellForRow(TimelineTableView &table, int row) override;
  void didSelectRow(int row) override;
  void didScroll() override;
  void askForLogin();
  void pushLogin();

  ReaderBar *m_bar;
  QNButton *m_signOut;
  TimelineTableView *m_table;
  std::shared_ptr<QNTwitterEngine> m_engine;
  OAuthLoginController::LogIn m_logIn;
  QPointer<TwitterTimeline> m_timeline;
};
