/*
 * Builds the eraser's settings panel on the shared SettingPanel frame: a SIZE row of eight buttons
 * and a clean-page button. The buttons are labelled with kShownSizes, while the tool gets the
 * matching entry of kRubberWidths, so a button's tag minus 200 indexes both tables.
 */
#include "RubberSettingController.h"

#include "NoteBookToolDelegate.h"
#include "PanelButton.h"
#include "PopoverItem.h"
#include "RubberTool.h"
#include "SketchArtwork.h"
#include "SketchView.h"
#include "common/Localization.h"

namespace {
constexpr std::array<int, 8> kShownSizes = {2, 4, 6, 8, 10, 12, 14, 16};
constexpr std::array<int, 8> kRubberWidths = {2, 4, 8, 12, 16, 20, 24, 26};
} // namespace

RubberSettingController::RubberSettingController(QGraphicsItem *parent)
    : SettingPanel(QSizeF(400, 180), QStringLiteral("RUBBER SETTINGS"), parent) {
  const qreal y1 = kFirstSectionY;
  addSectionLabel(QStringLiteral("SIZE"), y1);
  addSizeButtons(y1, kShownSizes, false);
  // Only an exact match highlights a button. A width of 8 picks index 2, which is tag 202,
  // labelled 6. A width found in neither table leaves no button selected.
  const float width = RubberTool::sharedRubberTool()->lineWidth();
  for (int k = 0; k < 8; ++k)
    if (kRubberWidths[k] == width)
      setSelectedSizeBtn(sizeButton(200 + k));
  addSeparator(y1 + 50);
  m_cleanButton = new PanelButton(QRectF(10, y1 + 60, 400 - 20, 40), this);
  m_cleanButton->setBackgroundPictures(SketchArtwork::picture(QStringLiteral("clean_btn")),
                                       SketchArtwork::picture(QStringLiteral("clean_btns")));
  m_cleanButton->setTitle(localizedString(QStringLiteral("CLEAN PAGE")));
  connect(m_cleanButton, &PanelButton::clicked, this, &RubberSettingController::cleanPage);
}

void RubberSettingController::sizeSelected(PanelButton *button) {
  for (int tag = 200; tag <= 207; ++tag)
    sizeButton(tag)->setChosen(false);
  button->setChosen(true);
  // Tag 205, for example, sets the tool's width to 20.
  RubberTool::sharedRubberTool()->setLineWidth(kRubberWidths[button->tag() - 200]);
  setSelectedSizeBtn(button);
}

void RubberSettingController::cleanPage() {
  PopoverItem::sharedPopover()->dismiss(true);
  RubberTool *rubber = RubberTool::sharedRubberTool();
  // Without a delegate there is no page to clear. Otherwise the layer's clearView records the
  // clear as an undoable item.
  if (!rubber->toolDelegate())
    return;
  if (auto *sketch = qobject_cast<SketchView *>(rubber->toolDelegate()->viewForEdit(rubber)))
    sketch->clearView();
}
