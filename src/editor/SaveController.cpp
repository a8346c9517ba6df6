#include "SaveController.h"

#include "NotePageController.h"
#include "common/ImageHelpers.h"
#include "common/Localization.h"
#include "common/QNButton.h"
#include "sketch/PopoverItem.h"

namespace {
constexpr QSizeF kButtonSize(200, 50);

QNButton *makeButton(const QString &titleKey, const QPointF &at, QGraphicsItem *parent) {
  auto *button = new QNButton(QPixmap::fromImage(artworkImage(QStringLiteral("btn_bg"))),
                              QPixmap::fromImage(artworkImage(QStringLiteral("btn_bg_s"))), parent);
  button->setSize(kButtonSize);
  button->setTitle(localizedString(titleKey));
  button->setPos(at);
  return button;
}
} // namespace

SaveController::SaveController(QGraphicsItem *parent)
    : QGraphicsObject(parent), m_save(makeButton(QStringLiteral("SAVE"), QPointF(10, 10), this)),
      m_settings(makeButton(QStringLiteral("SETTINGS"), QPointF(10, 60), this)) {
  connect(m_save, &QNButton::clicked, this, &SaveController::save);
  connect(m_settings, &QNButton::clicked, this, &SaveController::settings);
}

QRectF SaveController::boundingRect() const {
  return QRectF(QPointF(), contentSizeForViewInPopover());
}

void SaveController::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) {}

void SaveController::save() {
  // The popover lets this menu go once the click is over.
  PopoverItem::sharedPopover()->dismiss(false);
  if (m_editor)
    m_editor->saveUnderNotice();
}

void SaveController::settings() {
  PopoverItem::sharedPopover()->dismiss(false);
  if (m_editor)
    m_editor->setup();
}
