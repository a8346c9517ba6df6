/*
 * Shows one post with its conversation in a TimelineTableView whose source is the controller
 * itself. rowAt maps table rows to kinds: with R replies and T answered posts, rows 0..R-1 are
 * replies and row R is the replies bar (only when R > 0). After them come the post, the
 * "InReplyTo" bar, the T posts and an optional filler row. setContent or the refresh button
 * reloads the table and asks the TwitterConversation to load. Its changed() signal lands in
 * showConversation, which sizes the filler and scrolls the post to the top.
 */
#include "TwitterDetailViewController.h"

#include "ConversationBar.h"
#include "QNTwitterEngine.h"
#include "ReaderBar.h"
#include "TwitterConversation.h"
#include "TwitterPreViewCell.h"
#include "TwitterTimeline.h"
#include "common/ImageHelpers.h"
#include "common/Localization.h"
#include "common/QNButton.h"
#include "excerpt/QNDrawerViewController.h"

#include <QPainter>

namespace {
// Reuse identifiers for the table; both bars share one, so a dequeued bar has its caption set
// again every time.
const QString kBarCell = QStringLiteral("conversationBarIdentifier");
const QString kFillerCell = QStringLiteral("fillerIdentifier");

// The pressed image is the same artwork name with "s" appended.
QNButton *barButton(const QString &name, QGraphicsItem *parent) {
  return new QNButton(QPixmap::fromImage(artworkImage(name)),
                      QPixmap::fromImage(artworkImage(name + QLatin1Char('s'))), parent);
}
} // namespace

TwitterDetailViewController::TwitterDetailViewController(QGraphicsItem *parent)
    : QGraphicsWidget(parent), m_bar(new ReaderBar(QStringLiteral("Detail"), 18, true, this)),
      m_refresh(barButton(QStringLiteral("weibo_refresh_btn"), m_bar)),
      m_close(barButton(QStringLiteral("weibo_close_btn"), m_bar)),
      m_table(new TimelineTableView(this, this)) {
  QNDrawerViewController::setWidthInDrawer(this, kWidth);
  connect(m_refresh, &QNButton::clicked, this, &TwitterDetailViewController::refresh);
  connect(m_close, &QNButton::clicked, this, &TwitterDetailViewController::close);
  // The table sits directly under the bar; resizeEvent gives it the remaining height.
  m_table->setPos(0, kBarHeight);
  resize(kWidth, 600);
}

TwitterDetailViewController::~TwitterDetailViewController() = default;

void TwitterDetailViewController::setTwitterEngine(std::shared_ptr<QNTwitterEngine> engine) {
  // The same engine changes nothing, so the conversation and its loaded lists are kept.
  if (engine == m_engine)
    return;
  // Deleting the old conversation also cuts its connections, so an answer made with the previous
  // engine can no longer reach showConversation.
  delete m_conversation;
  m_engine = std::move(engine);
  m_conversation = new TwitterConversation(m_engine.get(), this);
  connect(m_conversation, &TwitterConversation::changed, this,
          &TwitterDetailViewController::showConversation);
}

void TwitterDetailViewController::setContent(const QVariantMap &post) {
  if (post == m_content)
    return;
  m_content = post;
  refresh();
}

void TwitterDetailViewController::refresh() {
  // Without a post there are no rows to show and nothing to load.
  if (m_content.isEmpty())
    return;
  // The table is reloaded first so the post appears at once with whatever replies are already
  // known; the load itself finishes later.
  m_table->reloadData();
  if (m_conversation)
    m_conversation->loadReplies(m_content);
}

void TwitterDetailViewController::close() {
  if (QNDrawerViewController *drawer = QNDrawerViewController::drawerViewController(this))
    drawer->popController();
}

int TwitterDetailViewController::contentRow() const {
  const int replies = m_conversation ? int(m_conversation->replies().size()) : 0;
  // With 3 replies the post is row 4 (rows 0-2 are replies, row 3 the bar); with none it is row 0.
  return replies > 0 ? replies + 1 : 0;
}

void TwitterDetailViewController::showConversation() {
  // The filler is zeroed and the table reloaded, so the content height measured next does not
  // include the old filler.
  m_filler = 0;
  m_table->reloadData();
  // The post, with the replies' bar above it, at the top even when little follows it.
  const int barRow = contentRow() > 0 ? contentRow() - 1 : contentRow();
  // top is the offset that puts barRow at the table's top edge; it is handed to setContentOffset
  // below.
  const qreal top = m_table->rectForRow(barRow).top() + m_table->contentOffset();
  // For a table 560 high, content 900 and top 700, the filler is max(0, 700 + 560 - 900) = 360, so
  // the content grows to 1260, exactly top plus the table's height.
  m_filler = std::max<qreal>(0, top + m_table->size().height() - m_table->contentHeight());
  // The second reload adds the filler row, which numberOfRows counts only when m_filler > 0.
  m_table->reloadData();
  m_table->setContentOffset(top);
}

TwitterDetailViewController::Row TwitterDetailViewController::rowAt(int row) const {
  const int replies = m_conversation ? int(m_conversation->replies().size()) : 0;
  const int replyTo = m_conversation ? int(m_conversation->replyTo().size()) : 0;
  // With R = 2 and T = 1: rows 0-1 are replies, 2 the bar, 3 the post, 4 the InReplyTo bar, 5
  // replyTo[0] and 6 the filler.
  if (row < replies)
    return {Kind::Reply, row};
  if (replies > 0 && row == replies)
    return {Kind::RepliesBar};
  row -= replies > 0 ? replies + 1 : 0;
  if (row == 0)
    return {Kind::Content};
  if (row == 1)
    return {Kind::InReplyToBar};
  row -= 2;
  if (row < replyTo)
    return {Kind::ReplyTo, row};
  // Any row past the answered posts is Filler; numberOfRows lets one exist only when m_filler > 0.
  return {Kind::Filler};
}

const QVariantMap TwitterDetailViewController::postOf(const Row &row) const {
  switch (row.kind) {
  case Kind::Reply:
    return m_conversation->replies().at(row.index).toMap();
  case Kind::ReplyTo:
    return m_conversation->replyTo().at(row.index).toMap();
  // Bars and filler also fall here, but heightForRow and cellForRow call postOf only for Reply,
  // Content and ReplyTo rows.
  default:
    return m_content;
  }
}

int TwitterDetailViewController::numberOfRows() const {
  if (m_content.isEmpty())
    return 0;
  const int replies = m_conversation ? int(m_conversation->replies().size()) : 0;
  const int replyTo = m_conversation ? int(m_conversation->replyTo().size()) : 0;
  // The post and the InReplyTo bar are always counted, even when there are no answered posts.
  return (replies > 0 ? replies + 1 : 0) + 2 + replyTo + (m_filler > 0 ? 1 : 0);
}

qreal TwitterDetailViewController::heightForRow(int row) const {
  const Row kind = rowAt(row);
  switch (kind.kind) {
  case Kind::RepliesBar:
  case Kind::InReplyToBar:
    return ConversationBar::kHeight;
  case Kind::Filler:
    return m_filler;
  default:
    return TwitterPreViewCell::heightForContent(postOf(kind));
  }
}

QGraphicsWidget *TwitterDetailViewController::cellForRow(TimelineTableView &table, int row) {
  const Row kind = rowAt(row);
  if (kind.kind == Kind::Filler) {
    auto *filler =
        table.dequeueReusableCell<QGraphicsWidget>(kFillerCell, [] { return new QGraphicsWidget; });
    filler->resize(table.size().width(), m_filler);
    return filler;
  }
  if (kind.kind == Kind::RepliesBar || kind.kind == Kind::InReplyToBar) {
    auto *bar =
        table.dequeueReusableCell<ConversationBar>(kBarCell, [] { return new ConversationBar; });
    bar->resize(table.size().width(), ConversationBar::kHeight);
    // The "%@" in the "Replies" string is replaced with the reply count.
    bar->setCaption(
        kind.kind == Kind::RepliesBar
            ? localizedString(QStringLiteral("Replies"))
                  .replace(QStringLiteral("%@"), QString::number(m_conversation->replies().size()))
            : localizedString(QStringLiteral("InReplyTo")));
    return bar;
  }
  auto *cell = table.dequeueReusableCell<TwitterPreViewCell>(
      kCommentCell, [] { return new TwitterPreViewCell(kCommentCell); });
  // The height is taken from heightForRow so the cell matches the row the table laid out.
  cell->resize(table.size().width(), heightForRow(row));
  cell->updateWithDataDictionary(postOf(kind));
  return cell;
}

void TwitterDetailViewController::resizeEvent(QGraphicsSceneResizeEvent *event) {
  QGraphicsWidget::resizeEvent(event);
  m_bar->setGeometry(0, 0, size().width(), kBarHeight);
  m_refresh->setPos(6, (kBarHeight - m_refresh->size().height()) / 2);
  m_close->setPos(size().width() - m_close->size().width() - 6,
                  (kBarHeight - m_close->size().height()) / 2);
  // Clamped at 0 so a page shorter than the bar gives the table no negative height.
  m_table->resize(size().width(), std::max<qreal>(0, size().height() - kBarHeight));
}

void TwitterDetailViewController::paint(QPainter *painter, const QStyleOptionGraphicsItem *,
                                        QWidget *) {
  painter->fillRect(rect(), Qt::white);
}
