#pragma once

#include "store/PageSaveJob.h"

#include <QByteArray>
#include <QList>
#include <QPointer>

class NoteBookWidget;
class NotePageView;

// What a page view knows of its page as stored, and its save in three steps.
// Per record read from the page it keeps the widget made for it, or the
// record's text as read when no widget shows its kind, so a save writes that
// text back in its place; and it keeps the page file as last read or written,
// so a page whose records read back the same needs no save. The page view is
// not owned. Main thread.
class PageSaveState {
public:
  explicit PageSaveState(NotePageView *page);

  // The page was emptied: nothing read, no save under way.
  void clear();
  // One record of the page being read, in order: its widget, or its kept text.
  void recordRead(NoteBookWidget *widget, const QByteArray &keptText);
  // The page has been read in full: it is stored as it is now.
  void pageRead();

  bool needSave() const;
  QList<QByteArray> recordTexts() const;
  PageSaveJob prepare();
  // Takes the job's result; true when the page was saved.
  bool apply(const PageSaveJob &job, const PageSaveJob::Result &result);

private:
  struct ReadRecord {
    QPointer<NoteBookWidget> widget;
    QByteArray keptText;
  };

  QByteArray pageFileData() const;
  bool widgetFilesChanged() const;
  QImage thumbnail() const;

  NotePageView *m_page;
  QList<ReadRecord> m_read;
  QByteArray m_storedPageData;              // the page file as last read or written
  QList<QPointer<NoteBookWidget>> m_saving; // the widgets of the save being written
};
