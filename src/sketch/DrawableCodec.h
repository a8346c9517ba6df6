#pragma once

#include "Drawable.h"

class QDataStream;

// Drawables as bytes, so that a stroke can outlive the process that drew it:
// a pen or rubber path (its path, colour, width and whether it erases), a
// stroke's pieces, a marker stroke with its opacity, and the clear-page
// action. Reading back gives an item that paints pixel for pixel as the one
// written. Any thread.
namespace DrawableCodec {

// False (nothing written) for a kind it does not know.
bool write(QDataStream &out, const Drawable &item);
// Null when the bytes are not a whole item of a known kind.
DrawablePtr read(QDataStream &in);

} // namespace DrawableCodec
