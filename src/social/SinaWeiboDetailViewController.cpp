/*
 * Shows one Weibo post with its comments in a drawer page. A WeiboDetail built per engine holds
 * the post, the comments and the loading state. Its signals refresh the content view and reload
 * the table. As the table's source, the page serves the post as row 0, then one row per comment,
 * then a loading row while more comments remain. Scrolling near the end asks the detail for older
 * comments.
 */
#include "SinaWeiboDetailViewController.h"

#include "QNWeiboEngine.h"
#include "QNWeiboTextParser.h"
#include "WeiboCommentCell.h"
#include "WeiboContentView.h"
#include "WeiboDetail.h"
#include "WeiboLoadingCell.h"
#include "common/ImageHelpers.h"
#include "common/QNButton.h"
#include "excerpt/QNDrawerViewController.h"

#include <QPainter>

namespace {
// One reuse identifier serves all comment cells.
const QString kCommentCell = QStringLiteral("commentCellIdentifier");

// A bar button's pressed picture is the artwork with the same name plus "s".
QNButton *barButton(const QString &name, QGraphicsItem *parent) {
  return new QNButton(QPixmap::fromImage(artworkImage(name)),
                      QPixmap::fromImage(artworkImage(name + QLatin1Char('s'))), parent);
}

// Turns post and comment text into an attributed string that WeiboDetail stores in its maps.
QVariant decorate(const QString &text) {
  return QVariant::fromValue(weiboAttributedString(text));
}
} // namespace

// The content view starts without a parent. The destructor deletes it when no table row holds it.
SinaWeiboDetailViewController::SinaWeiboDetailViewController(QGraphicsItem *parent)
    : QGraphicsWidget(parent), m_contentView(new WeiboContentView),
      m_table(new TimelineTableView(this, this)),
      m_refresh(barButton(QStringLiteral("weibo_refresh_btn"), this)),
      m_close(barButton(QStringLiteral("weibo_close_btn"), this)) {
  QNDrawerViewController::setWidthInDrawer(this, kWidth);
  m_table->setPos(0, kBarHeight);
  connect(m_refresh, &QNButton::clicked, this, &SinaWeiboDetailViewController::refresh);
  connect(m_close, &QNButton::clicked, this, &SinaWeiboDetailViewController::close);
  // The starting height is 600. resizeEvent lays out the table and the buttons for any size.
  resize(kWidth, 600);
}

SinaWeiboDetailViewController::~SinaWeiboDetailViewController() {
  // The content view is the table's first row only while it is shown.
  if (!m_contentView->parentItem())
    delete m_contentView;
}

void SinaWeiboDetailViewController::setWeiboEngine(std::shared_ptr<QNWeiboEngine> engine) {
  // Setting the same engine again keeps the loaded post and comments. A new engine replaces the
  // detail, so the shown content is dropped.
  if (engine == m_weiboEngine)
    return;
  delete m_detail;
  m_weiboEngine = std::move(engine);
  m_detail = new WeiboDetail(m_weiboEngine.get(), decorate, this);
  connect(m_detail, &WeiboDetail::commentsChanged, m_table, &TimelineTableView::reloadData);
  connect(m_detail, &WeiboDetail::contentChanged, this, [this] {
    // The content view is refreshed before the reload, because row 0's height is read from its
    // size.
    m_contentView->updateWithDataDictionary(m_detail->content());
    m_table->reloadData();
  });
}

void SinaWeiboDetailViewController::setContent(const QVariantMap &post) {
  // Without an engine there is no detail, so these calls do nothing.
  if (m_detail)
    m_detail->setContent(post);
}

void SinaWeiboDetailViewController::refresh() {
  if (m_detail)
    m_detail->refresh();
}

void SinaWeiboDetailViewController::reloadComments() {
  if (m_detail)
    m_detail->reloadComments();
}

bool SinaWeiboDetailViewController::loading() const {
  return m_detail && m_detail->loading();
}

void SinaWeiboDetailViewController::close() {
  if (QNDrawerViewController *drawer = QNDrawerViewController::drawerViewController(this))
    drawer->popController();
}

// There are no rows until a post is set. With 5 comments and more to load the count is 7: the
// post, rows 1 to 5 for comments and row 6 for loading.
int SinaWeiboDetailViewController::numberOfRows() const {
  if (!m_detail || m_detail->content().isEmpty())
    return 0;
  return 1 + int(m_detail->comments().size()) + (m_detail->atEnd() ? 0 : 1);
}

qreal SinaWeiboDetailViewController::heightForRow(int row) const {
  if (row == 0)
    return m_contentView->size().height();
  const QVariantList &comments = m_detail->comments();
  // Comment row r shows comments[r - 1]. Any row past the comments is the loading row.
  return row - 1 < comments.size()
             ? WeiboCommentCell::heightForContent(comments.at(row - 1).toMap())
             : WeiboLoadingCell::kHeight;
}

QGraphicsWidget *SinaWeiboDetailViewController::cellForRow(TimelineTableView &table, int row) {
  // The content view is the page's own, kept off the table's reuse.
  if (row == 0)
    return m_contentView;
  const QVariantList &comments = m_detail->comments();
  if (row - 1 >= comments.size()) {
    return table.dequeueReusableCell<WeiboLoadingCell>(WeiboLoadingCell::kIdentifier,
                                                       [] { return new WeiboLoadingCell; });
  }
  // The long-press connection is made only when a cell is created, so reused cells are not
  // connected twice.
  auto *cell = table.dequeueReusableCell<WeiboCommentCell>(kCommentCell, [this] {
    auto *made = new WeiboCommentCell;
    connect(made, &WeiboCommentCell::longPressed, this,
            &SinaWeiboDetailViewController::selectComment);
    return made;
  });
  // Each cell is sized before it is filled, so its layout uses the row's width and height.
  cell->resize(table.size().width(), heightForRow(row));
  cell->updateWithDataDictionary(comments.at(row - 1).toMap());
  return cell;
}

void SinaWeiboDetailViewController::didSelectRow(int row) {
  // If the row has no comment cell, selectComment gets null and every comment is deselected.
  if (row >= 1)
    selectComment(qobject_cast<WeiboCommentCell *>(m_table->visibleCells().value(row)));
}

void SinaWeiboDetailViewController::selectComment(WeiboCommentCell *cell) {
  // Only visible cells are updated, and at most one stays selected.
  for (QGraphicsWidget *shown : m_table->visibleCells()) {
    if (auto *comment = qobject_cast<WeiboCommentCell *>(shown))
      comment->setSelected(comment == cell);
  }
}

void SinaWeiboDetailViewController::didScroll() {
  // The first row is the post, so the comments' end is the table's.
  if (m_detail && m_detail->shouldLoadOlder(m_table->contentOffset(), m_table->contentHeight(),
                                            m_table->size().height()))
    m_detail->reloadComments();
}

void SinaWeiboDetailViewController::resizeEvent(QGraphicsSceneResizeEvent *event) {
  QGraphicsWidget::resizeEvent(event);
  const qreal width = size().width();
  // The table fills everything under the 40-point bar, never less than zero high. The buttons are
  // centred in the bar: refresh on the left, close on the right.
  m_table->resize(width, std::max<qreal>(0, size().height() - kBarHeight));
  m_refresh->setPos(0, (kBarHeight - m_refresh->size().height()) / 2);
  m_close->setPos(width - m_close->size().width(), (kBarHeight - m_close->size().height()) / 2);
}

void SinaWeiboDetailViewController::paint(QPainter *painter, const QStyleOptionGraphicsItem *,
                                          QWidget *) {
  painter->fillRect(rect(), Qt::white);
  const QRectF bar(0, 0, size().width(), kBarHeight);
  QLinearGradient shade(bar.topLeft(), bar.bottomLeft());
  shade.setColorAt(0, QColor(62, 66, 72));
  shade.setColorAt(1, QColor(34, 37, 41));
  painter->fillRect(bar, shade);
  QFont font;
  font.setPixelSize(18);
  font.setBold(true);
  painter->setFont(font);
  painter->setPen(Qt::white);
  // The title is centred in a 100-wide box in the middle of the bar.
  painter->drawText(QRectF((bar.width() - 100) / 2, 0, 100, kBarHeight), Qt::AlignCenter,
                    QStringLiteral("微博详情"));
}
