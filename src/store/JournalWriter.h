#pragma once

#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Appends a page's journal entries to its file on a thread of its own, so
// that the thread that draws only hands over bytes: each entry queued is
// written and flushed to disk (fdatasync) as soon as the thread gets to it,
// well within half a second. Entries are tagged with their generation; the
// writer marks each new generation in the file. Compacting drops the entries
// of the generations a save covered: the file is replaced whole (atomically)
// by the rest, or removed when nothing is left. The file is made at the first
// entry. Owned and called by one thread; the writing thread sees values only.
class JournalWriter {
public:
  explicit JournalWriter(QString path);
  // Writes everything queued, then stops.
  ~JournalWriter();

  const QString &path() const { return m_path; }
  // An entry's payload (PageJournal makes them).
  void append(quint64 generation, QByteArray payload);
  // An entry whose payload is made on the writing thread (a picture to encode).
  void append(quint64 generation, std::function<QByteArray()> payload);
  void compact(quint64 coveredGeneration);
  // Blocks until everything queued so far is on disk.
  void waitForWritten();

  JournalWriter(const JournalWriter &) = delete;
  JournalWriter &operator=(const JournalWriter &) = delete;

private:
  struct Task {
    bool compact = false;
    quint64 generation = 0;
    QByteArray payload;
    std::function<QByteArray()> makePayload;
  };
  struct Segment {
    quint64 generation;
    QByteArray bytes; // framed entries
  };

  void queue(Task task);
  void run();
  void write(Task &task);
  void rewrite(quint64 coveredGeneration);
  QByteArray wholeFile() const;
  void writeWhole();
  void closeFile();
  void sync();

  const QString m_path;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_written;
  std::deque<Task> m_tasks;
  quint64 m_queued = 0, m_done = 0;
  bool m_stopping = false;
  // The writing thread's own: the open file and its entries by generation.
  int m_fd = -1;
  std::deque<Segment> m_segments;
  std::thread m_thread;
};
