/*
 * Builds the page editor's bar buttons and keeps each tagged one in a table by tag, so callers and
 * the selection can find it later. The constructor fills the left and right groups and places the
 * drawer button on the screen. makeItem creates every tagged button, stores a weak pointer under
 * its tag and forwards its taps through itemClicked. setButtons rebuilds the middle group on each
 * call that makes the bar editable, and drops the tool tags when it becomes read-only. The
 * switch's target is detached around a state change made in code, so modeSwitched reports only a
 * person's turn.
 */
#include "EditorBar.h"

#include "common/ImageHelpers.h"
#include "common/QNButton.h"
#include "common/QNSwitch.h"
#include "common/ViewHelpers.h"
#include "shell/QNNavigationItem.h"

#include <QPainter>

namespace {
// Every bar picture, normal and pressed, comes through here as a pixmap of the shared artwork
// image.
QPixmap artwork(const QString &name) {
  return QPixmap::fromImage(artworkImage(name));
}

// A picture of the whole switch with the mode's glyph in the half the knob
// leaves free: the right half while off (knob left), the left half while on.
QPixmap switchPicture(const QString &glyph, bool onRight) {
  // With a 19-point glyph in the 60 by 27 switch, the glyph sits at x 33 (60 - 19 - 8) when
  // onRight and at x 8 otherwise, and always at y 4 ((27 - 19) / 2).
  constexpr QSizeF kSwitch(60, 27);
  constexpr qreal kGlyph = 19;
  QPixmap picture = transparentPixmap(kSwitch);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const qreal x = onRight ? kSwitch.width() - kGlyph - 8 : 8;
  painter.drawImage(QRectF(x, (kSwitch.height() - kGlyph) / 2, kGlyph, kGlyph),
                    artworkImage(glyph));
  return picture;
}

// A spacer of a fixed size in the bar.
class BarSpacer : public QGraphicsObject {
public:
  explicit BarSpacer(const QSizeF &size) : m_size(size) {}
  // The bounds only give the layout its size; paint draws nothing.
  QRectF boundingRect() const override { return QRectF(QPointF(), m_size); }
  void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}

private:
  QSizeF m_size;
};

// The middle of the bar while the page is editable, in order.
struct ToolItem {
  int tag;
  const char *picture;
};
// Each picture name also gives the pressed form, because makeItem appends "s" (for example
// "pen_btn" and "pen_btns").
constexpr ToolItem kToolItems[] = {
    {EditorBar::kTextTag, "text_btn"},
    {EditorBar::kEmojiTag, "icon_btn"},
    {EditorBar::kPenTag, "pen_btn"},
    {EditorBar::kMarkPenTag, "mark_pen_btn"},
    {EditorBar::kEraserTag, "eraser_btn"},
    {EditorBar::kInsertTag, "insert_btn"},
    {EditorBar::kScreenshotTag, "screenshot_btn"},
    {EditorBar::kSettingsTag, "settings_btn"},
};
} // namespace

EditorBar::EditorBar(QNNavigationItem *navigationItem, QGraphicsItem *screen, QObject *parent)
    : QObject(parent), m_navigationItem(navigationItem) {
  // The back button has no tag and is not in the table; its taps arrive only as backClicked.
  auto *backButton =
      new QNButton(artwork(QStringLiteral("back_btn")), artwork(QStringLiteral("back_btns")));
  connect(backButton, &QNButton::clicked, this, &EditorBar::backClicked);
  m_modeSwitch = new QNSwitch(QRectF(0, 0, 60, 27), artwork(QStringLiteral("switch_bg")),
                              switchPicture(QStringLiteral("switch_read_mode_icon"), true),
                              switchPicture(QStringLiteral("switch_edit_mode_icon"), false));
  // The target is attached before the switch is placed in the bar, so a turn is reported from the
  // start.
  followSwitch();
  m_navigationItem->setLeftBarItems({backButton, new BarSpacer(QSizeF(10, 20)), m_modeSwitch});
  m_navigationItem->setRightBarItems({makeItem(kListTag, QStringLiteral("list_btn")),
                                      makeItem(kShareTag, QStringLiteral("share_btn"))});
  // Parented to the screen rather than to the navigation item, yet it is still found by
  // item(kExcerptTag).
  makeItem(kExcerptTag, QStringLiteral("excerpt_btn"), screen);
}

void EditorBar::followSwitch() {
  // The switch's int state becomes the bool of modeSwitched: 0 is read-only, anything else is
  // editable.
  m_modeSwitch->setTarget(this,
                          [this](QNSwitch *control) { Q_EMIT modeSwitched(control->state()); });
}

QNButton *EditorBar::makeItem(int tag, const QString &picture, QGraphicsItem *parent) {
  auto *button = new QNButton(artwork(picture), artwork(picture + QLatin1Char('s')), parent);
  button->setData(0, tag);
  connect(button, &QNButton::clicked, this, [this, button] { Q_EMIT itemClicked(button); });
  // A later button with the same tag replaces the earlier entry, so the table always points at the
  // newest one.
  m_items.insert(tag, button);
  return button;
}

QNButton *EditorBar::item(int tag) const {
  // Null for an unknown tag, and also once the button has been destroyed, because the entry is a
  // QPointer.
  return m_items.value(tag);
}

void EditorBar::setButtons(bool editable) {
  // The target is removed while the state is set and attached again afterwards, so this change
  // made in code is not reported as a person's turn.
  if (m_modeSwitch->state() != int(editable)) {
    m_modeSwitch->removeTarget();
    m_modeSwitch->setState(editable);
    followSwitch();
  }
  QList<QGraphicsObject *> middle;
  if (editable) {
    // New tool buttons are made on every editable call; the navigation item receives them through
    // the middle list.
    for (const ToolItem &entry : kToolItems)
      middle.append(makeItem(entry.tag, QLatin1String(entry.picture)));
  } else {
    // The navigation item's middle group is emptied by the empty list below, and the table forgets
    // the tool tags.
    for (const ToolItem &entry : kToolItems)
      m_items.remove(entry.tag);
    setSelectedItem(nullptr);
  }
  m_navigationItem->setCenterBarItems(middle);
}

void EditorBar::setSelectedItem(QNButton *selected) {
  // A repeated choice changes nothing. A previous button that has been destroyed reads as null and
  // is skipped.
  if (m_selectedItem == selected)
    return;
  if (m_selectedItem)
    m_selectedItem->setFocused(false);
  m_selectedItem = selected;
  if (selected)
    selected->setFocused(true);
}
