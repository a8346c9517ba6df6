#include "common/FolderPaths.h"
#include "pdf/PageExport.h"
#include "pdf/PagePainter.h"
#include "pdf/PdfFile.h"
#include "pdf/PdfImport.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/NotePage.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// Importing a PDF to its first page shown, for a short and a long file (pages
// are rendered as they are shown, so the length should cost little), and
// exporting a handwritten notebook to PDF beside the bare QPdfWriter drawing
// of the same pages' pictures.

namespace {
// A fresh home folder for the run, with the app's resources.
struct Home {
  Home() {
    setHomeFolder(dir.path());
    QDir().mkpath(libraryPathWithName("Caches"));
    QDir().mkpath(temporaryPathWithName(""));
    setResourceFolder(QStringLiteral(QUILL_RESOURCE_DIR));
    NoteBookManager::sharedNoteBookManager().initData();
  }
  QTemporaryDir dir;
};

QString writePdf(const QString &path, int pages) {
  QPdfWriter writer(path);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setResolution(72);
  QPainter painter(&writer);
  for (int i = 0; i < pages; ++i) {
    if (i > 0)
      writer.newPage();
    painter.fillRect(QRect(50, 100, 400, 600), QColor(40 + i % 200, 90, 160));
    painter.drawText(QPointF(50, 60), QStringLiteral("Slide %1").arg(i + 1));
  }
  return path;
}

void pdf_import(benchmark::State &state) {
  Home home;
  const QString pdf = writePdf(home.dir.filePath("slides.pdf"), int(state.range(0)));
  NoteBookManager &manager = NoteBookManager::sharedNoteBookManager();
  for (auto _ : state) {
    const std::shared_ptr<NoteBook> book = PdfImport::importFile(pdf, nullptr);
    // The first page as the editor's loader renders it.
    PdfFile file;
    file.open(book->resourcePath() + "/" + PdfImport::kDocumentName, nullptr);
    benchmark::DoNotOptimize(file.render(0, PagePainter::pageSize, 2));
    state.PauseTiming();
    manager.removeBook(book);
    state.ResumeTiming();
  }
}

// 60 strokes of handwriting, as the sketch layer stores them.
QImage handwrittenSketch(int seed) {
  QImage sketch((PagePainter::layerSize * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
  sketch.fill(Qt::transparent);
  QPainter painter(&sketch);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(2, 2);
  painter.setPen(QPen(QColor(20, 20, 80), 2.5, Qt::SolidLine, Qt::RoundCap));
  for (int stroke = 0; stroke < 60; ++stroke) {
    QPointF at(60 + (stroke % 6) * 110, 60 + (stroke / 6) * 80 + seed % 7);
    QPainterPath path(at);
    for (int i = 0; i < 30; ++i) {
      const QPointF next = at + QPointF(3, ((i + stroke) % 7) - 3);
      path.quadTo((at + next) / 2 + QPointF(0, 2), next);
      at = next;
    }
    painter.drawPath(path);
  }
  return sketch;
}

// A notebook of count pages of handwriting.
std::shared_ptr<NoteBook> handwrittenNotebook(int count) {
  NoteBookManager &manager = NoteBookManager::sharedNoteBookManager();
  auto book = std::make_shared<NoteBook>(manager.newNoteBookIdentifier());
  manager.addNoteBook(book);
  QStringList pages;
  for (int i = 0; i < count; ++i) {
    NotePage page(book.get(), book->newPageIdentifier());
    page.setSketchImage(handwrittenSketch(i));
    page.setSketched(true);
    page.setPageEdited(true);
    page.save();
    pages.append(page.identifier());
  }
  book->addPages(pages);
  return book;
}

void export_pdf(benchmark::State &state) {
  Home home;
  const int count = int(state.range(0));
  const std::shared_ptr<NoteBook> book = handwrittenNotebook(count);
  QList<int> pages;
  for (int i = 0; i < count; ++i)
    pages.append(i);
  const QString output = home.dir.filePath("notebook.pdf");
  for (auto _ : state)
    PageExport::write(*book, pages, PageExport::Format::Pdf, output, nullptr);
  state.counters["bytes"] = double(QFileInfo(output).size());
}

// The same pages' pictures (background and handwriting) drawn straight into a QPdfWriter.
void export_pdf_bare_writer(benchmark::State &state) {
  Home home;
  const int count = int(state.range(0));
  const std::shared_ptr<NoteBook> book = handwrittenNotebook(count);
  std::vector<QImage> sketches;
  std::vector<QImage> backgrounds;
  for (int i = 0; i < count; ++i) {
    const std::unique_ptr<NotePage> page = book->pageAtIndex(i);
    sketches.push_back(page->sketchImage());
    backgrounds.push_back(QImage(page->backgroundPicturePath()));
  }
  for (auto _ : state) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(QPageSize(PagePainter::pageSize, QPageSize::Point),
                                     QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    for (int i = 0; i < count; ++i) {
      if (i > 0)
        writer.newPage();
      painter.drawImage(QRectF(QPointF(0, 0), PagePainter::pageSize), backgrounds[size_t(i)]);
      painter.drawImage(QRectF(QPointF(0, 0), PagePainter::layerSize), sketches[size_t(i)]);
    }
    painter.end();
    benchmark::DoNotOptimize(data);
  }
}
} // namespace

BENCHMARK(pdf_import)->Arg(2)->Arg(100)->Unit(benchmark::kMillisecond);
// The export decodes pages on the thread pool: its CPU time is the process's.
BENCHMARK(export_pdf)
    ->Arg(50)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(export_pdf_bare_writer)->Arg(50)->Unit(benchmark::kMillisecond);
