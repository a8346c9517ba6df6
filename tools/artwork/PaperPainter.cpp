/*
 * Paints blank paper pages in page points: a tinted ground, then one of several rulings, then an
 * optional double margin rule on top. paint draws a whole page. paintGround, paintLines, paintGrid
 * and paintDots are building blocks that other layouts call with their own areas and colours. The
 * ruling helpers wrap their pen and render-hint changes in save and restore, but paint leaves the
 * margin pen set on the painter. The fibre texture uses a fixed seed, so a given style gives the
 * same image on every run.
 */
#include "PaperPainter.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {
// Pitch of the Lined ruling. With the first line at 120 and the last bound at 920, this gives 27
// lines at y = 120, 150, … 900, because 930 is past the bound.
constexpr qreal kLineSpacing = 30;
constexpr qreal kFirstLine = 120;
constexpr qreal kLastLine = 920;
constexpr qreal kCell = 25;

// Flat caps make a line end exactly at its end point, so rules drawn to a page edge or an area
// corner do not overshoot by half the pen width.
QPen hairline(const QColor &color, qreal width = 1) {
  QPen pen(color, width);
  pen.setCapStyle(Qt::FlatCap);
  return pen;
}

// The ruled area of grid and dot pages: whole cells, centred on the page.
QRectF cellArea() {
  // Worked for the 757 by 950 page: 28 columns ((757 − 50) / 25, truncated) and 34 rows ((950 −
  // 90) / 25, truncated) give a 700 by 850 area at x 28.5, y 60. The +10 moves it 10 points below
  // true centre.
  const QSizeF page = PaperPainter::pageSize();
  const int columns = int((page.width() - 50) / kCell);
  const int rows = int((page.height() - 90) / kCell);
  const QSizeF size(columns * kCell, rows * kCell);
  return {QPointF((page.width() - size.width()) / 2, (page.height() - size.height()) / 2 + 10),
          size};
}
} // namespace

void PaperPainter::paint(QPainter &painter, const PaperStyle &style) {
  // The ground goes first so the ruling and the margin draw over it.
  paintGround(painter, style);
  const QSizeF page = pageSize();
  switch (style.ruling) {
  case PaperStyle::Ruling::Plain:
    break;
  case PaperStyle::Ruling::Lined:
    paintLines(painter, style.ink, 0, page.width(), kFirstLine, kLastLine, kLineSpacing);
    break;
  case PaperStyle::Ruling::Grid:
    paintGrid(painter, style.ink, cellArea(), kCell);
    break;
  case PaperStyle::Ruling::Dotted:
    paintDots(painter, style.ink, cellArea(), kCell);
    break;
  case PaperStyle::Ruling::Cornell:
    paintCornell(painter, style);
    break;
  case PaperStyle::Ruling::Music:
    paintMusic(painter, style);
    break;
  }
  // The margin comes after the ruling so its two rules, 1.2 wide at x 84 and 0.6 wide at x 88, lie
  // over any ruled lines.
  if (style.margin) {
    painter.setPen(hairline(style.accent, 1.2));
    painter.drawLine(QPointF(84, 0), QPointF(84, page.height()));
    painter.setPen(hairline(style.accent, 0.6));
    painter.drawLine(QPointF(88, 0), QPointF(88, page.height()));
  }
}

void PaperPainter::paintGround(QPainter &painter, const PaperStyle &style) {
  const QRectF page(QPointF(), pageSize());
  // A faint light falling from the top makes flat colour read as paper.
  QLinearGradient light(page.topLeft(), page.bottomRight());
  light.setColorAt(0, style.paper.lighter(101));
  light.setColorAt(1, style.paper.darker(102));
  painter.fillRect(page, light);
  if (style.fibres)
    paintFibres(painter, style.paper);
}

void PaperPainter::paintFibres(QPainter &painter, const QColor &paper) {
  // The same generator feeds the noise field first and the fibres after it, so changing the field
  // size also moves every fibre.
  std::mt19937 random(1514);
  // Mottling: a smoothed random field, drawn small and scaled up, so the page
  // shows soft clouds and no pixel-sized grain (which would make the JPEG large).
  constexpr int kWidth = 120;
  constexpr int kHeight = 150;
  std::uniform_real_distribution<float> noise(-1, 1);
  std::vector<float> field(kWidth * kHeight);
  for (float &v : field)
    v = noise(random);
  // Three passes of a 3 by 3 box blur. Indices are clamped, so border cells reuse their edge
  // neighbours instead of reading outside the field. Each pass writes a fresh buffer and swaps it
  // in, so a pass reads only the previous pass's values.
  for (int pass = 0; pass < 3; ++pass) {
    std::vector<float> blurred(field.size());
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        float sum = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            sum += field[std::clamp(y + dy, 0, kHeight - 1) * kWidth +
                         std::clamp(x + dx, 0, kWidth - 1)];
        blurred[y * kWidth + x] = sum / 9;
      }
    }
    field.swap(blurred);
  }
  QImage mottle(kWidth, kHeight, QImage::Format_ARGB32);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Blurring pulls values toward zero, so they are stretched by 2.4 and clamped back to [−1,
      // 1]. A value of 0 gives a fully transparent pixel.
      const float v = std::clamp(field[y * kWidth + x] * 2.4f, -1.0f, 1.0f);
      mottle.setPixelColor(
          x, y, v < 0 ? QColor(80, 45, 10, int(-v * 38)) : QColor(255, 238, 205, int(v * 42)));
    }
  }
  const QRectF page(QPointF(), pageSize());
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Smooth scaling stretches the 120 by 150 field over the page, so each cell covers about 6.3
  // points and the texture shows as soft patches.
  painter.drawImage(page, mottle);
  painter.setRenderHint(QPainter::Antialiasing);
  std::uniform_real_distribution<qreal> unit(0, 1);
  // The length is 5 plus 40 times the product of two uniform draws, so most fibres are short and
  // few approach 45. The control point lies within 3 points of the midpoint, which gives each
  // fibre a slight bend.
  for (int i = 0; i < 1400; ++i) {
    const QPointF start(unit(random) * page.width(), unit(random) * page.height());
    const qreal angle = unit(random) * 6.2832;
    const qreal length = 5 + unit(random) * unit(random) * 40;
    const QPointF end = start + QPointF(std::cos(angle), std::sin(angle)) * length;
    const QPointF bend = (start + end) / 2 + QPointF(unit(random) - 0.5, unit(random) - 0.5) * 6;
    QPainterPath fibre(start);
    fibre.quadTo(bend, end);
    const bool light = unit(random) < 0.55;
    QColor color = light ? paper.lighter(118) : paper.darker(125);
    color.setAlphaF(0.25 + unit(random) * 0.3);
    painter.setPen(QPen(color, 0.4 + unit(random) * 0.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(fibre);
  }
  painter.restore();
}

void PaperPainter::paintLines(QPainter &painter, const QColor &color, qreal left, qreal right,
                              qreal top, qreal bottom, qreal spacing) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(hairline(color));
  // The 0.01 allowance keeps the last line when accumulated floating-point steps land just past
  // bottom. A top below the bottom bound draws nothing.
  for (qreal y = top; y <= bottom + 0.01; y += spacing)
    painter.drawLine(QPointF(left, y), QPointF(right, y));
  painter.restore();
}

void PaperPainter::paintGrid(QPainter &painter, const QColor &color, const QRectF &area,
                             qreal cell) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QColor minor = color;
  minor.setAlphaF(color.alphaF() * 0.55);
  const int columns = qRound(area.width() / cell);
  const int rows = qRound(area.height() / cell);
  // Minor lines are drawn in the first pass and every fifth line, counting from 0, in the second,
  // so major lines lie on top where they cross. For the 28 by 34 cell area, the majors are columns
  // 0 to 25 and rows 0 to 30, and the right and bottom edges stay minor.
  for (int pass = 0; pass < 2; ++pass) {
    const bool major = pass == 1;
    painter.setPen(hairline(major ? color : minor, major ? 1.0 : 0.7));
    for (int c = 0; c <= columns; ++c) {
      if ((c % 5 == 0) == major) {
        const qreal x = area.left() + c * cell;
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
      }
    }
    for (int r = 0; r <= rows; ++r) {
      if ((r % 5 == 0) == major) {
        const qreal y = area.top() + r * cell;
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
      }
    }
  }
  painter.restore();
}

void PaperPainter::paintDots(QPainter &painter, const QColor &color, const QRectF &area,
                             qreal cell) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  // A dot of radius 1.4 sits at every grid intersection, edges included; the 700 by 850 area gets
  // 29 by 35 dots.
  for (qreal y = area.top(); y <= area.bottom() + 0.01; y += cell) {
    for (qreal x = area.left(); x <= area.right() + 0.01; x += cell)
      painter.drawEllipse(QPointF(x, y), 1.4, 1.4);
  }
  painter.restore();
}

void PaperPainter::paintCornell(QPainter &painter, const PaperStyle &style) {
  const QSizeF page = pageSize();
  const qreal cueRight = 210;
  const qreal summaryTop = 770;
  // The cue and note rules from 150 to 750 come first, so the accent frame lines drawn next sit
  // over them.
  paintLines(painter, style.ink, 0, page.width(), 150, summaryTop - 20, kLineSpacing);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(hairline(style.accent, 1.6));
  painter.drawLine(QPointF(0, 110), QPointF(page.width(), 110));
  painter.drawLine(QPointF(cueRight, 110), QPointF(cueRight, summaryTop));
  painter.drawLine(QPointF(0, summaryTop), QPointF(page.width(), summaryTop));
  QFont font("DejaVu Sans", 11);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
  painter.setFont(font);
  painter.setPen(style.accent);
  painter.drawText(QRectF(30, 120, 170, 20), Qt::AlignLeft, "CUES");
  painter.drawText(QRectF(cueRight + 20, 120, 300, 20), Qt::AlignLeft, "NOTES");
  painter.drawText(QRectF(30, summaryTop + 12, 300, 20), Qt::AlignLeft, "SUMMARY");
  painter.drawText(QRectF(30, 70, 300, 20), Qt::AlignLeft, "TOPIC");
  painter.drawText(QRectF(page.width() - 230, 70, 200, 20), Qt::AlignLeft, "DATE");
  painter.restore();
  // Summary rules are inset 30 points from each side. From 830 to 920 at a pitch of 30, that gives
  // four lines.
  paintLines(painter, style.ink, 30, page.width() - 30, summaryTop + 60, 920, kLineSpacing);
}

void PaperPainter::paintMusic(QPainter &painter, const PaperStyle &style) {
  const QSizeF page = pageSize();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(hairline(style.ink, 1.0));
  const qreal gap = 8;
  const int staves = 10;
  const qreal top = 105;
  const qreal pitch = (page.height() - top - 70) / staves;
  for (int s = 0; s < staves; ++s) {
    const qreal y0 = top + s * pitch;
    for (int line = 0; line < 5; ++line)
      painter.drawLine(QPointF(50, y0 + line * gap), QPointF(page.width() - 50, y0 + line * gap));
    painter.drawLine(QPointF(50, y0), QPointF(50, y0 + 4 * gap));
    painter.drawLine(QPointF(page.width() - 50, y0), QPointF(page.width() - 50, y0 + 4 * gap));
  }
  painter.restore();
}
