#include "sketch/DrawPath.h"
#include "sketch/DrawPathGroup.h"
#include "store/JournalWriter.h"
#include "store/PageJournal.h"

#include <QPainterPath>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// A finished pen stroke journaled on the drawing thread (encoding it and
// handing it to the writer, whose thread writes and fsyncs it), beside the
// whole round trip to the disk that the drawing thread never waits for.

namespace {
// A handwritten word's stroke: 60 samples, each a curved piece as the pen makes it.
DrawablePtr handwrittenStroke() {
  std::vector<DrawPathPtr> pieces;
  QPointF at(100, 200);
  for (int i = 0; i < 60; ++i) {
    const QPointF next = at + QPointF(3 + i % 4, (i % 7) - 3);
    QPainterPath piece(at);
    piece.quadTo((at + next) / 2 + QPointF(0, 1.5), next);
    pieces.push_back(DrawPath::pathWithPath(piece, QColor(20, 20, 80), 2.5f, false));
    at = next;
  }
  return std::make_shared<const DrawPathGroup>(std::move(pieces));
}

void journal_append(benchmark::State &state) {
  QTemporaryDir dir;
  const DrawablePtr stroke = handwrittenStroke();
  JournalWriter writer(dir.filePath("page.journal"));
  quint32 number = 0;
  for (auto _ : state)
    writer.append(1, PageJournal::strokeAdded(++number, *stroke));
  writer.waitForWritten(); // after the timed loop
  state.counters["entry_bytes"] = double(PageJournal::strokeAdded(1, *stroke).size());
}

void journal_append_to_disk(benchmark::State &state) {
  QTemporaryDir dir;
  const DrawablePtr stroke = handwrittenStroke();
  JournalWriter writer(dir.filePath("page.journal"));
  quint32 number = 0;
  for (auto _ : state) {
    writer.append(1, PageJournal::strokeAdded(++number, *stroke));
    writer.waitForWritten();
  }
}
} // namespace

BENCHMARK(journal_append)->Unit(benchmark::kMicrosecond);
BENCHMARK(journal_append_to_disk)->Unit(benchmark::kMicrosecond);
