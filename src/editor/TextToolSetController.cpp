/*
 * Builds the text settings panel and keeps its colour and font in step with the shared TextTool.
 * Swatch clicks go to colorSelected, and size-button clicks go to fontSelected, which sizeSelected
 * also reaches. Both update the preview and the tool. setSelectedSizeBtn moves the coloured sample
 * letter from one size button to another. Size buttons are found by tag 200 plus their index, and
 * each button's sample letter by data key 0 holding kSampleTag.
 */
#include "TextToolSetController.h"

#include "TextSampleView.h"
#include "TextTool.h"
#include "common/ImageHelpers.h"
#include "media/VoiceRecognizeView.h"
#include "sketch/InkPalette.h"
#include "sketch/PanelButton.h"
#include "sketch/PopoverItem.h"
#include "sketch/SketchArtwork.h"
#include "store/StyledTextDocument.h"

#include <QBrush>
#include <QGraphicsSimpleTextItem>
#include <QGuiApplication>
#include <QPainter>

namespace {
constexpr int kSampleTag = 101;
// Point sizes of the sample letters drawn on the eight size buttons, one for each entry of
// kTextSizes.
constexpr std::array<int, 8> kSampleSizes{9, 12, 15, 17, 20, 22, 24, 27};
const QColor kIdleSample(90, 90, 90);
constexpr QRectF kMicrophoneFrame(360, 8, 32, 32);

QFont systemFont(qreal pointSize) {
  QFont font = QGuiApplication::font();
  font.setPointSizeF(pointSize);
  return font;
}

// The picture faded, as a held button shows it.
QImage pressedPicture(QImage picture) {
  // Converting first gives the painter an alpha channel to write into.
  picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&picture);
  // DestinationIn keeps the picture's colours and multiplies its alpha by 110/255, about 43
  // percent.
  painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
  painter.fillRect(picture.rect(), QColor(0, 0, 0, 110));
  return picture;
}
} // namespace

TextToolSetController::TextToolSetController(QGraphicsItem *parent)
    : SettingPanel(QSizeF(400, 240), QStringLiteral("TEXT SETTINGS"), parent),
      m_textColor(TextTool::sharedTextTool()->textColor()),
      m_textFont(TextTool::sharedTextTool()->font()) {
  const qreal y1 = kFirstSectionY;
  addSectionLabel(QStringLiteral("COLOR"), y1);
  auto *box = new PanelButton(QRectF(70, y1, 206, 82), this);
  box->setBackgroundColor(QColor::fromRgbF(2 / 3.0, 2 / 3.0, 2 / 3.0));
  box->setAcceptedMouseButtons(Qt::NoButton);
  for (int i = 0; i < 10; ++i) {
    // Two rows of five 40-point swatches on a 41-point pitch: index 7 sits at (83, 41).
    auto *swatch = new PanelButton(QRectF(1 + 41 * (i % 5), i < 5 ? 1 : 41, 40, 40), box);
    swatch->setBackgroundColor(InkPalette::colors()[i]);
    swatch->setTag(i);
    connect(swatch, &PanelButton::clicked, this, &TextToolSetController::colorSelected);
    m_swatches[i] = swatch;
  }
  m_preview = new TextSampleView(QRectF(300, y1, 79, 79), this);
  m_preview->setData(0, 100);
  m_preview->setBackgroundPattern(SketchArtwork::picture(QStringLiteral("settings_preview_bg")));
  m_preview->setSampleColor(m_textColor);
  m_preview->setSampleFont(m_textFont);
  m_microphone = new PanelButton(kMicrophoneFrame, this);
  const QImage microphone = artworkImage(QStringLiteral("tool_dictation"));
  m_microphone->setBackgroundPictures(QPixmap::fromImage(microphone),
                                      QPixmap::fromImage(pressedPicture(microphone)));
  // Dictation comes to the editor on screen, which follows the overlay's announcement.
  connect(m_microphone, &PanelButton::clicked, this, [] {
    PopoverItem::sharedPopover()->dismiss(true);
    VoiceRecognizeView::sharedVoiceRecognizeView()->show();
  });

  addSeparator(y1 + 100);
  const qreal y2 = y1 + 110;
  addSectionLabel(QStringLiteral("FONT SIZE"), y2);
  const QPixmap normal = SketchArtwork::picture(QStringLiteral("size_btn"));
  const QPixmap highlighted = SketchArtwork::picture(QStringLiteral("size_btns"));
  for (int k = 0; k < 8; ++k) {
    // Buttons sit on a 39-point pitch and are each 40 wide, so neighbours overlap by a point.
    // Button k carries tag 200 + k.
    auto *button = new PanelButton(QRectF(70 + 39 * k, y2, 40, 40), this);
    button->setTag(200 + k);
    button->setBackgroundPictures(normal, highlighted);
    auto *letter = new QGraphicsSimpleTextItem(QStringLiteral("A"), button);
    letter->setData(0, kSampleTag);
    letter->setFont(StyledTextDocument::documentFont(systemFont(kSampleSizes[k])));
    letter->setBrush(kIdleSample);
    // Centres the letter horizontally and puts its midline at y 16, above the size number at y 28.
    letter->setPos((40 - letter->boundingRect().width()) / 2,
                   16 - letter->boundingRect().height() / 2);
    auto *size = new QGraphicsSimpleTextItem(QString::asprintf("%i", kTextSizes[k]), button);
    QFont small = size->font();
    small.setPixelSize(10);
    size->setFont(small);
    size->setBrush(kIdleSample);
    size->setPos((40 - size->boundingRect().width()) / 2, 28);
    connect(button, &PanelButton::clicked, this, &TextToolSetController::fontSelected);
    m_sizeButtons[k] = button;
    // The comparison truncates the point size, so 18.5 selects the 18 button; a size matching no
    // entry leaves no button selected.
    if (kTextSizes[k] == int(m_textFont.pointSizeF()))
      setSelectedSizeBtn(button);
  }
}

PanelButton *TextToolSetController::textSizeButton(int tag) const {
  // Any tag outside 200 to 207 gives null.
  return tag >= 200 && tag <= 207 ? m_sizeButtons[tag - 200] : nullptr;
}

QGraphicsSimpleTextItem *TextToolSetController::sample(PanelButton *button) const {
  if (!button)
    return nullptr;
  for (QGraphicsItem *child : button->childItems()) {
    // The sample letter is told apart from the size number by data key 0.
    if (child->data(0).toInt() == kSampleTag)
      return static_cast<QGraphicsSimpleTextItem *>(child);
  }
  return nullptr;
}

void TextToolSetController::colorSelected(PanelButton *swatch) {
  m_textColor = swatch->backgroundColor();
  m_preview->setSampleColor(m_textColor);
  TextTool::sharedTextTool()->setTextColor(m_textColor);
  // Only the selected size button's letter takes the new colour.
  if (QGraphicsSimpleTextItem *letter = sample(selectedSizeBtn()))
    letter->setBrush(m_textColor);
}

void TextToolSetController::fontSelected(PanelButton *button) {
  const int tag = button->tag();
  // Clicks from buttons whose tag is outside 200 to 207 are ignored.
  if (tag < 200 || tag > 207)
    return;
  m_textFont = systemFont(kTextSizes[tag - 200]);
  m_preview->setSampleFont(m_textFont);
  TextTool::sharedTextTool()->setFont(m_textFont);
  setSelectedSizeBtn(button);
}

void TextToolSetController::setSelectedSizeBtn(PanelButton *button) {
  PanelButton *old = selectedSizeBtn();
  // Reselecting the current button changes nothing.
  if (button == old)
    return;
  if (QGraphicsSimpleTextItem *letter = sample(old))
    letter->setBrush(Qt::black);
  SettingPanel::setSelectedSizeBtn(button);
  if (QGraphicsSimpleTextItem *letter = sample(button))
    letter->setBrush(m_textColor);
}
