#pragma once

#include "TimelineTableView.h"
#include "TwitterConversation.h"

#include <QGraphicsWidget>
#include <QPointer>
#include <QVariantMap>
#include <memory>

class QNButton;
class QNTwitterEngine;
class ReaderBar;

// One Twitter post on a drawer page, 420 points wide, in its conversation: the replies it
// received above it (newest first) under the bar "Replies", the post, then the bar
// "InReplyTo" and the posts it answers. After each load the post stands at the top of the
// table (with the replies' bar when there are replies), the replies reachable by scrolling
// up. The bar's refresh button loads again, its close button takes the page away. A failed
// load keeps what is shown. Main thread.
class TwitterDetailViewController : public QGraphicsWidget, private TimelineTableView::Source {
  Q_OBJECT
public:
  static constexpr qreal kWidth = 420;
  static constexpr qreal kBarHeight = 40;
  static inline const QString kCommentCell = QStringLiteral("commentCellIdentifier");

  explicit TwitterDetailViewController(QGraphicsItem *parent = nullptr);
  ~TwitterDetailViewController() override;

  // Set the engine first, then the content.
  void setTwitterEngine(std::shared_ptr<QNTwitterEngine> engine);
  // A post equal to the one shown changes nothing; another is shown and its conversation loaded.
  void setContent(const QVariantMap &post);
  const QVariantMap &content() const { return m_content; }
  TwitterConversation *conversation() const { return m_conversation; }
  TimelineTableView *table() const { return m_table; }
  QNButton *refreshButton() const { return m_refresh; }
  QNButton *closeButton() const { return m_close; }
  // The table row of the post itself.
  int contentRow() const;

  void refresh();
  void close();

protected:
  void resizeEvent(QGraphicsSceneResizeEvent *event) override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
  enum class Kind { Reply, RepliesBar, Content, InReplyToBar, ReplyTo, Filler };
  struct Row {
    Kind kind;
    int index = 0;
  };
  Row rowAt(int row) const;
  const QVariantMap postOf(const Row &row) const;
  int numberOfRows() const override;
  qreal heightForRow(int row) const override;
  QGraphicsWidget *cellForRow(TimelineTableView &table, int row) override;
  void didSelectRow(int) override {}
  void showConversation();

  ReaderBar *m_bar;
  QNButton *m_refresh;
  QNButton *m_close;
  TimelineTableView *m_table;
  std::shared_ptr<QNTwitterEngine> m_engine;
  QPointer<TwitterConversation> m_conversation;
  QVariantMap m_content;
  // The space under the last row that lets the post stand at the top.
  qreal m_filler = 0;
};
