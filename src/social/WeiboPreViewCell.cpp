/*
 * Lays out a Weibo timeline row on top of TimeLinePreViewCell. updateWithDataDictionary fills the
 * avatar, name, text, thumbnail, quoted box, counts and time, then placeReference puts the quoted
 * box under the text or the picture. heightForContent predicts the row height from the post alone,
 * adding the picture block, the reference view's own estimate and a fixed base. layoutParts pins
 * the icons and counts to the bottom-right corner whenever the base layout runs.
 */
#include "WeiboPreViewCell.h"

#include "AttributedLabel.h"
#include "RowLook.h"
#include "WeiboPost.h"
#include "WeiboReferenceView.h"
#include "common/ImageHelpers.h"
#include "common/ImageLoadView.h"
#include "common/Localization.h"
#include "common/QNImagePreView.h"

#include <QFontMetricsF>
#include <QGraphicsPixmapItem>
#include <QGraphicsSimpleTextItem>

namespace {
constexpr qreal kPictureBlock = 135; // the picture and the gap above it
constexpr qreal kBaseHeight = 70;
constexpr qreal kGap = 5;

QGraphicsPixmapItem *icon(const QString &name, QGraphicsItem *parent) {
  return new QGraphicsPixmapItem(QPixmap::fromImage(artworkImage(name)), parent);
}
} // namespace

WeiboPreViewCell::WeiboPreViewCell(const QString &reuseIdentifier, QGraphicsItem *parent)
    : TimeLinePreViewCell(reuseIdentifier, parent), m_referenceView(new WeiboReferenceView(this)),
      m_forwardIcon(icon(QStringLiteral("foward_icon"), this)),
      m_commentIcon(icon(QStringLiteral("comment_icon"), this)),
      m_repostCountLabel(RowLook::newGreyLabel(this)), m_commentLabel(RowLook::newGreyLabel(this)) {
  m_referenceView->setPos(75, 0);
  // Stays hidden until updateWithDataDictionary sees a quoted post.
  m_referenceView->hide();
  imageView()->setAction([this] {
    // A post without original_pic still shows its thumbnail, but a tap on it does nothing.
    if (m_originalPic.isEmpty())
      return;
    auto *preview = new QNImagePreView;
    preview->setImageUrl(m_originalPic);
    preview->showFromView(imageView());
  });
  layoutParts();
}

QString WeiboPreViewCell::timeSeparator() const {
  return localizedString(QStringLiteral("From"));
}

void WeiboPreViewCell::updateWithDataDictionary(const QVariantMap &post) {
  TimeLinePreViewCell::updateWithDataDictionary(post);
  const QVariantMap user = WeiboPost::user(post);
  userHeaderView()->setImageUrl(WeiboPost::text(user, QStringLiteral("profile_image_url")));
  userNickLabel()->setText(WeiboPost::text(user, QStringLiteral("screen_name")));
  setContentText(WeiboPost::attributedText(post));

  const QString thumbnail = WeiboPost::text(post, QStringLiteral("thumbnail_pic"));
  m_originalPic = WeiboPost::text(post, QStringLiteral("original_pic"));
  // Visibility is set before placeReference, which reads it to decide whether to leave room for
  // the picture.
  imageView()->setVisible(!thumbnail.isEmpty());
  if (!thumbnail.isEmpty())
    imageView()->setImageUrl(thumbnail);

  const QVariantMap quoted = WeiboPost::quoted(post);
  m_referenceView->setVisible(!quoted.isEmpty());
  if (!quoted.isEmpty())
    m_referenceView->updateWithDataDictionary(quoted);
  // placeReference reads the text label's geometry and the picture's visibility, so it runs after
  // both are updated.
  placeReference();

  m_repostCountLabel->setText(WeiboPost::count(post, QStringLiteral("reposts_count")));
  m_commentLabel->setText(WeiboPost::count(post, QStringLiteral("comments_count")));
  timeLabel()->setText(WeiboPost::timeText(post, timeSeparator()));
  setWeiboText(WeiboPost::extractText(post));
}

// The result must agree with the layout; for example, a post with a thumbnail and no quote gives
// the text height + 135 + 70.
qreal WeiboPreViewCell::heightForContent(const QVariantMap &post) {
  qreal height = AttributedLabel::heightFor(WeiboPost::attributedText(post), kTextWidth,
                                            RowLook::systemFont(kTextFontSize));
  if (!WeiboPost::text(post, QStringLiteral("thumbnail_pic")).isEmpty())
    height += kPictureBlock;
  const QVariantMap quoted = WeiboPost::quoted(post);
  if (!quoted.isEmpty())
    height += WeiboReferenceView::heightWithData(quoted);
  return height + kBaseHeight;
}

void WeiboPreViewCell::placeReference() {
  // Under the text, or under the picture when the post has one too.
  const AttributedLabel *text = weiboContentLabel();
  // A text label at y 60 and 40 high puts the box at 105, or at 240 when there is a picture.
  qreal top = text->y() + text->size().height() + kGap;
  if (imageView()->isVisible())
    top += kPictureBlock;
  m_referenceView->setY(top);
}

void WeiboPreViewCell::layoutParts() {
  TimeLinePreViewCell::layoutParts();
  const QSizeF bounds = size();
  // Icons are placed by their device-independent size, so high-DPI artwork keeps its point size.
  const QSizeF forward = m_forwardIcon->pixmap().deviceIndependentSize();
  const QSizeF comment = m_commentIcon->pixmap().deviceIndependentSize();
  // The forward icon ends 110 points from the right edge and the comment icon ends 50 points from
  // it, both 10 points above the bottom; each count label starts 5 points right of its icon's end.
  m_forwardIcon->setPos(bounds.width() - 110 - forward.width(),
                        bounds.height() - 10 - forward.height());
  m_commentIcon->setPos(bounds.width() - 50 - comment.width(),
                        bounds.height() - 10 - comment.height());
  // Measured by the font, so that the place holds before the labels have text.
  const qreal labelTop = bounds.height() - 10 - QFontMetricsF(m_repostCountLabel->font()).height();
  m_repostCountLabel->setPos(bounds.width() - 105, labelTop);
  m_commentLabel->setPos(bounds.width() - 45, labelTop);
  // The guard covers a call made before the reference view exists.
  if (m_referenceView)
    placeReference();
}
