/*
 * Journals a page's edits while the page is open. open reads the generation the last save covered
 * from the mark file and journals under the one after it. Strokes are appended one entry each as
 * they are added or removed, under numbers this recorder hands out. Records are compared at most
 * once per interval by a single-shot timer and journaled only when they differ. prepareSave closes
 * the current generation for a save that writes the page, and applySave compacts the journal once
 * that save is stored. While m_generation is 0, every entry point returns at once, so a page that
 * was not opened, or that has a leftover journal, gets no entries.
 */
#include "PageJournalRecorder.h"

#include "NoteBookWidget.h"
#include "NotePageView.h"
#include "common/DiagnosticLog.h"
#include "sketch/SketchHistory.h"
#include "sketch/SketchView.h"
#include "store/JournalWriter.h"
#include "store/NoteBook.h"
#include "store/NotePage.h"
#include "store/PageJournal.h"
#include "store/StoredPicture.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {
// Records changing in a run are compared at most this often; with the
// writer's prompt flush an edit reaches the disk within half a second.
constexpr int kRecordsSpacingMs = 100;

// A widget file's bytes as the save would write them; made on the writer's thread.
QByteArray widgetFileBytes(const PageSaveJob::WidgetFile &file) {
  // In-memory data comes first, then the temporary file, then the picture encoded as PNG; the
  // result is empty when none of them is present.
  if (!file.data.isEmpty())
    return file.data;
  // The file is opened only when a temporary path is set, because the && stops on an empty path.
  if (QFile source(file.temporary); !file.temporary.isEmpty() && source.open(QIODevice::ReadOnly))
    return source.readAll();
  return file.picture.isNull() ? QByteArray() : StoredPicture::pngData(file.picture);
}
} // namespace

PageJournalRecorder::PageJournalRecorder(NotePageView *page)
    : m_page(page), m_check(new QTimer(this)) {
  m_check->setSingleShot(true);
  connect(m_check, &QTimer::timeout, this, &PageJournalRecorder::journalRecords);
}

PageJournalRecorder::~PageJournalRecorder() = default;

void PageJournalRecorder::open() {
  // Closing first keeps the previous visit's timer, writer and stroke numbers out of this visit.
  close();
  const NotePage *page = m_page->notePage();
  m_path = page ? page->journalPath() : QString();
  if (m_path.isEmpty())
    return;
  // m_generation stays 0 after close, so this visit writes nothing, and the existing journal is
  // left as it is.
  if (QFileInfo::exists(m_path)) {
    QUILL_LOG_ERROR("journal: an earlier journal of the page is still there; this visit is not "
                    "journaled",
                    "journal", 0, m_path);
    return;
  }
  // A mark covering generation 3, for example, puts this visit's entries under generation 4.
  m_generation = PageJournal::readCovered(page->journalMarkPath()) + 1;
  // This baseline keeps the first records check from journaling records that are unchanged since
  // the page was read.
  m_records = m_page->recordTexts();
}

void PageJournalRecorder::close() {
  m_check->stop();
  m_writer.reset();
  m_generation = 0;
  m_strokes.clear();
}

JournalWriter &PageJournalRecorder::writer() {
  // The writer is created only when an edit is made, so a page that is viewed without edits
  // creates no writer.
  if (!m_writer)
    m_writer = std::make_unique<JournalWriter>(m_path);
  return *m_writer;
}

void PageJournalRecorder::strokeAdded(const DrawablePtr &item) {
  if (!m_generation)
    return;
  // m_nextNumber is never reset, so a number is never reused within this recorder, even across
  // generations and visits.
  const quint32 number = m_nextNumber++;
  m_strokes.insert(item.get(), number);
  writer().append(m_generation, PageJournal::strokeAdded(number, *item));
}

void PageJournalRecorder::strokeRemoved(const DrawablePtr &item) {
  if (!m_generation)
    return;
  // A stroke of an earlier generation may be in the stored picture already:
  // only the picture as it is now says that it is gone.
  if (const auto found = m_strokes.constFind(item.get()); found != m_strokes.cend()) {
    writer().append(m_generation, PageJournal::strokeRemoved(found.value()));
    m_strokes.erase(found);
  } else {
    // The removed stroke's number is not known here, so the whole current picture is journaled
    // instead.
    journalPicture();
  }
}

void PageJournalRecorder::journalPicture() {
  QImage picture = m_page->sketchView()->contentImage();
  if (picture.isNull()) {
    // Nothing drawn over no stored sketch: the picture is an empty layer.
    const SketchHistory &history = m_page->sketchView()->history();
    // The empty layer has the history's size times its scale in pixels: 400 by 300 points at scale
    // 2 gives 800 by 600 pixels with ratio 2.
    picture =
        QImage((history.size() * history.scale()).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    picture.setDevicePixelRatio(history.scale());
  }
  // The picture is captured by value, and PNG encoding is deferred into the lambda the writer
  // runs.
  writer().append(m_generation, std::function<QByteArray()>(
                                    [picture] { return PageJournal::sketchPicture(picture); }));
}

void PageJournalRecorder::recordsChanged() {
  // While a check is pending, later changes add nothing: a burst of changes leads to one
  // comparison.
  if (!m_generation || m_check->isActive())
    return;
  // If the last check was 30 ms ago, the timer starts at 70 ms. If there was no check yet, or the
  // last one was 100 ms or more ago, it starts at 0 and runs at the next turn of the event loop.
  const qint64 since = m_lastCheck.isValid() ? m_lastCheck.elapsed() : kRecordsSpacingMs;
  m_check->start(int(qMax<qint64>(0, kRecordsSpacingMs - since)));
}

void PageJournalRecorder::journalRecords() {
  if (!m_generation)
    return;
  // The spacing counts from each comparison, including comparisons that find no change.
  m_lastCheck.start();
  const QList<QByteArray> records = m_page->recordTexts();
  if (records == m_records)
    return;
  m_records = records;
  const NotePage *page = m_page->notePage();
  PageSaveJob files;
  const QString folder = page && page->book() ? page->book()->resourcePath() : QString();
  // The files are collected into a separate job only to read its widgetFiles, and that job is not
  // saved.
  for (const NoteBookWidget *widget : m_page->widgets())
    widget->addFilesToSave(files, -1, folder);
  // The file bytes are read inside the lambda. Files that yield no bytes are skipped, and only the
  // target's file name is stored with the bytes.
  writer().append(m_generation, std::function<QByteArray()>([records, files = files.widgetFiles] {
                    PageJournal::Records entry{records, {}};
                    for (const PageSaveJob::WidgetFile &file : files) {
                      if (const QByteArray bytes = widgetFileBytes(file); !bytes.isEmpty())
                        entry.files.append({QFileInfo(file.target).fileName(), bytes});
                    }
                    return PageJournal::records(entry);
                  }));
}

void PageJournalRecorder::prepareSave(PageSaveJob &job) {
  // A job that does not write the page cannot cover journal entries, so the generation goes on.
  if (!m_generation || !job.writesPage())
    return;
  job.journalMarkPath = m_page->notePage()->journalMarkPath();
  // If the generation is 4, the job covers 4 and entries from now on go under 5.
  job.journalGeneration = m_generation++;
  // Strokes of the covered generation are forgotten, so removing one later journals the picture.
  m_strokes.clear();
  m_records = m_page->recordTexts();
}

void PageJournalRecorder::applySave(const PageSaveJob &job, bool pageSaved) {
  // Entries are compacted only when the page was stored and the job carried a mark. A failed save
  // leaves every entry in the journal.
  if (pageSaved && m_writer && !job.journalMarkPath.isEmpty())
    m_writer->compact(job.journalGeneration);
}

void PageJournalRecorder::waitForWritten() {
  if (m_writer)
    m_writer->waitForWritten();
}
