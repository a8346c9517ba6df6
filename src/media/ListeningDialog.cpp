/*
 * Paints the whole dictation panel in paint(): a gradient rounded panel, a title that switches
 * between "Speak now" and "Recognizing", a white microphone icon, a meter whose lit bars follow
 * the level, and light plates with captions under the two icon buttons. The owner drives it
 * through setLevel while listening, setRecognizing once finished and reset to start over; each of
 * these calls update() so the next paint shows the new state. The buttons' clicked signals are
 * forwarded as doneClicked and cancelClicked.
 */
#include "media/ListeningDialog.h"

#include "common/ImageHelpers.h"
#include "common/Localization.h"
#include "common/QNActivityIndicator.h"
#include "common/QNButton.h"

#include <QGraphicsSceneMouseEvent>
#include <QLinearGradient>
#include <QPainter>

namespace {
// The panel's horizontal centre: kSize is 314 wide, so 157.
constexpr qreal kMiddle = ListeningDialog::kSize.width() / 2;
constexpr QRectF kTitleRect(20, 14, 274, 30);
// 60 by 60 and centred on the panel: x runs from 127 to 187.
constexpr QRectF kMicrophoneRect(kMiddle - 30, 52, 60, 60);
constexpr qreal kMeterY = 130, kMeterHeight = 22, kBarWidth = 10, kBarGap = 4;
constexpr qreal kButtonsY = 200, kButtonSide = 32, kPlateRadius = 19;
const QColor kLit(67, 160, 233);
const QColor kUnlit(255, 255, 255, 55);

QFont dialogFont(int pixelSize, bool bold) {
  QFont font;
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

// The line icon, drawn for light ground, in white for the dark panel.
QImage whiteIcon(const QString &name) {
  // A missing artwork gives a null image, which is returned unchanged; paint skips a null
  // microphone.
  QImage icon = artworkImage(name);
  if (icon.isNull())
    return icon;
  // Converted first so the painter can draw on it. SourceIn keeps each pixel's alpha and replaces
  // its colour with white, so the outline survives in a new colour.
  icon = icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&icon);
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(icon.rect(), Qt::white);
  return icon;
}

QNButton *iconButton(const QString &name, qreal x, QGraphicsItem *parent) {
  // The pressed image has the same name with 's' appended, e.g. "ok_btns".
  auto *button = new QNButton(QPixmap::fromImage(artworkImage(name)),
                              QPixmap::fromImage(artworkImage(name + u's')), parent);
  button->setSize(QSizeF(kButtonSide, kButtonSide));
  // Centres at kMiddle ± 50, so 107 and 207, both at y 200.
  button->setCenter(QPointF(x, kButtonsY));
  return button;
}
} // namespace

ListeningDialog::ListeningDialog(QGraphicsItem *parent)
    : QGraphicsObject(parent), m_done(iconButton(QStringLiteral("ok_btn"), kMiddle + 50, this)),
      m_cancel(iconButton(QStringLiteral("cancle_btn"), kMiddle - 50, this)),
      m_indicator(new QNActivityIndicator(this)),
      m_microphone(whiteIcon(QStringLiteral("tool_dictation"))) {
  // Any scale or rotation set on the dialog pivots about its centre.
  setTransformOriginPoint(kSize.width() / 2, kSize.height() / 2);
  // Centred on the meter's band (y 130 + 11 = 141), where it replaces the bars once recognising;
  // hidden until then.
  m_indicator->setCenter(QPointF(kMiddle, kMeterY + kMeterHeight / 2));
  m_indicator->setVisible(false);
  connect(m_done, &QNButton::clicked, this, &ListeningDialog::doneClicked);
  connect(m_cancel, &QNButton::clicked, this, &ListeningDialog::cancelClicked);
}

void ListeningDialog::reset() {
  m_recognizing = false;
  m_level = 0;
  // Also re-enables Done, which setRecognizing disabled.
  m_indicator->stopAnimating();
  m_indicator->setVisible(false);
  m_done->setEnabled(true);
  update();
}

void ListeningDialog::setLevel(qreal level) {
  // qFuzzyCompare is unreliable near zero, hence the 1 + offset; an unchanged level skips the
  // repaint.
  level = std::clamp<qreal>(level, 0, 1);
  if (qFuzzyCompare(1 + level, 1 + m_level))
    return;
  m_level = level;
  update();
}

int ListeningDialog::litBars() const {
  // While recognising no bars are lit. Level 0.5 gives qRound(7.5) = 8 lit bars.
  return m_recognizing ? 0 : qRound(m_level * kMeterBars);
}

void ListeningDialog::setRecognizing() {
  m_recognizing = true;
  // Disabled, Done can no longer be clicked, and its plate is drawn at 0.4 opacity.
  m_done->setEnabled(false);
  m_indicator->setVisible(true);
  m_indicator->startAnimating();
  update();
}

QRectF ListeningDialog::boundingRect() const {
  return QRectF(QPointF(0, 0), kSize);
}

void ListeningDialog::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                          QPainter::SmoothPixmapTransform);
  // Inset by 1 px so the 1.5 px border is not cut off at the bounding rect.
  const QRectF panel = boundingRect().adjusted(1, 1, -1, -1);
  QLinearGradient fill(0, 0, 0, panel.height());
  fill.setColorAt(0, QColor(58, 62, 70, 242));
  fill.setColorAt(1, QColor(26, 28, 33, 242));
  painter->setBrush(fill);
  painter->setPen(QPen(QColor(255, 255, 255, 110), 1.5));
  painter->drawRoundedRect(panel, 14, 14);

  painter->setPen(Qt::white);
  painter->setFont(dialogFont(18, true));
  painter->drawText(
      kTitleRect, Qt::AlignCenter,
      localizedString(m_recognizing ? QStringLiteral("Recognizing") : QStringLiteral("Speak now")));
  if (!m_microphone.isNull())
    painter->drawImage(kMicrophoneRect, m_microphone);

  if (!m_recognizing) {
    // 15 × 14 − 4 = 206 px, centred on kMiddle, so the first bar starts at x 54.
    const qreal width = kMeterBars * (kBarWidth + kBarGap) - kBarGap;
    const int lit = litBars();
    painter->setPen(Qt::NoPen);
    for (int bar = 0; bar < kMeterBars; ++bar) {
      // Bars grow from the middle outwards, as a voice's loudness does.
      const qreal height = kMeterHeight * (0.45 + 0.55 * bar / (kMeterBars - 1));
      // Heights rise linearly with the index, from 0.45 × 22 = 9.9 px for bar 0 to 22 px for bar
      // 14; each top is lowered so that all bottoms line up at y 152.
      const QRectF rect(kMiddle - width / 2 + bar * (kBarWidth + kBarGap),
                        kMeterY + kMeterHeight - height, kBarWidth, height);
      // The lit bars are the leftmost litBars() ones.
      painter->setBrush(bar < lit ? kLit : kUnlit);
      painter->drawRoundedRect(rect, 2, 2);
    }
  }

  // The icons are drawn for light ground: they sit on light plates.
  painter->setPen(QPen(QColor(0, 0, 0, 40), 1));
  painter->setBrush(QColor(250, 250, 248));
  // The plates are drawn in the dialog's own paint, under its child buttons, and are centred on
  // each button's mapped rect, so they follow setCenter.
  for (const QNButton *button : {m_done, m_cancel}) {
    painter->setOpacity(button->isEnabled() ? 1 : 0.4);
    painter->drawEllipse(button->mapRectToParent(button->boundingRect()).center(), kPlateRadius,
                         kPlateRadius);
  }
  // Restored so that the captions are not dimmed along with a disabled plate.
  painter->setOpacity(1);
  painter->setPen(QColor(255, 255, 255, 200));
  painter->setFont(dialogFont(12, false));
  // Each caption is 100 px wide, centred under its plate and 2 px below the plate's edge: top at
  // 200 + 19 + 2 = 221.
  for (const auto &[button, key] : {std::pair{m_cancel, "Cancel"}, std::pair{m_done, "DONE"}}) {
    const QPointF centre = button->mapRectToParent(button->boundingRect()).center();
    painter->drawText(QRectF(centre.x() - 50, centre.y() + kPlateRadius + 2, 100, 18),
                      Qt::AlignHCenter | Qt::AlignTop, localizedString(QLatin1String(key)));
  }
}

void ListeningDialog::mousePressEvent(QGraphicsSceneMouseEvent *event) {
  // Accepting the press also makes the dialog the mouse grabber for the rest of that press.
  event->accept(); // the panel is solid: touches beside its buttons reach nothing below
}
