/*
 * Lays out a comment row as child items at fixed positions, fills them from a comment map, and
 * gives the row's height statically so a table can size rows before making cells. A press starts a
 * 500 ms single-shot timer; a release or a lost mouse grab stops it, so only a held press emits
 * longPressed. The selected state shows the extract button and selects the ground RowLook paints.
 * extract() posts the stored "<screen name>:<text>" with the row's centre in scene coordinates.
 */
#include "WeiboCommentCell.h"

#include "AttributedLabel.h"
#include "RowLook.h"
#include "WeiboPost.h"
#include "common/ExcerptNotifications.h"
#include "common/ImageLoadView.h"
#include "common/NotificationCenter.h"
#include "common/QNButton.h"

#include <QGraphicsSimpleTextItem>
#include <QPainter>
#include <QTimer>

namespace {
// One text width, used both for the label and in heightForContent, so a row's size matches its
// layout.
constexpr qreal kTextWidth = 320;
constexpr qreal kTextFont = 18;
} // namespace

WeiboCommentCell::WeiboCommentCell(QGraphicsItem *parent)
    : QGraphicsWidget(parent), m_userHeaderView(new ImageLoadView(QSizeF(50, 50), this)),
      m_userNickLabel(new QGraphicsSimpleTextItem(this)),
      m_commentContentLabel(new AttributedLabel(QSizeF(kTextWidth, 30), this)),
      m_timeLabel(new QGraphicsSimpleTextItem(this)), m_extract(RowLook::newExtractButton(this)),
      m_pressTimer(new QTimer(this)) {
  // Only left presses start a long press.
  setAcceptedMouseButtons(Qt::LeftButton);
  m_userHeaderView->setPos(15, 16);
  m_userNickLabel->setPos(80, 12);
  m_userNickLabel->setFont(RowLook::systemFont(16, true));
  m_commentContentLabel->setPos(80, 40);
  m_commentContentLabel->setFont(RowLook::systemFont(kTextFont));
  m_timeLabel->setFont(RowLook::systemFont(12));
  m_timeLabel->setBrush(RowLook::kGrey);
  m_extract->hide();
  connect(m_extract, &QNButton::clicked, this, &WeiboCommentCell::extract);
  m_pressTimer->setSingleShot(true);
  m_pressTimer->setInterval(kLongPressMs);
  connect(m_pressTimer, &QTimer::timeout, this, [this] { Q_EMIT longPressed(this); });
  // 70 is the row's fixed part; heightForContent adds the text's height to it.
  resize(420, 70);
}

void WeiboCommentCell::updateWithDataDictionary(const QVariantMap &comment) {
  // A reused row starts unselected, so a previous comment's extract button does not carry over.
  setSelected(false);
  const QVariantMap user = WeiboPost::user(comment);
  m_userHeaderView->setImageUrl(WeiboPost::text(user, QStringLiteral("profile_image_url")));
  const QString screenName = WeiboPost::text(user, QStringLiteral("screen_name"));
  m_userNickLabel->setText(screenName);
  const AttributedText text = WeiboPost::attributedText(comment);
  m_commentContentLabel->setText(text);
  // The label is measured with the same width and font heightForContent uses.
  m_commentContentLabel->setSize(QSizeF(
      kTextWidth, AttributedLabel::heightFor(text, kTextWidth, m_commentContentLabel->font())));
  m_timeLabel->setText(WeiboPost::timeText(comment, QStringLiteral(" 来自")));
  // The excerpt uses the comment's plain "text", not the attributed form.
  m_commentText =
      QStringLiteral("%1:%2").arg(screenName, WeiboPost::text(comment, QStringLiteral("text")));
}

qreal WeiboCommentCell::heightForContent(const QVariantMap &comment) {
  // Example: text measuring 50 points gives a 120-point row, and resizeEvent then puts the time
  // label at y 95.
  return AttributedLabel::heightFor(WeiboPost::attributedText(comment), kTextWidth,
                                    RowLook::systemFont(kTextFont)) +
         70;
}

void WeiboCommentCell::setSelected(bool selected) {
  m_selected = selected;
  m_extract->setVisible(selected);
  update();
}

void WeiboCommentCell::extract() {
  NotificationCenter::defaultCenter().postNotification(
      kWebviewExtractTextNotification, this,
      {{kExcerptTextKey, m_commentText}, {kExcerptPositionKey, mapToScene(rect().center())}});
}

void WeiboCommentCell::mousePressEvent(QGraphicsSceneMouseEvent *) {
  // The press is consumed here, so the row keeps the mouse grab and gets the release.
  m_pressTimer->start();
}

void WeiboCommentCell::mouseReleaseEvent(QGraphicsSceneMouseEvent *) {
  m_pressTimer->stop();
}

void WeiboCommentCell::ungrabMouseEvent(QEvent *event) {
  QGraphicsWidget::ungrabMouseEvent(event);
  // When another item takes the grab, such as a scrolling table, the pending long press is
  // cancelled.
  m_pressTimer->stop();
}

void WeiboCommentCell::resizeEvent(QGraphicsSceneResizeEvent *event) {
  QGraphicsWidget::resizeEvent(event);
  // The time line sits 25 points above the row's bottom, below text of any height.
  m_timeLabel->setPos(80, size().height() - 25);
  // The button's right edge stays where a new row's right edge was.
  m_extract->setPos(320 - m_extract->size().width(), 0);
}

void WeiboCommentCell::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  // RowLook paints a grey ground when the row is selected.
  RowLook::paintGround(painter, rect(), m_selected);
}
