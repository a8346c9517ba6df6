/*
 * Moves a page's journal writes onto one thread. Callers queue appends and compactions under a
 * mutex; the thread takes the whole queue at once, works on it unlocked, flushes, and only then
 * counts the batch as done. Every entry also stays in memory by generation, so when the file is
 * absent or a write fails, the whole file can be made again atomically before appends resume.
 */
#include "JournalWriter.h"

#include "PageJournal.h"
#include "common/AtomicFile.h"
#include "common/DiagnosticLog.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

JournalWriter::JournalWriter(QString path) : m_path(std::move(path)), m_thread([this] { run(); }) {}

JournalWriter::~JournalWriter() {
  {
    const std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_one();
  // Joined before the file is closed, since the writing thread uses m_fd until run returns.
  m_thread.join();
  closeFile();
}

void JournalWriter::append(quint64 generation, QByteArray payload) {
  queue({false, generation, std::move(payload), {}});
}

void JournalWriter::append(quint64 generation, std::function<QByteArray()> payload) {
  queue({false, generation, {}, std::move(payload)});
}

void JournalWriter::compact(quint64 coveredGeneration) {
  queue({true, coveredGeneration, {}, {}});
}

void JournalWriter::queue(Task task) {
  {
    const std::lock_guard lock(m_mutex);
    m_tasks.push_back(std::move(task));
    ++m_queued;
  }
  m_wake.notify_one();
}

void JournalWriter::waitForWritten() {
  std::unique_lock lock(m_mutex);
  // Only tasks queued before this call are waited for, so later ones do not hold the caller;
  // m_done grows by whole batches.
  const quint64 target = m_queued;
  m_written.wait(lock, [&] { return m_done >= target; });
}

void JournalWriter::run() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
    // Tasks still queued at stop are written first; the thread returns only once the queue is
    // empty.
    if (m_tasks.empty())
      return; // stopping with nothing left
    std::deque<Task> tasks = std::exchange(m_tasks, {});
    lock.unlock();
    bool appended = false;
    for (Task &task : tasks) {
      if (task.compact) {
        if (appended)
          sync();
        appended = false;
        rewrite(task.generation);
      } else {
        write(task);
        appended = true;
      }
    }
    if (appended)
      sync();
    lock.lock();
    // Counted only after the sync, so waitForWritten returns once the batch was flushed or its
    // write failed.
    m_done += tasks.size();
    m_written.notify_all();
  }
}

void JournalWriter::write(Task &task) {
  const QByteArray payload = task.makePayload ? task.makePayload() : std::move(task.payload);
  QByteArray bytes;
  // A higher generation than the last segment starts a new segment and, unless it is the first,
  // puts a generation marker frame ahead of the entry; an equal or lower generation joins the last
  // segment.
  if (m_segments.empty() || m_segments.back().generation < task.generation) {
    if (!m_segments.empty())
      bytes = PageJournal::frame(PageJournal::nextGeneration(task.generation));
    m_segments.push_back({task.generation, {}});
  }
  const QByteArray entry = PageJournal::frame(payload);
  m_segments.back().bytes += entry;
  bytes += entry;
  if (m_fd < 0) {
    writeWhole(); // the first entry since the file went
    return;
  }
  if (::write(m_fd, bytes.constData(), size_t(bytes.size())) != bytes.size()) {
    QUILL_LOG_ERROR("journal: append", "file", errno, m_path + ": " + strerror(errno));
    closeFile(); // the next entry makes the file whole again, without the broken end
  }
}

QByteArray JournalWriter::wholeFile() const {
  // The header carries the oldest generation held, and each later segment is preceded by its
  // marker, matching what write appends.
  QByteArray whole = PageJournal::header(m_segments.front().generation);
  for (const Segment &segment : m_segments) {
    if (&segment != &m_segments.front())
      whole += PageJournal::frame(PageJournal::nextGeneration(segment.generation));
    whole += segment.bytes;
  }
  return whole;
}

void JournalWriter::rewrite(quint64 coveredGeneration) {
  // Example: with segments 3, 4 and 5 and covered 4, only segment 5 is left.
  while (!m_segments.empty() && m_segments.front().generation <= coveredGeneration)
    m_segments.pop_front();
  closeFile();
  if (m_segments.empty()) {
    if (QFile::exists(m_path) && !QFile::remove(m_path))
      QUILL_LOG_ERROR("journal: remove", "file", 0, m_path);
    return;
  }
  // The later generations replace the file whole: a crash leaves the old
  // journal, whose covered entries a replay skips, or the new one.
  writeWhole();
}

void JournalWriter::writeWhole() {
  // Made whole at once, so that no crash leaves an empty or headless journal;
  // appends go to the end of it from then on.
  if (!writeFileAtomically(m_path, wholeFile()))
    return;
  m_fd =
      ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
  if (m_fd < 0)
    QUILL_LOG_ERROR("journal: open", "file", errno, m_path + ": " + strerror(errno));
}

void JournalWriter::closeFile() {
  if (m_fd >= 0)
    ::close(m_fd);
  m_fd = -1;
}

void JournalWriter::sync() {
  if (m_fd >= 0 && ::fdatasync(m_fd) != 0)
    QUILL_LOG_ERROR("journal: flush to disk", "file", errno, m_path + ": " + strerror(errno));
}
