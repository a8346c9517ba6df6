/*
 * Builds the Twitter row on top of TimeLinePreViewCell. The constructor adds the name, retweet and
 * favourite parts and wires the picture tap, and updateWithDataDictionary fills every part from a
 * post. layoutParts pins the extra parts to the row's bottom-right corner. The static
 * heightForContent must add the same extras that updateWithDataDictionary shows (retweet line,
 * picture) so the table's row height fits the filled cell. Author, text and picture come from the
 * shown post; counts, time, client and star come from the outer post.
 */
#include "TwitterPreViewCell.h"

#include "AttributedLabel.h"
#include "RowLook.h"
#include "TwitterPost.h"
#include "common/DateHelpers.h"
#include "common/ImageHelpers.h"
#include "common/ImageLoadView.h"
#include "common/Localization.h"
#include "common/QNImagePreView.h"

#include <QFontMetricsF>
#include <QGraphicsPixmapItem>
#include <QGraphicsSimpleTextItem>
#include <QPainter>

namespace {
// The pattern of "created_at"; a string that does not match gives an invalid date and no time
// text.
const QString kDatePattern = QStringLiteral("EE MMM dd HH:mm:ss ZZZ yyyy");
constexpr qreal kRetweetLineHeight = 15;
// The picture with the gap above it.
constexpr qreal kPictureSpace = 135;
// The fixed part of every row's height, added to the text, retweet line and picture.
constexpr qreal kBaseHeight = 70;

QPixmap artwork(const QString &name) {
  return QPixmap::fromImage(artworkImage(name));
}
} // namespace

TwitterPreViewCell::TwitterPreViewCell(const QString &reuseIdentifier, QGraphicsItem *parent)
    : TimeLinePreViewCell(reuseIdentifier, parent),
      m_userNameLabel(new QGraphicsSimpleTextItem(this)),
      m_retweetIcon(new QGraphicsPixmapItem(artwork(QStringLiteral("retweet_icon")), this)),
      m_retweetCountLabel(RowLook::newGreyLabel(this)),
      m_favorStatus(new QGraphicsPixmapItem(artwork(QStringLiteral("favorites_icon")), this)),
      m_retweetLabel(RowLook::newGreyLabel(this)) {
  m_userNameLabel->setPos(80, 12);
  m_userNameLabel->setFont(RowLook::systemFont(16, true));
  userNickLabel()->setFont(RowLook::systemFont(14));
  userNickLabel()->setBrush(RowLook::kGrey);
  userNickLabel()->setPos(80, 14);
  m_retweetLabel->hide();
  // The tap opens a full-size preview only when the row has a photo; m_mediaURL is read at tap
  // time, so a reused cell opens its current post's picture.
  imageView()->setAction([this] {
    if (m_mediaURL.isEmpty())
      return;
    auto *preview = new QNImagePreView;
    preview->setImageUrl(m_mediaURL);
    preview->showFromView(imageView());
  });
  // Run once here so the icons and labels have positions before the first resize.
  layoutParts();
}

void TwitterPreViewCell::updateWithDataDictionary(const QVariantMap &post) {
  TimeLinePreViewCell::updateWithDataDictionary(post);
  const QVariantMap shown = TwitterPost::shownPost(post);
  const QVariantMap author = TwitterPost::user(shown);
  userHeaderView()->setImageUrl(TwitterPost::string(author, QStringLiteral("profile_image_url")));
  const QString name = TwitterPost::string(author, QStringLiteral("name"));
  m_userNameLabel->setText(name);
  const QString screenName = TwitterPost::string(author, QStringLiteral("screen_name"));
  // An empty screen name leaves the label empty rather than a lone "@".
  userNickLabel()->setText(screenName.isEmpty() ? QString() : QStringLiteral("@") + screenName);
  const qreal nameWidth = QFontMetricsF(m_userNameLabel->font()).horizontalAdvance(name);
  // The nick follows the measured name 5 points later: a name 120 wide at x 80 puts it at 205.
  userNickLabel()->setX(m_userNameLabel->x() + nameWidth + 5);

  setContentText(TwitterPost::attributedText(shown));

  m_mediaURL = TwitterPost::photoURL(shown);
  imageView()->setVisible(!m_mediaURL.isEmpty());
  if (!m_mediaURL.isEmpty())
    imageView()->setImageUrl(m_mediaURL + QStringLiteral(":thumb"));

  m_retweetCountLabel->setText(
      QString::number(post.value(QStringLiteral("retweet_count")).toLongLong()));
  const QDateTime created =
      dateWithString(TwitterPost::string(post, QStringLiteral("created_at")), kDatePattern);
  const QString client = TwitterPost::clientName(post);
  // Time and client are joined; each part is left out when its date is invalid or its client is
  // empty.
  timeLabel()->setText(
      (created.isValid() ? descriptionFromNow(created) : QString()) +
      (client.isEmpty() ? QString() : localizedString(QStringLiteral("From")) + client));
  const QVariant favorited = post.value(QStringLiteral("favorited"));
  // Only a real boolean true lights the star; a number or the string "true" does not.
  setFavorited(favorited.typeId() == QMetaType::Bool && favorited.toBool());

  const QString text = TwitterPost::string(shown, QStringLiteral("text"));
  QString weiboText = QStringLiteral("@%1:%2").arg(name, text);
  // Hidden again first, because a reused cell may still show the previous post's retweet line.
  m_retweetLabel->hide();
  if (TwitterPost::isRetweet(post)) {
    const QString retweeter =
        TwitterPost::string(TwitterPost::user(post), QStringLiteral("screen_name"));
    weiboText = QStringLiteral("@%1://%2").arg(retweeter, weiboText);
    m_retweetLabel->setText(
        localizedString(QStringLiteral("RetweetBy")).replace(QStringLiteral("%@"), retweeter));
    m_retweetLabel->show();
  }
  setWeiboText(weiboText);
}

qreal TwitterPreViewCell::heightForContent(const QVariantMap &post) {
  const QVariantMap shown = TwitterPost::shownPost(post);
  qreal height = AttributedLabel::heightFor(TwitterPost::attributedText(shown), kTextWidth,
                                            RowLook::systemFont(kTextFontSize));
  if (TwitterPost::isRetweet(post))
    height += kRetweetLineHeight;
  if (!TwitterPost::photoURL(shown).isEmpty())
    height += kPictureSpace;
  // Text 40 high in a retweet with a photo gives 40 + 15 + 135 + 70 = 260.
  return height + kBaseHeight;
}

void TwitterPreViewCell::layoutParts() {
  TimeLinePreViewCell::layoutParts();
  const QSizeF bounds = size();
  const QRectF icon(QPointF(), m_retweetIcon->pixmap().deviceIndependentSize());
  // The retweet icon sits 80 points from the right and 5 from the bottom; the count and star are
  // centred on its middle line.
  m_retweetIcon->setPos(bounds.width() - 80 - icon.width(), bounds.height() - 5 - icon.height());
  const qreal iconMiddle = m_retweetIcon->y() + icon.height() / 2;
  m_retweetCountLabel->setPos(bounds.width() - 75,
                              iconMiddle - m_retweetCountLabel->boundingRect().height() / 2);
  const QSizeF star = m_favorStatus->pixmap().deviceIndependentSize();
  m_favorStatus->setPos(bounds.width() - 45, iconMiddle - star.height() / 2);
  m_retweetLabel->setPos(80, bounds.height() - 40);
}

void TwitterPreViewCell::paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
                               QWidget *widget) {
  TimeLinePreViewCell::paint(painter, option, widget);
  // The separator under the row, fading out at both ends.
  const QRectF line(10, size().height() - 3, size().width() - 20, 2);
  QLinearGradient shade(line.topLeft(), line.topRight());
  shade.setColorAt(0, QColor(220, 220, 220, 0));
  // The stops lie 10 points in from each end: on a 400-wide line at 0.025 and 0.975, so the fade
  // covers only the outer 10 points.
  shade.setColorAt(10 / line.width(), QColor(220, 220, 220));
  shade.setColorAt(1 - 10 / line.width(), QColor(220, 220, 220));
  shade.setColorAt(1, QColor(220, 220, 220, 0));
  painter->fillRect(line, shade);
}

void TwitterPreViewCell::setFavorited(bool favorited) {
  // m_favorited starts false to match the initial "favorites_icon", so an unchanged state skips
  // reloading the artwork.
  if (favorited == m_favorited)
    return;
  m_favorited = favorited;
  m_favorStatus->setPixmap(artwork(favorited ? QStringLiteral("favorites_icon_light")
                                             : QStringLiteral("favorites_icon")));
}
