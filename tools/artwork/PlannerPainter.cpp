/*
 * Paints the pages of a printable planner in PaperPainter's page points: year, month, week, day,
 * habit and goal layouts, plus a dotted notes page. Each page starts with the plain paper ground
 * in the planner colour, then a heading, then boxes and rules placed from the constants below. The
 * small helpers set pen, brush and font on the painter without restoring them, so each drawing
 * step sets the state it needs first. paintPage and paintNotesPage bracket their own hint changes
 * with save and restore.
 */
#include "PlannerPainter.h"

#include "PaperPainter.h"

#include <QPainter>
#include <QStringList>

namespace {
const QColor kPaper(0xfb, 0xfa, 0xf5);
const QColor kSage(0x6f, 0x93, 0x7c);
const QColor kRule(0xcf, 0xd8, 0xd0);
const QColor kText(0x8a, 0x96, 0x8e);
// kLeft and kRight leave 50 points at each side of the 757-point-wide page, so content is 657
// points wide.
constexpr qreal kLeft = 50;
constexpr qreal kRight = 707;
constexpr qreal kTop = 150; // below the heading

QFont labelFont(qreal size, bool bold = false) {
  // The font is built at size 1 and then given a fractional point size, such as 10.5. Letter
  // spacing grows with size: 2 points at size 10.
  QFont font("DejaVu Sans", 1);
  font.setPointSizeF(size);
  font.setBold(bold);
  font.setLetterSpacing(QFont::AbsoluteSpacing, size / 5);
  return font;
}

void drawLabel(QPainter &painter, const QRectF &rect, const QString &text, qreal size,
               const QColor &color, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop) {
  painter.setFont(labelFont(size));
  painter.setPen(color);
  painter.drawText(rect, align, text);
}

void frame(QPainter &painter, const QRectF &rect) {
  painter.setPen(QPen(kRule, 1.2));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(rect, 6, 6);
}

void checkbox(QPainter &painter, const QPointF &topLeft) {
  painter.setPen(QPen(kSage, 1.2));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(QRectF(topLeft, QSizeF(13, 13)), 3, 3);
}

const QStringList &weekdays() {
  static const QStringList days{"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
  return days;
}
} // namespace

void PlannerPainter::paintPage(QPainter &painter, int index) {
  // Only the paper colour is set. The other style fields keep their defaults, so the ground is the
  // plain gradient without fibres.
  PaperPainter::paintGround(painter, PaperStyle{.paper = kPaper});
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  switch (index) {
  case 0:
    paintYear(painter);
    break;
  case 1:
    paintMonth(painter);
    break;
  case 2:
    paintWeek(painter);
    break;
  case 3:
    paintDay(painter);
    break;
  case 4:
    paintHabits(painter);
    break;
  // Index 5 and every other value outside 0 to 4, negative ones included, give the goals page.
  default:
    paintGoals(painter);
    break;
  }
  painter.restore();
}

void PlannerPainter::paintNotesPage(QPainter &painter) {
  PaperPainter::paintGround(painter, PaperStyle{.paper = kPaper});
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  paintHeading(painter, "NOTES", QString());
  painter.restore();
  // Dots start at the content's top-left corner, 25 points apart: 27 columns (x 50 to 700) and 31
  // rows (y 150 to 900).
  PaperPainter::paintDots(painter, kRule.darker(115), QRectF(kLeft, kTop, kRight - kLeft, 750), 25);
}

void PlannerPainter::paintHeading(QPainter &painter, const QString &title,
                                  const QString &subtitle) {
  painter.setFont(labelFont(24, true));
  painter.setPen(kSage);
  // The title band runs from y 52 to 92 and the optional subtitle is right-aligned at kRight. The
  // heavy rule at y 104 closes the heading above kTop.
  painter.drawText(QRectF(kLeft, 52, 500, 40), Qt::AlignLeft | Qt::AlignVCenter, title);
  if (!subtitle.isEmpty()) {
    drawLabel(painter, QRectF(kRight - 300, 60, 300, 30), subtitle, 11, kText,
              Qt::AlignRight | Qt::AlignVCenter);
  }
  painter.setPen(QPen(kSage, 2));
  painter.drawLine(QPointF(kLeft, 104), QPointF(kRight, 104));
}

void PlannerPainter::paintYear(QPainter &painter) {
  paintHeading(painter, "THE YEAR", "YEAR  ________");
  static const QStringList months{"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                  "MAY",       "JUNE",     "JULY",     "AUGUST",
                                  "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
  const qreal gap = 14;
  // Three columns by four rows with 14-point gaps. Each month box is (657 − 28) / 3 ≈ 209.7 wide
  // and (900 − 150 − 42) / 4 = 177 tall, and months fill the boxes row by row.
  const qreal width = (kRight - kLeft - 2 * gap) / 3;
  const qreal height = (900 - kTop - 3 * gap) / 4;
  for (int m = 0; m < 12; ++m) {
    const QRectF box(kLeft + (m % 3) * (width + gap), kTop + (m / 3) * (height + gap), width,
                     height);
    frame(painter, box);
    drawLabel(painter, box.adjusted(12, 10, -12, 0), months.at(m), 10.5, kSage);
    // Rules start 56 points below the box top, under the label, and stop 14 points above its
    // bottom. At a spacing of 26, a 177-point-tall box gets five lines.
    PaperPainter::paintLines(painter, kRule, box.left() + 12, box.right() - 12, box.top() + 56,
                             box.bottom() - 14, 26);
  }
}

void PlannerPainter::paintMonth(QPainter &painter) {
  paintHeading(painter, "MONTH", "MONTH  ________");
  // Seven columns about 93.9 points wide. The labels at index 5 and 6 take the accent colour.
  const qreal width = (kRight - kLeft) / 7;
  for (int d = 0; d < 7; ++d) {
    drawLabel(painter, QRectF(kLeft + d * width, kTop - 8, width, 24), weekdays().at(d), 10,
              d >= 5 ? kSage : kText, Qt::AlignHCenter | Qt::AlignTop);
  }
  const qreal top = kTop + 22;
  // Six rows between y 172 and 720, each about 91.3 points tall.
  const qreal height = (720 - top) / 6;
  painter.setPen(QPen(kRule, 1.1));
  for (int r = 0; r <= 6; ++r)
    painter.drawLine(QPointF(kLeft, top + r * height), QPointF(kRight, top + r * height));
  for (int c = 0; c <= 7; ++c)
    painter.drawLine(QPointF(kLeft + c * width, top), QPointF(kLeft + c * width, 720));
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 7; ++c) {
      // Each cell gets an 18-point filled disc near its top-left corner. The pen is cleared so the
      // disc has no outline, and the brush stays set afterwards.
      painter.setPen(Qt::NoPen);
      painter.setBrush(kRule);
      painter.drawEllipse(QRectF(kLeft + c * width + 8, top + r * height + 8, 18, 18));
    }
  }
  drawLabel(painter, QRectF(kLeft, 742, 300, 24), "FOCUS", 11, kSage);
  // Four focus rules at 790, 818, 846 and 874; the next step, 902, passes 900.
  PaperPainter::paintLines(painter, kRule, kLeft, kRight, 790, 900, 28);
}

void PlannerPainter::paintWeek(QPainter &painter) {
  paintHeading(painter, "WEEK", "FROM  ______  TO  ______");
  const QStringList boxes{"MONDAY", "TUESDAY",  "WEDNESDAY", "THURSDAY",
                          "FRIDAY", "SATURDAY", "SUNDAY",    "NOTES"};
  const qreal gap = 16;
  // Two columns of boxes 320.5 by 175.5. i / 4 picks the column and i % 4 the row, so the first
  // four names fill the left column top down and the last four the right.
  const qreal width = (kRight - kLeft - gap) / 2;
  const qreal height = (900 - kTop - 3 * gap) / 4;
  for (int i = 0; i < boxes.size(); ++i) {
    const QRectF box(kLeft + (i / 4) * (width + gap), kTop + (i % 4) * (height + gap), width,
                     height);
    frame(painter, box);
    drawLabel(painter, box.adjusted(14, 12, -14, 0), boxes.at(i), 11, i == 7 ? kText : kSage);
    // The eighth box gets an 18-point dot grid instead of writing rules, and a grey label.
    if (i == 7)
      PaperPainter::paintDots(painter, kRule.darker(115), box.adjusted(14, 44, -14, -12), 18);
    else
      PaperPainter::paintLines(painter, kRule, box.left() + 14, box.right() - 14, box.top() + 70,
                               box.bottom() - 12, 28);
  }
}

void PlannerPainter::paintDay(QPainter &painter) {
  paintHeading(painter, "TODAY", "DATE  ________");
  const qreal split = 400;
  drawLabel(painter, QRectF(kLeft, kTop - 6, 300, 24), "SCHEDULE", 11, kSage);
  const qreal rowTop = kTop + 30;
  const qreal row = 38;
  // Sixteen rows, 38 points each, labelled 7:00 to 22:00. Each row's rule lies at its bottom edge,
  // so the last rule is at y 788.
  for (int h = 0; h <= 15; ++h) {
    const qreal y = rowTop + h * row;
    painter.setPen(QPen(kRule, 1));
    painter.drawLine(QPointF(kLeft + 52, y + row), QPointF(split - 20, y + row));
    drawLabel(painter, QRectF(kLeft, y + 12, 46, 20), QString::number(7 + h) + ":00", 10, kText,
              Qt::AlignRight | Qt::AlignTop);
  }
  drawLabel(painter, QRectF(split + 10, kTop - 6, 300, 24), "TOP THREE", 11, kSage);
  // Three rows at y 194, 236 and 278. The rule runs 14 points below each box's top, just under the
  // 13-point checkbox.
  for (int i = 0; i < 3; ++i) {
    const qreal y = kTop + 44 + i * 42;
    checkbox(painter, QPointF(split + 10, y));
    painter.setPen(QPen(kRule, 1));
    painter.drawLine(QPointF(split + 34, y + 14), QPointF(kRight, y + 14));
  }
  drawLabel(painter, QRectF(split + 10, kTop + 190, 300, 24), "TO DO", 11, kSage);
  // Nine rows from y 382, 36 points apart, the last at 670, which stays clear of the notes frame
  // at 740.
  for (int i = 0; i < 9; ++i) {
    const qreal y = kTop + 232 + i * 36;
    checkbox(painter, QPointF(split + 10, y));
    painter.setPen(QPen(kRule, 1));
    painter.drawLine(QPointF(split + 34, y + 14), QPointF(kRight, y + 14));
  }
  frame(painter, QRectF(split + 10, 740, kRight - split - 10, 160));
  drawLabel(painter, QRectF(split + 24, 752, 300, 24), "NOTES", 10, kText);
}

void PlannerPainter::paintHabits(QPainter &painter) {
  paintHeading(painter, "HABITS", "MONTH  ________");
  const int days = 31;
  const int habits = 16;
  const qreal nameWidth = 170;
  // The 31 day columns share what remains after a 170-point name column: (657 − 170) / 31 ≈ 15.7
  // points each.
  const qreal cell = (kRight - kLeft - nameWidth) / days;
  const qreal rowHeight = 44;
  const qreal top = kTop + 34;
  for (int d = 0; d < days; ++d) {
    drawLabel(painter, QRectF(kLeft + nameWidth + d * cell, kTop, cell, 24), QString::number(d + 1),
              6.5, kText, Qt::AlignHCenter | Qt::AlignBottom);
  }
  // Sixteen rows, 44 points each, from y 184 down to 888. Each row has a name line and one ring
  // per day with a radius of a third of a cell, about 5.2 points.
  for (int h = 0; h < habits; ++h) {
    const qreal y = top + h * rowHeight;
    painter.setPen(QPen(kRule, 1));
    painter.drawLine(QPointF(kLeft, y + rowHeight - 6),
                     QPointF(kLeft + nameWidth - 12, y + rowHeight - 6));
    for (int d = 0; d < days; ++d) {
      // Days 7, 14, 21 and 28 (d % 7 == 6) get the lighter accent ring instead of the rule colour.
      painter.setPen(QPen(d % 7 == 6 ? kSage.lighter(130) : kRule, 1));
      painter.setBrush(Qt::NoBrush);
      painter.drawEllipse(QPointF(kLeft + nameWidth + (d + 0.5) * cell, y + rowHeight / 2 + 4),
                          cell * 0.33, cell * 0.33);
    }
  }
}

void PlannerPainter::paintGoals(QPainter &painter) {
  paintHeading(painter, "GOALS", QString());
  const QStringList sections{"THIS YEAR", "THIS MONTH", "THIS WEEK"};
  // Three stacked boxes with 16-point gaps, each (900 − 150 − 32) / 3 ≈ 239.3 points tall.
  const qreal height = (900 - kTop - 2 * 16) / 3;
  for (int s = 0; s < sections.size(); ++s) {
    const QRectF box(kLeft, kTop + s * (height + 16), kRight - kLeft, height);
    frame(painter, box);
    drawLabel(painter, box.adjusted(16, 12, -16, 0), sections.at(s), 11, kSage);
    for (int i = 0; i < 5; ++i) {
      const qreal y = box.top() + 52 + i * 34;
      // A row stops the list when its line would come within 20 points of the box bottom. At the
      // current height all five rows fit, the last 188 points below the top.
      if (y + 20 > box.bottom())
        break;
      checkbox(painter, QPointF(box.left() + 16, y));
      painter.setPen(QPen(kRule, 1));
      painter.drawLine(QPointF(box.left() + 40, y + 14), QPointF(box.right() - 16, y + 14));
    }
  }
}
