/*
 * Writes and reads drawables on a QDataStream as a one-byte kind tag followed by that kind's
 * fields. write picks the kind by dynamic_cast and read switches on the tag to rebuild the item.
 * Paths go element by element with their count read back and checked, and a stroke's pieces go as
 * a count of paths. Every count is bounded by kMostParts, so corrupt input fails before anything
 * large is allocated. A read that ends with a bad stream status or an out-of-range value gives
 * null.
 */
#include "DrawableCodec.h"

#include "DrawClear.h"
#include "DrawMarkStroke.h"
#include "DrawPath.h"
#include "DrawPathGroup.h"

#include <QDataStream>

namespace {
// These tag values are what the bytes carry, so renumbering one makes earlier bytes read as
// another kind or fail.
enum Kind : quint8 { kPath = 1, kGroup = 2, kMarkStroke = 3, kClear = 4 };

// More pieces or path elements than any stroke has: a bound on what bad
// bytes can make us allocate.
constexpr quint32 kMostParts = 1u << 16;

// The elements one by one (Qt's own path streaming trusts the count it reads).
void writeElements(QDataStream &out, const QPainterPath &path) {
  out << quint32(path.elementCount());
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element element = path.elementAt(i);
    out << quint8(element.type) << element.x << element.y;
  }
}

bool readElements(QDataStream &in, QPainterPath &path) {
  quint32 count = 0;
  in >> count;
  // An empty path is refused, as is any count over the bound: a count of 70000 fails before a
  // single element is read.
  if (count == 0 || count > kMostParts)
    return false;
  // Stops early once the stream fails; the check after the loop then rejects the partial path.
  for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
    quint8 type = 0;
    double x = 0, y = 0;
    in >> type >> x >> y;
    switch (type) {
    case QPainterPath::MoveToElement:
      path.moveTo(x, y);
      break;
    case QPainterPath::LineToElement:
      path.lineTo(x, y);
      break;
    case QPainterPath::CurveToElement: {
      // A curve is its first control point and two data elements.
      double x2 = 0, y2 = 0, x3 = 0, y3 = 0;
      quint8 t2 = 0, t3 = 0;
      in >> t2 >> x2 >> y2 >> t3 >> x3 >> y3;
      // Both following elements must be curve data, or the bytes do not form a cubic.
      if (t2 != QPainterPath::CurveToDataElement || t3 != QPainterPath::CurveToDataElement)
        return false;
      path.cubicTo(x, y, x2, y2, x3, y3);
      // A cubic adds three elements to the path, so i skips the two data elements to stay in step
      // with count: a moveTo plus one curve is written as count 4.
      i += 2;
      break;
    }
    default:
      return false;
    }
  }
  // Comparing the built path with count rejects a curve that runs past it: with count 2 and a
  // curve second, i ends at 3 and the path holds 4 elements.
  return in.status() == QDataStream::Ok && quint32(path.elementCount()) == count;
}

void writePath(QDataStream &out, const DrawPath &path) {
  writeElements(out, path.path());
  out << path.strokeColor() << path.lineWidth() << path.isRubberPath();
}

DrawPathPtr readPath(QDataStream &in) {
  QPainterPath path;
  QColor color;
  float width = 0;
  bool rubber = false;
  if (!readElements(in, path))
    return nullptr;
  in >> color >> width >> rubber;
  // !(width >= 0) also refuses a NaN width, which fails every comparison.
  if (in.status() != QDataStream::Ok || !(width >= 0))
    return nullptr;
  return DrawPath::pathWithPath(path, color, width, rubber);
}

void writePieces(QDataStream &out, const DrawPathGroup &group) {
  out << quint32(group.paths().size());
  for (const DrawPathPtr &piece : group.paths())
    writePath(out, *piece);
}

std::vector<DrawPathPtr> readPieces(QDataStream &in) {
  quint32 count = 0;
  in >> count;
  std::vector<DrawPathPtr> pieces;
  // An empty vector is the failure signal, so a stroke with no pieces is refused just like bad
  // bytes.
  if (count == 0 || count > kMostParts)
    return pieces;
  pieces.reserve(count);
  for (quint32 i = 0; i < count; ++i) {
    DrawPathPtr piece = readPath(in);
    // One bad piece drops all the pieces already read, so a partial group is never returned.
    if (!piece)
      return {};
    pieces.push_back(std::move(piece));
  }
  return pieces;
}
} // namespace

namespace DrawableCodec {

bool write(QDataStream &out, const Drawable &item) {
  // DrawMarkStroke is tested first because it is also a DrawPathGroup and would otherwise be
  // written as a plain group without its opacity.
  if (const auto *mark = dynamic_cast<const DrawMarkStroke *>(&item)) {
    out << quint8(kMarkStroke) << double(mark->opacity());
    writePieces(out, *mark);
  } else if (const auto *group = dynamic_cast<const DrawPathGroup *>(&item)) {
    out << quint8(kGroup);
    writePieces(out, *group);
  } else if (const auto *path = dynamic_cast<const DrawPath *>(&item)) {
    out << quint8(kPath);
    writePath(out, *path);
  } else if (const auto *clear = dynamic_cast<const DrawClear *>(&item)) {
    out << quint8(kClear) << clear->frame();
  } else {
    return false;
  }
  return true;
}

DrawablePtr read(QDataStream &in) {
  quint8 kind = 0;
  in >> kind;
  switch (kind) {
  case kPath:
    return readPath(in);
  case kGroup:
  // Both kinds share the pieces layout; only a marker stroke has an opacity in front, and a plain
  // group keeps 1, which passes the range check.
  case kMarkStroke: {
    double opacity = 1;
    if (kind == kMarkStroke)
      in >> opacity;
    std::vector<DrawPathPtr> pieces = readPieces(in);
    // The negated range test also refuses a NaN opacity.
    if (pieces.empty() || in.status() != QDataStream::Ok || !(opacity >= 0 && opacity <= 1))
      return nullptr;
    if (kind == kGroup)
      return std::make_shared<const DrawPathGroup>(std::move(pieces));
    return std::make_shared<const DrawMarkStroke>(std::move(pieces), opacity);
  }
  case kClear: {
    QRectF frame;
    in >> frame;
    return in.status() == QDataStream::Ok ? std::make_shared<const DrawClear>(frame) : nullptr;
  }
  default:
    return nullptr;
  }
}

} // namespace DrawableCodec
