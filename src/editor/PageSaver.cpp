/*
 * Saves the page either in the background or at once. saveThen prepares a job on the main thread,
 * runs it through the worker and keeps it in m_running. finish applies the result on the main
 * thread, either from the watcher or from saveNow. Because finish takes m_running first, each
 * running save is applied exactly once. saveNow applies any running save without its follow-up,
 * then saves synchronously.
 */
#include "PageSaver.h"

#include "NotePageView.h"
#include "common/DiagnosticLog.h"
#include "common/Localization.h"
#include "common/QNAlertView.h"
#include "store/NotePage.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

struct PageSaver::RunningSave {
  PageSaveJob job;
  std::function<void()> then;
  QPointer<QNAlertView> notice;
};

PageSaver::PageSaver(NotePageView *page) : m_page(page) {}

PageSaver::~PageSaver() {
  // A save on the worker writes the page's files; let it end before the page goes.
  m_saving.waitForFinished();
}

void PageSaver::saveThen(std::function<void()> then) {
  if (!m_page->needSave()) {
    // When no save is needed, then runs synchronously, no notice is shown and isSaving stays
    // false.
    then();
    return;
  }
  m_inFlight = true;
  m_running = std::make_unique<RunningSave>();
  m_running->job = m_page->prepareSave();
  m_running->then = std::move(then);
  m_running->notice = QNAlertView::alertWithTitle(localizedString(QStringLiteral("SAVING")),
                                                  QString(), QNAlertTypeWaiting);
  auto *watcher = new QFutureWatcher<PageSaveJob::Result>(this);
  connect(watcher, &QFutureWatcher<PageSaveJob::Result>::finished, this, [this, watcher] {
    watcher->deleteLater();
    finish(true);
  });
  // The task captures copies of the worker and the job, so the main thread can keep going while
  // the worker writes.
  const Worker worker = m_worker ? m_worker : [](const PageSaveJob &job) { return job.run(); };
  m_saving = QtConcurrent::run([worker, job = m_running->job] { return worker(job); });
  watcher->setFuture(m_saving);
}

void PageSaver::finish(bool runThen) {
  // When saveNow has already applied the save, the watcher's later finish finds nothing to do.
  if (!m_running)
    return; // applied already
  // result() blocks until the worker returns, which is how saveNow waits for a save that is still
  // running.
  const PageSaveJob::Result result = m_saving.result();
  // m_running is moved out before anything else runs, so a finish called from the signal or from
  // then sees no running save.
  const std::unique_ptr<RunningSave> running = std::move(m_running);
  m_page->applySave(running->job, result);
  m_inFlight = false;
  if (running->notice)
    running->notice->dismissAnimated(true);
  Q_EMIT saveFinished(result.complete);
  if (!result.complete)
    QNAlertView::alertWithTitle(localizedString(QStringLiteral("TIP")),
                                localizedString(QStringLiteral("SAVE FAILED")), QNAlertTypeMessage);
  else if (runThen)
    running->then();
}

bool PageSaver::saveNow() {
  // A running save is applied here without its follow-up.
  finish(false);
  if (!m_page->notePage())
    return true;
  const bool saved = m_page->savePageData();
  if (!saved)
    QUILL_LOG_ERROR("editor: the page could not be saved", "page", 0,
                    m_page->notePage()->identifier());
  return saved;
}
