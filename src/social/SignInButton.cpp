/*
 * Makes sign-in buttons from two plates drawn in code, one for the normal look and one for the
 * pressed look, with the localised title set on the button.
 */
#include "SignInButton.h"

#include "common/ImageHelpers.h"
#include "common/Localization.h"
#include "common/QNButton.h"

#include <QColor>
#include <QPainter>

namespace {
constexpr QSizeF kPlateSize(200, 44);

// Draws a 200 by 44 antialiased plate with no outline on a transparent pixmap, rounded with a
// radius of 9, so the corners stay clear.
QPixmap platePicture(const QColor &color) {
  QPixmap picture = transparentPixmap(kPlateSize);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  painter.drawRoundedRect(QRectF(QPointF(), kPlateSize), 9, 9);
  return picture;
}
} // namespace

QNButton *newSignInButton(const QColor &plate, const QColor &pressed, QGraphicsItem *parent) {
  auto *button = new QNButton(platePicture(plate), platePicture(pressed), parent);
  button->setTitle(localizedString(QStringLiteral("Sign In")));
  return button;
}
