// One tick of a playing recording widget: the player's position read, the
// ring and the remaining time updated, and the widget's square of the page
// drawn again, as the view repaints it ten times a second while it plays.
// The sound plays through an output whose clock the benchmark moves, so no
// sound card is needed and every tick sees a new position.
#include "common/FolderPaths.h"
#include "editor/NotePageView.h"
#include "editor/RecordWidget.h"
#include "media/AudioOutput.h"
#include "media/AudioPlayer.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/NotePage.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QIODevice>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {
constexpr int kRate = 16000;
constexpr int kSeconds = 60;

// Plays nothing; its position is what the benchmark sets.
class ClockOutput : public AudioOutput {
public:
  QAudioFormat format() const override {
    QAudioFormat format;
    format.setSampleRate(kRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
  }
  bool start(QIODevice *) override {
    started = true;
    return true;
  }
  void suspend() override {}
  void resume() override {}
  void stop() override {}
  void setVolume(double) override {}
  qint64 playedMicroseconds() const override { return played; }

  bool started = false;
  qint64 played = 0;
};

ClockOutput *g_output = nullptr;

// A minute of a quiet tone as 16-bit mono WAV.
bool writeTone(const QString &path) {
  QByteArray samples(kRate * kSeconds * 2, Qt::Uninitialized);
  auto *data = reinterpret_cast<qint16 *>(samples.data());
  for (int i = 0; i < kRate * kSeconds; ++i)
    data[i] = qint16(3000 * std::sin(i * 2 * M_PI * 440 / kRate));
  QByteArray out;
  auto put32 = [&](quint32 v) { out.append(reinterpret_cast<const char *>(&v), 4); };
  auto put16 = [&](quint16 v) { out.append(reinterpret_cast<const char *>(&v), 2); };
  out.append("RIFF");
  put32(36 + quint32(samples.size()));
  out.append("WAVEfmt ");
  put32(16);
  put16(1);
  put16(1);
  put32(kRate);
  put32(kRate * 2);
  put16(2);
  put16(16);
  out.append("data");
  put32(quint32(samples.size()));
  out.append(samples);
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

void record_widget_tick(benchmark::State &state) {
  QTemporaryDir home;
  setHomeFolder(home.path());
  setResourceFolder(QUILL_RESOURCE_DIR);
  QDir().mkpath(temporaryPathWithName(QString()));
  NoteBookManager &manager = NoteBookManager::sharedNoteBookManager();
  manager.initData();
  auto book = std::make_shared<NoteBook>(manager.newNoteBookIdentifier());
  manager.addNoteBook(book);
  manager.setEditingNote(book);
  auto page = book->pageWithIdentifer(book->newPageIdentifier());
  book->addPage(*page);
  const QString take = temporaryPathWithName(QStringLiteral("bench.wav"));
  if (!writeTone(take)) {
    state.SkipWithError("could not write the sound file");
    return;
  }
  AudioPlayer::setOutputFactory([] {
    auto output = std::make_unique<ClockOutput>();
    g_output = output.get();
    return output;
  });

  QGraphicsScene scene(0, 0, 768, 1024);
  auto *view = new NotePageView;
  scene.addItem(view);
  view->setNotePage(std::move(page));
  auto *widget = new RecordWidget(QRectF(0, 0, 238, 49), take, QStringLiteral("Bench take"));
  view->addWidget(widget);
  widget->play();
  const QDeadlineTimer deadline(10000);
  while (!(g_output && g_output->started) && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  if (!g_output || !g_output->started) {
    state.SkipWithError("the player did not start");
    return;
  }

  const QRectF square = widget->sceneBoundingRect();
  QImage frame(square.size().toSize(), QImage::Format_ARGB32_Premultiplied);
  qint64 tick = 0;
  for (auto _ : state) {
    // A tenth of a second on, wrapping before the end so the sound never finishes.
    g_output->played = (++tick % (kSeconds * 10 - 10)) * 100000;
    widget->updateProgress();
    QPainter painter(&frame);
    scene.render(&painter, QRectF(QPointF(), square.size()), square);
    painter.end();
    benchmark::DoNotOptimize(frame.constBits());
  }
  widget->pausePlay();
  AudioPlayer::setOutputFactory({});
  g_output = nullptr;
  manager.setEditingNote(nullptr);
}
} // namespace

BENCHMARK(record_widget_tick)->Unit(benchmark::kMicrosecond);
