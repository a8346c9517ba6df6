#pragma once

#include "sketch/Drawable.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <memory>

class JournalWriter;
class NotePageView;
class PageSaveJob;
class QTimer;

// Keeps the journal of the page its page view shows, so that a run that ends
// without saving loses nothing the user did: every stroke added to or taken
// from the handwriting is appended as it happens, and the page's records (with
// the widget files they changed) once the page tells that a widget changed
// and they differ from those journaled: at the next turn of the event loop,
// or, for a change following one just journaled (a widget being dragged),
// a tenth of a second after it, so a gesture adds a few entries, not one per
// frame. Nothing runs while nothing changes. Each save covers the generation so far and
// starts the next; once stored, the covered entries leave the journal. A page
// whose earlier journal is still there (it could not be replayed) is not
// journaled, so that nothing is written over it. Writing is a JournalWriter's,
// off this thread. The page view is not owned and outlives the recorder.
// Main thread.
class PageJournalRecorder : public QObject {
  Q_OBJECT
public:
  explicit PageJournalRecorder(NotePageView *page);
  ~PageJournalRecorder() override;

  // The page view has read its page: journaling starts.
  void open();
  // The page is going: what is queued is written, the journal stays as it is.
  void close();

  void strokeAdded(const DrawablePtr &item);
  void strokeRemoved(const DrawablePtr &item);
  // A widget's record or files may have changed: the records are journaled soon if they did.
  void recordsChanged();
  // Marks the job as covering the journal so far, when it writes the page.
  void prepareSave(PageSaveJob &job);
  void applySave(const PageSaveJob &job, bool pageSaved);

  // Blocks until every entry so far is on disk (tests, benchmarks).
  void waitForWritten();

private:
  JournalWriter &writer();
  void journalRecords();
  void journalPicture();

  NotePageView *m_page;
  QTimer *m_check; // a records check to come
  QElapsedTimer m_lastCheck;
  QString m_path;
  std::unique_ptr<JournalWriter> m_writer; // made at the first entry
  quint64 m_generation = 0;                // 0: not journaling
  // The strokes added in the current generation, by the number they were journaled under.
  QHash<const Drawable *, quint32> m_strokes;
  quint32 m_nextNumber = 1;
  QList<QByteArray> m_records; // as last journaled or saved
};
