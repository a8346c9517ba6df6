#pragma once

#include <QColor>
#include <QFont>

class QGraphicsItem;
class QGraphicsSimpleTextItem;
class QNButton;
class QPainter;
class QRectF;

// The look the timeline readers' rows share. Main thread.
namespace RowLook {
// The grey of time lines, counts and screen names.
inline const QColor kGrey = QColor::fromRgbF(0.6f, 0.6f, 0.6f);

// The system font of the rows at a pixel size.
QFont systemFont(qreal pixels, bool bold = false);
// A label in kGrey and the system font of 12, for time lines and counts.
QGraphicsSimpleTextItem *newGreyLabel(QGraphicsItem *parent);
// The extract button ("extract_text", "extract_texts" while pressed).
QNButton *newExtractButton(QGraphicsItem *parent);
// A row's ground (white, light grey while selected) with the avatar's frame.
void paintGround(QPainter *painter, const QRectF &rect, bool selected);
} // namespace RowLook
