/*
 * Builds the ink settings panel (ten palette swatches, a stroke preview and eight size buttons)
 * and keeps the preview and the selected size's dot in the tool's colour and width. Swatch clicks
 * go to colorSelected, and sizeSelected takes a picked size button. Both rely on the overridden
 * setSelectedSizeBtn to move the ink-coloured dot from the old button to the new one. build must
 * run before either handler, since both use m_preview.
 */
#include "InkSettingController.h"

#include "InkPalette.h"
#include "PanelButton.h"
#include "SketchArtwork.h"
#include "StrokeSampleView.h"

InkSettingController::InkSettingController(const QString &titleKey, int previewType,
                                           const std::array<int, 8> &sizes, QGraphicsItem *parent)
    : SettingPanel(QSizeF(400, 240), titleKey, parent), m_previewType(previewType), m_sizes(sizes) {
}

void InkSettingController::build() {
  const qreal y1 = kFirstSectionY;
  addSectionLabel(QStringLiteral("COLOR"), y1);
  auto *box = new PanelButton(QRectF(70, y1, 206, 82), this);
  box->setBackgroundColor(QColor::fromRgbF(2 / 3.0, 2 / 3.0, 2 / 3.0));
  box->setAcceptedMouseButtons(Qt::NoButton);
  const auto &palette = InkPalette::colors();
  // Swatch i sits in column i % 5 and row i / 5 on a 41-point pitch, so swatch 7 lands at (83, 41)
  // inside the box; its tag is its palette index.
  for (int i = 0; i < 10; ++i) {
    auto *swatch = new PanelButton(QRectF(1 + 41 * (i % 5), i < 5 ? 1 : 41, 40, 40), box);
    swatch->setBackgroundColor(palette[i]);
    swatch->setTag(i);
    connect(swatch, &PanelButton::clicked, this, [this](PanelButton *s) { colorSelected(s); });
    m_swatches[i] = swatch;
  }
  m_preview = new StrokeSampleView(QRectF(300, y1, 79, 79), this);
  m_preview->setBackgroundPattern(SketchArtwork::picture(QStringLiteral("settings_preview_bg")));
  m_preview->setType(m_previewType);
  m_preview->setStrokeColor(toolColor());
  m_preview->setLineWidth(toolSize());
  m_preview->setData(0, 100);

  addSeparator(y1 + 100);
  const qreal y2 = y1 + 110;
  addSectionLabel(QStringLiteral("SIZE"), y2);
  addSizeButtons(y2, m_sizes, true);
  // Size buttons carry tags 200 to 207, so button 200 + k stands for m_sizes[k]; a button whose
  // size equals the tool's starts selected.
  for (int k = 0; k < 8; ++k) {
    StrokeSampleView *dot = sizeButtonDot(sizeButton(200 + k));
    // Every dot starts in idleDotColor; the selection step then paints the chosen one in the ink.
    dot->setStrokeColor(idleDotColor());
    if (m_sizes[k] == toolSize())
      setSelectedSizeBtn(sizeButton(200 + k));
  }
}

void InkSettingController::colorSelected(PanelButton *swatch) {
  setToolColor(swatch->backgroundColor());
  m_preview->setStrokeColor(toolColor());
  // Only the selected size's dot follows the new ink; with no selection there is no dot to update.
  if (StrokeSampleView *dot = sizeButtonDot(selectedSizeBtn()))
    dot->setStrokeColor(toolColor());
}

void InkSettingController::sizeSelected(PanelButton *button) {
  // The tag minus 200 indexes m_sizes: tag 203 picks m_sizes[3].
  const float size = m_sizes[button->tag() - 200];
  m_preview->setLineWidth(size);
  setToolSize(size);
  setSelectedSizeBtn(button);
}

void InkSettingController::setSelectedSizeBtn(PanelButton *button) {
  PanelButton *old = selectedSizeBtn();
  // Reselecting the current button returns early, so its dot keeps the ink colour instead of
  // turning black.
  if (button == old)
    return;
  // A dot that loses the selection turns black on both panels.
  if (StrokeSampleView *dot = sizeButtonDot(old))
    dot->setStrokeColor(Qt::black);
  SettingPanel::setSelectedSizeBtn(button);
  if (StrokeSampleView *dot = sizeButtonDot(button))
    dot->setStrokeColor(toolColor());
}
