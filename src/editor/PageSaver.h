#pragma once

#include "store/PageSaveJob.h"

#include <QFuture>
#include <QObject>
#include <functional>
#include <memory>

class NotePageView;

// The editor's saves of its page view's page. A save before a turn or a
// leave runs under the "SAVING" notice: the main thread prepares the job, a
// worker writes it, and its result is applied back on the main thread before
// the follow-up runs; a failed save shows a notice and drops the follow-up.
// A save now (the background and quit path) first applies a save that is
// running, waiting for it. The page view is not owned; a save on the worker
// is awaited before the saver goes. Main thread.
class PageSaver : public QObject {
  Q_OBJECT
public:
  // How a job is written on the worker: PageSaveJob::run unless set.
  using Worker = std::function<PageSaveJob::Result(const PageSaveJob &)>;

  explicit PageSaver(NotePageView *page);
  ~PageSaver() override;

  void setWorker(Worker worker) { m_worker = std::move(worker); }
  // From the start of a save under the notice until its result is applied.
  bool isSaving() const { return m_inFlight; }
  // Runs then after saving under the notice when the page needs it, else at once.
  void saveThen(std::function<void()> then);
  bool saveNow();

Q_SIGNALS:
  // A save under the notice has ended, with its result.
  void saveFinished(bool saved);

private:
  struct RunningSave;
  // Applies the running save's result once it is written (waiting for it);
  // runs its follow-up only when asked to.
  void finish(bool runThen);

  NotePageView *m_page;
  Worker m_worker;
  QFuture<PageSaveJob::Result> m_saving;
  std::unique_ptr<RunningSave> m_running;
  bool m_inFlight = false;
};
