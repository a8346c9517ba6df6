#pragma once

class QColor;
class QGraphicsItem;
class QNButton;

// The sign-in pages' button: a rounded plate in the service's colour (darker
// while pressed) with the localised "Sign In" title drawn white over it, so
// the plate must be dark enough for the title to show.
QNButton *newSignInButton(const QColor &plate, const QColor &pressed, QGraphicsItem *parent);
