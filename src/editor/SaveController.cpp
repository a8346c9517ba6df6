/*
 * Builds the popover menu with a Save button and a Settings button, 50 points apart, and forwards
 * their clicks to the page controller set with setNotepageController(). Each button's normal and
 * pressed pictures are the button artwork with the localized title painted on it in grey. Both
 * handlers dismiss the shared popover first and then call the editor if one is set; without an
 * editor the click only closes the menu. The item draws nothing of its own, and its bounds come
 * from contentSizeForViewInPopover().
 */
#include "SaveController.h"

#include "NotePageController.h"
#include "common/ImageHelpers.h"
#include "common/Localization.h"
#include "common/QNButton.h"
#include "sketch/PopoverItem.h"

#include <QPainter>

namespace {
constexpr QSizeF kButtonSize(200, 50);

const QColor kTitleGrey = QColor::fromRgbF(0.4, 0.4, 0.4);

// The plate with the title drawn on it in grey: the button's own title is white.
QPixmap titled(const QString &pictureName, const QString &title) {
  // Drawn at twice the size with a device pixel ratio of 2: 400 by 100 pixels that cover 200 by 50
  // points.
  QPixmap pixmap((kButtonSize * 2).toSize());
  pixmap.setDevicePixelRatio(2);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF bounds(QPointF(), kButtonSize);
  painter.drawImage(bounds, artworkImage(pictureName));
  QFont font = painter.font();
  font.setPixelSize(18);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(kTitleGrey);
  painter.drawText(bounds, Qt::AlignCenter, title);
  return pixmap;
}

QNButton *makeButton(const QString &titleKey, const QPointF &at, QGraphicsItem *parent) {
  const QString title = localizedString(titleKey);
  auto *button = new QNButton(titled(QStringLiteral("btn_bg"), title),
                              titled(QStringLiteral("btn_bg_s"), title), parent);
  // Both pictures are 200 by 50 points, so the button takes that size and the buttons at y 10 and
  // 60 touch without overlap.
  button->setSize(kButtonSize);
  button->setPos(at);
  button->setToolTip(title);
  return button;
}
} // namespace

SaveController::SaveController(QGraphicsItem *parent)
    : QGraphicsObject(parent), m_save(makeButton(QStringLiteral("SAVE"), QPointF(10, 10), this)),
      m_settings(makeButton(QStringLiteral("SETTINGS"), QPointF(10, 60), this)) {
  connect(m_save, &QNButton::clicked, this, &SaveController::save);
  connect(m_settings, &QNButton::clicked, this, &SaveController::settings);
}

void SaveController::setNotepageController(NotePageController *editor) {
  m_editor = editor;
}

QRectF SaveController::boundingRect() const {
  return QRectF(QPointF(), contentSizeForViewInPopover());
}

void SaveController::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) {}

void SaveController::save() {
  // The popover lets this menu go once the click is over.
  PopoverItem::sharedPopover()->dismiss(false);
  // Without an editor the click only closes the menu.
  if (m_editor)
    m_editor->saveUnderNotice();
}

void SaveController::settings() {
  PopoverItem::sharedPopover()->dismiss(false);
  if (m_editor)
    m_editor->setup();
}
