/*
 * Holds text as runs that each have one font name, point size and colour, and converts it to and
 * from a property-list value: a map with the plain string under "string" and a list of run maps
 * under "runs". append drops empty runs and joins a run to the previous one when all three
 * attributes match, so neighbouring runs of equal style become one run. Reading goes from file
 * bytes through PropertyList::fromData to fromPropertyList. fromPropertyList checks each run's
 * field types and drops bad runs one at a time, so one bad run does not reject the whole text.
 */
#include "StyledText.h"

#include "StoreFiles.h"

#include "common/DiagnosticLog.h"
#include "common/PropertyList.h"

#include <QVariantList>
#include <QVariantMap>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {
// toPropertyList writes "string", but fromPropertyList never reads it. The runs alone rebuild the
// text.
const QString kRuns = QStringLiteral("runs");
const QString kString = QStringLiteral("string");
const QString kText = QStringLiteral("text");
const QString kFontName = QStringLiteral("fontName");
const QString kPointSize = QStringLiteral("pointSize");
const QString kColor = QStringLiteral("color");

// Only double or 64-bit integer variants count, and only when finite. A plain int, a numeric
// string, a bool, NaN or infinity is rejected.
bool isNumber(const QVariant &value) {
  return (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong) &&
         std::isfinite(value.toDouble());
}

// Four reals (red, green, blue, alpha, 0 to 1), exact for every QColor.
QVariantList colorComponents(const QColor &color) {
  // toRgb converts a colour given in another spec, so the four stored values are always red,
  // green, blue and alpha.
  const QColor rgb = color.toRgb();
  return {double(rgb.redF()), double(rgb.greenF()), double(rgb.blueF()), double(rgb.alphaF())};
}

// Accepts only a list of exactly four numbers. Each number is clamped to 0..1, so [1.5, -0.2, 0.5,
// 1] reads as red 1, green 0, blue 0.5, fully opaque.
std::optional<QColor> colorFromComponents(const QVariant &value) {
  const QVariantList parts = value.toList();
  if (value.typeId() != QMetaType::QVariantList || parts.size() != 4 ||
      !std::all_of(parts.begin(), parts.end(), isNumber))
    return std::nullopt;
  const auto unit = [&](int i) { return float(std::clamp(parts[i].toDouble(), 0.0, 1.0)); };
  QColor color;
  color.setRgbF(unit(0), unit(1), unit(2), unit(3));
  return color;
}
} // namespace

QString StyledText::plainText() const {
  QString text;
  for (const Run &run : runs)
    text += run.text;
  return text;
}

// Empty runs are skipped, so they never split two runs of one style. Appending ("ab", Serif, 12,
// red) and then ("cd", Serif, 12, red) leaves one run, "abcd".
void StyledText::append(const Run &run) {
  if (run.text.isEmpty())
    return;
  if (!runs.isEmpty()) {
    Run &last = runs.last();
    if (last.fontName == run.fontName && last.pointSize == run.pointSize &&
        last.color == run.color) {
      last.text += run.text;
      return;
    }
  }
  runs.append(run);
}

// Each run becomes a map of its text, font name, point size and four colour reals. The
// concatenated string is stored beside the runs.
QVariant StyledText::toPropertyList() const {
  QVariantList list;
  for (const Run &run : runs) {
    list.append(QVariantMap{{kText, run.text},
                            {kFontName, run.fontName},
                            {kPointSize, run.pointSize},
                            {kColor, colorComponents(run.color)}});
  }
  return QVariantMap{{kString, plainText()}, {kRuns, list}};
}

// A value that is not a map, or that has no "runs" list, gives an empty text. Runs are added
// through append, so stored neighbours of equal style come back merged.
StyledText StyledText::fromPropertyList(const QVariant &value) {
  StyledText styled;
  const QVariantMap map = value.toMap();
  for (const QVariant &item : map.value(kRuns).toList()) {
    const QVariantMap run = item.toMap();
    const QVariant text = run.value(kText), font = run.value(kFontName),
                   size = run.value(kPointSize);
    const std::optional<QColor> color = colorFromComponents(run.value(kColor));
    // A run with a missing field or a field of the wrong type is logged and skipped, and the runs
    // around it are kept.
    if (text.typeId() != QMetaType::QString || font.typeId() != QMetaType::QString ||
        !isNumber(size) || !color) {
      QUILL_LOG_ERROR("styled text: run", "plist", 0,
                      "a run with missing or wrong values is dropped");
      continue;
    }
    styled.append({text.toString(), font.toString(), size.toDouble(), *color});
  }
  return styled;
}

StyledText StyledText::read(const QString &path) {
  // A widget's file in a notes folder: only a plain file of bounded size.
  QByteArray bytes;
  if (!StoreFiles::readFile(path, &bytes))
    return {};
  // A file that cannot be read returns an empty text. A parse failure is logged, and
  // fromPropertyList of the invalid value then also yields an empty text.
  const QVariant value = PropertyList::fromData(bytes);
  if (!value.isValid())
    QUILL_LOG_ERROR("property list: parse", "plist", 0, path + " is empty or not a property list");
  return fromPropertyList(value);
}

bool StyledText::write(const QString &path) const {
  return PropertyList::write(path, toPropertyList());
}
