/*
 * A composer panel drawn as one graphics object on a mask that swallows clicks. Typing updates
 * m_contentText, redraws the remaining count and scrolls the text box to the cursor. OK calls
 * confirm(), which runs sendRequest(). sendRequest() waits for the client to restore its stored
 * login, logs in when needed and then calls send(), which each network's composer supplies. Such a
 * send can use sendInBackground and sendFinished to report its outcome. Dismissal fades the panel
 * and the mask together, then deletes the panel, whose destructor deletes the mask.
 */
#include "SNSShareViewController.h"

#include "common/ImageHelpers.h"
#include "common/Localization.h"
#include "common/QNAlertCenter.h"
#include "common/QNAlertView.h"
#include "common/QNButton.h"
#include "common/UsageAnalytics.h"

#include <QAbstractTextDocumentLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStyleOptionGraphicsItem>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <memory>

namespace {
// Panel coordinates: all the rectangles below are laid out within this 394 by 350 area.
constexpr QSizeF kPanel(394, 350);
const QRectF kTextBox(27, 50, 340, 226);
const QPointF kTextOrigin(30, 53);
// With a picture the text ends where the picture's frame begins, so no line
// is drawn over the picture.
constexpr qreal kTextHeightWithPicture = 100;
constexpr qreal kTextHeight = 220;
const QRectF kPictureFrame(30, 153, 90, 120);
// The picture sits 12 points inside each side of its 90 by 120 frame: 42 = 30 + 12 and 96 = 120 -
// 24.
const QRectF kPicture(42, 165, 66, 96); // 12, 12 inside the frame
const QRectF kCount(27, 280, 100, 20);
constexpr qreal kTextWidth = 334;

QNButton *makeButton(const QString &name, QGraphicsItem *parent, const QPointF &center) {
  // The pressed image is the same artwork name followed by "s".
  auto *button = new QNButton(QPixmap::fromImage(artworkImage(name)),
                              QPixmap::fromImage(artworkImage(name + QLatin1Char('s'))), parent);
  button->setCenter(center);
  return button;
}

// The text box draws its own frame; the item's focus frame is left out.
class ComposerText : public QGraphicsTextItem {
public:
  using QGraphicsTextItem::QGraphicsTextItem;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override {
    QStyleOptionGraphicsItem plain(*option);
    // Clearing these states stops the base class from drawing its selection or focus frame.
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QGraphicsTextItem::paint(painter, &plain, widget);
  }
};

// The black veil behind the panel; it keeps touches from the screen under it.
class Mask : public QGraphicsObject {
public:
  explicit Mask(const QRectF &rect) : m_rect(rect) { setOpacity(0.3); }
  QRectF boundingRect() const override { return m_rect; }
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override {
    painter->fillRect(m_rect, Qt::black);
  }

protected:
  // The empty handler leaves the press accepted, so items under the mask never receive it.
  void mousePressEvent(QGraphicsSceneMouseEvent *) override {}

private:
  QRectF m_rect;
};
} // namespace

SNSShareViewController::SNSShareViewController(const QString &text, const QImage &image,
                                               const QString &title)
    : m_title(title), m_textFrame(new QGraphicsRectItem(this)),
      m_textView(new ComposerText(m_textFrame)),
      m_ok(makeButton(QStringLiteral("ok_btn"), this, {kPanel.width() / 2 - 50, 330})),
      m_cancel(makeButton(QStringLiteral("cancle_btn"), this, {kPanel.width() / 2 + 50, 330})) {
  m_textFrame->setPen(Qt::NoPen);
  m_textFrame->setPos(kTextOrigin);
  // Text scrolled beyond the frame's height is hidden by this clip.
  m_textFrame->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
  m_textView->setTextWidth(kTextWidth);
  m_textView->setDefaultTextColor(QColor::fromRgbF(0.2, 0.2, 0.2));
  QFont font = m_textView->font();
  font.setPixelSize(16);
  m_textView->setFont(font);
  m_textView->setTextInteractionFlags(Qt::TextEditorInteraction);
  // Connected before setContentText below, so the initial text already fills m_contentText.
  connect(m_textView->document(), &QTextDocument::contentsChanged, this,
          &SNSShareViewController::textViewDidChange);
  connect(m_textView->document(), &QTextDocument::cursorPositionChanged, this,
          &SNSShareViewController::scrollToCursor);
  connect(m_ok, &QNButton::clicked, this, &SNSShareViewController::confirm);
  connect(m_cancel, &QNButton::clicked, this, &SNSShareViewController::cancel);
  // setPlainText emits contentsChanged, which calls textViewDidChange.
  setContentText(text);
  setShareImage(image);
}

SNSShareViewController::~SNSShareViewController() {
  // The mask is a separate scene item, not a child, so it is deleted here; the QPointer is null if
  // it is already gone.
  delete m_mask;
}

void SNSShareViewController::setContentText(const QString &text) {
  m_textView->setPlainText(text);
}

void SNSShareViewController::textViewDidChange() {
  m_contentText = m_textView->toPlainText();
  // Only the count's rectangle is repainted.
  update(kCount);
  scrollToCursor();
}

void SNSShareViewController::setShareImage(const QImage &image) {
  m_shareImage = image;
  // A picture shrinks the frame, so the text stays above the picture's frame.
  m_textFrame->setRect(0, 0, kTextWidth, image.isNull() ? kTextHeight : kTextHeightWithPicture);
  scrollToCursor();
  update();
}

QRectF SNSShareViewController::textViewFrame() const {
  // The frame's own rectangle, mapped into panel coordinates.
  return m_textFrame->mapRectToParent(m_textFrame->rect());
}

// The text box shows its height of the text: it scrolls to keep the cursor's
// line in view, and never further than the text goes.
void SNSShareViewController::scrollToCursor() {
  const qreal height = m_textFrame->rect().height();
  const qreal textHeight = m_textView->boundingRect().height();
  const QTextCursor cursor = m_textView->textCursor();
  const QTextBlock block = cursor.block();
  qreal top = 0;
  qreal bottom = 0;
  if (const QTextLayout *layout = block.layout()) {
    const QTextLine line = layout->lineForTextPosition(cursor.positionInBlock());
    // line.y() is measured from its block, so the block's top in the document is added.
    const qreal blockTop = m_textView->document()->documentLayout()->blockBoundingRect(block).top();
    if (line.isValid()) {
      top = blockTop + line.y();
      bottom = top + line.height();
    }
  }
  // The current scroll as a positive offset, since scrolling moves the text view up.
  qreal offset = -m_textView->y();
  // Example: a 100-high box with the cursor line at 110 to 130 gives 130 - 0 > 100, so the offset
  // becomes 30.
  if (bottom - offset > height)
    offset = bottom - height;
  if (top < offset)
    offset = top;
  // Clamped, so text 80 high in a 100-high box always stays at offset 0.
  offset = qBound(0.0, offset, qMax(0.0, textHeight - height));
  m_textView->setY(-offset);
}

void SNSShareViewController::show(QGraphicsScene *scene) {
  // The mask covers the scene rectangle as it is at this moment.
  m_mask = new Mask(scene->sceneRect());
  m_mask->setZValue(1000);
  scene->addItem(m_mask);
  setZValue(1001);
  // Scaling about the centre makes the panel pop out from its middle.
  setTransformOriginPoint(boundingRect().center());
  setPos(scene->sceneRect().center() - boundingRect().center());
  scene->addItem(this);
  auto *pop = new QPropertyAnimation(this, "scale", this);
  pop->setDuration(500);
  // The animation goes from almost nothing, overshoots to 1.1 and dips to 0.9, then settles at
  // full size.
  pop->setKeyValueAt(0, 0.001);
  pop->setKeyValueAt(0.4, 1.1);
  pop->setKeyValueAt(0.7, 0.9);
  pop->setKeyValueAt(1, 1.0);
  pop->start(QAbstractAnimation::DeleteWhenStopped);
}

void SNSShareViewController::dismissAnimated(bool animated) {
  // Later OK or cancel presses during the fade do nothing.
  if (m_dismissing)
    return;
  m_dismissing = true;
  // Disabled, so no input reaches the panel while it fades.
  setEnabled(false);
  auto *fade = new QPropertyAnimation(this, "opacity", this);
  // Even without animation the fade runs for 10 ms, so deletion always goes through the same
  // finished path.
  fade->setDuration(animated ? 300 : 10);
  fade->setEndValue(0.0);
  if (m_mask) {
    // Parented to the mask, so the animation goes away with the mask.
    auto *maskFade = new QPropertyAnimation(m_mask, "opacity", m_mask);
    maskFade->setDuration(fade->duration());
    maskFade->setEndValue(0.0);
    maskFade->start(QAbstractAnimation::DeleteWhenStopped);
  }
  // The panel is deleted only when the fade ends; its destructor then deletes the mask.
  connect(fade, &QAbstractAnimation::finished, this, &QObject::deleteLater);
  fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void SNSShareViewController::confirm() {
  sendRequest();
}

void SNSShareViewController::sendRequest() {
  if (!isClientRestored()) {
    // The whole check runs again once the client is restored, and only if the panel still exists.
    whenClientRestored([self = QPointer(this)] {
      if (self)
        self->sendRequest();
    });
    return;
  }
  if (isClientLoggedIn()) {
    send();
    return;
  }
  // A login without a lifetime counts as expired at once: this share still
  // goes out with it.
  logIn([self = QPointer(this)](bool loggedIn) {
    if (!self)
      return;
    if (loggedIn)
      self->send();
    else
      notice(QStringLiteral("Login Failed"));
  });
}

void SNSShareViewController::sendInBackground(std::function<HttpCall::Answer()> call,
                                              std::function<void(const HttpCall::Answer &)> done) {
  // Shared, because the worker writes the answer and the main-thread callback reads it afterwards.
  auto answer = std::make_shared<HttpCall::Answer>();
  QNAlertCenter::taskWithAlert(
      localizedString(QStringLiteral("Sending")), [answer, call] { *answer = call(); },
      [self = QPointer(this), answer, done] {
        // When the panel is gone, the answer is dropped.
        if (self)
          done(*answer);
      });
}

void SNSShareViewController::sendFinished(bool sent, const QString &via, const QString &failure) {
  if (!sent) {
    // failure is shown as given, without localising it.
    QNAlertView::alertWithTitle(localizedString(QStringLiteral("TIP")), failure, QNAlertTypeNotice);
    return;
  }
  notice(QStringLiteral("Send Succeed"));
  UsageAnalytics::shared().event(QStringLiteral("share"), {{QStringLiteral("via"), via}});
  dismissAnimated(true);
}

void SNSShareViewController::notice(const QString &key) {
  QNAlertView::alertWithTitle(localizedString(QStringLiteral("TIP")), localizedString(key),
                              QNAlertTypeNotice);
}

QRectF SNSShareViewController::boundingRect() const {
  return QRectF(QPointF(), kPanel);
}

void SNSShareViewController::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->drawImage(boundingRect(), artworkImage(QStringLiteral("weibo_share_bg")));
  painter->drawImage(kTextBox, artworkImage(QStringLiteral("weibo_share_text_box")));
  QFont font = painter->font();
  font.setPixelSize(18);
  painter->setFont(font);
  painter->setPen(Qt::white);
  painter->drawText(QRectF(0, 10, kPanel.width(), 40), Qt::AlignCenter,
                    m_title.isEmpty() ? localizedString(QStringLiteral("SHARE")) : m_title);
  if (!m_shareImage.isNull()) {
    painter->drawImage(kPictureFrame, artworkImage(QStringLiteral("weibo_pic")));
    painter->drawImage(kPicture, m_shareImage);
  }
  // Light plates under the dark OK and cancel marks.
  painter->setPen(Qt::NoPen);
  painter->setBrush(QColor(236, 238, 241));
  painter->setRenderHint(QPainter::Antialiasing);
  for (const QNButton *button : {m_ok, m_cancel})
    painter->drawRoundedRect(QRectF(button->pos(), button->size()).adjusted(-22, -4, 22, 4), 8, 8);
  font.setPixelSize(14);
  painter->setFont(font);
  // 150 characters give -10, drawn in red.
  painter->setPen(remainingCount() < 0 ? QColor(Qt::red) : QColor(Qt::white));
  painter->drawText(kCount, Qt::AlignLeft | Qt::AlignVCenter, QString::number(remainingCount()));
}
