/*
 * Parses a curves file of 16-bit big-endian values: a version, a curve count, then for each curve
 * a point count and output/input pairs. Each curve becomes a 256-entry table by natural cubic
 * spline interpolation. tables() combines curves 1 to 3 as the red, green and blue tables with
 * curve 0 as a uniform table through ChannelTables::then. Any missing curve falls back to
 * identity.
 */
#include "AcvReader.h"

#include <QByteArray>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace {
constexpr int kMaximumPoints = 256;

class BigEndianStream {
public:
  // Only a reference is held, so the byte array must outlive the stream.
  explicit BigEndianStream(const QByteArray &data) : data(data) {}
  std::optional<int> next() {
    // A lone trailing byte counts as the end of the data.
    if (offset + 2 > data.size())
      return std::nullopt;
    const int value = qFromBigEndian<quint16>(data.constData() + offset);
    offset += 2;
    return value;
  }

private:
  const QByteArray &data;
  qsizetype offset = 0;
};

std::optional<AcvReader::Points> readCurve(BigEndianStream &stream) {
  const auto count = stream.next();
  // A curve needs at least two points, and a count over kMaximumPoints is refused before anything
  // is read.
  if (!count || *count < 2 || *count > kMaximumPoints)
    return std::nullopt;
  AcvReader::Points points;
  for (int i = 0; i < *count; ++i) {
    const auto output = stream.next();
    const auto input = stream.next();
    // Each point is stored as output then input; both come from an unsigned 16-bit read, so the
    // only bound needed is 255.
    if (!output || !input || *output > 255 || *input > 255)
      return std::nullopt;
    // Inputs must rise strictly, so every spline interval h below is positive and never divides by
    // zero.
    if (!points.empty() && *input <= points.back().x())
      return std::nullopt;
    points.emplace_back(*input, *output);
  }
  return points;
}

// Second derivatives of the natural spline through points (zero at both ends),
// by the tridiagonal system of the continuity conditions.
std::vector<double> secondDerivatives(const AcvReader::Points &p) {
  const size_t n = p.size();
  std::vector<double> second(n, 0.0);
  // With two points the natural spline is the straight line, so all second derivatives stay zero.
  if (n < 3)
    return second;
  std::vector<double> diagonal(n, 0.0), right(n, 0.0);
  for (size_t i = 1; i + 1 < n; ++i) {
    const double h0 = p[i].x() - p[i - 1].x();
    const double h1 = p[i + 1].x() - p[i].x();
    diagonal[i] = 2.0 * (h0 + h1);
    right[i] = 6.0 * ((p[i + 1].y() - p[i].y()) / h1 - (p[i].y() - p[i - 1].y()) / h0);
    if (i > 1) { // eliminate the sub-diagonal h0 against the row above
      const double factor = h0 / diagonal[i - 1];
      diagonal[i] -= factor * h0;
      right[i] -= factor * right[i - 1];
    }
  }
  // Back substitution; n is at least 3 here, so the unsigned counter starts at 1 or more and the
  // loop stops after i reaches 1. The end values stay zero.
  for (size_t i = n - 2; i >= 1; --i) {
    const double h1 = p[i + 1].x() - p[i].x();
    second[i] = (right[i] - h1 * second[i + 1]) / diagonal[i];
  }
  return second;
}
} // namespace

std::optional<std::vector<AcvReader::Points>> AcvReader::curves(const QByteArray &data) {
  BigEndianStream stream(data);
  const auto version = stream.next();
  const auto count = stream.next();
  // Only versions 1 and 4 are accepted, and there must be at least one curve.
  if (!version || (*version != 1 && *version != 4) || !count || *count < 1)
    return std::nullopt;
  std::vector<Points> curves;
  for (int i = 0; i < *count; ++i) {
    auto curve = readCurve(stream);
    if (!curve)
      return std::nullopt;
    // Curves past the fourth are still read, so a malformed one fails the file, but they are not
    // kept.
    if (i < 4)
      curves.push_back(std::move(*curve));
  }
  return curves;
}

ChannelTables::Table AcvReader::splineTable(const Points &points) {
  ChannelTables::Table table{};
  const std::vector<double> second = secondDerivatives(points);
  // Clamping before rounding keeps spline overshoot between points within 0..255.
  auto clamped = [](double y) { return std::uint8_t(std::lround(std::clamp(y, 0.0, 255.0))); };
  for (int x = 0; x < 256; ++x) {
    if (x <= points.front().x()) {
      table[x] = clamped(points.front().y());
      continue;
    }
    if (x >= points.back().x()) {
      table[x] = clamped(points.back().y());
      continue;
    }
    size_t i = 0;
    // This finds the segment with a.x < x <= b.x; it stops because x is below the last point's x.
    while (points[i + 1].x() < x)
      ++i;
    const QPointF &a = points[i];
    const QPointF &b = points[i + 1];
    const double h = b.x() - a.x();
    const double t = (x - a.x()) / h;
    const double u = 1.0 - t;
    // With points (0,0) and (255,255) both second derivatives are 0, so x = 128 gives t = 128/255
    // and y = 128.
    const double y = u * a.y() + t * b.y() +
                     h * h / 6.0 * ((u * u * u - u) * second[i] + (t * t * t - t) * second[i + 1]);
    table[x] = clamped(y);
  }
  return table;
}

std::optional<ChannelTables> AcvReader::tables(const QByteArray &data) {
  const auto read = curves(data);
  if (!read)
    return std::nullopt;
  const ChannelTables straight = ChannelTables::identity();
  auto curve = [&](size_t i, const ChannelTables::Table &fallback) {
    return i < read->size() ? splineTable(read->at(i)) : fallback;
  };
  const ChannelTables channels{curve(1, straight.red), curve(2, straight.green),
                               curve(3, straight.blue)};
  return channels.then(ChannelTables::uniform(curve(0, straight.red)));
}
