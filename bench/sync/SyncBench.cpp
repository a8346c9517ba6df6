#include "RcloneWebDav.h"
#include "common/AtomicFile.h"
#include "common/FolderPaths.h"
#include "common/PropertyList.h"
#include "store/FileChangeNotification.h"
#include "store/NoteBookManager.h"
#include "sync/QuillSyncManager.h"
#include "sync/WebDavClient.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

// Mirroring a notebook through the sync manager beside the floor for one
// request at a time (plain PUTs through QNetworkAccessManager), and queueing
// one change into a long queue beside the floor of writing that queue's file.

namespace {
struct Home {
  QTemporaryDir dir;
  Home() {
    setHomeFolder(dir.path());
    QDir().mkpath(NoteBookManager::notesFolder());
  }
};

// Runs the event loop until done holds, waking for each event rather than polling: QTest's
// qWaitFor sleeps 10 ms between looks, which would be measured instead of the transfers.
template <typename Done> bool runUntil(Done done, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired())
      return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

// A notebook of pages (page data and its sketch), pageFiles files in all.
QString makeNotebook(const QString &identifier, int pageFiles) {
  const QString home = NoteBookManager::notesFolder() + QLatin1Char('/') + identifier;
  QDir().mkpath(home + QStringLiteral("/src"));
  QRandomGenerator random(7);
  for (int page = 0; page < pageFiles; ++page) {
    QByteArray data(16 * 1024, Qt::Uninitialized);
    for (char &c : data)
      c = char(random.bounded(256));
    writeFileAtomically(home + QStringLiteral("/page_%1.json").arg(page), data);
  }
  return home;
}

QuillSyncManager::Setup setup(CloudDriveClient *client, NetworkPolicy::Medium medium) {
  return {client, NetworkPolicy([medium] { return medium; }),
          [](const QString &identifier) {
            const QString home = NoteBookManager::notesFolder() + QLatin1Char('/') + identifier;
            return QFileInfo(home).isDir() ? home : QString();
          },
          10000};
}

void syncUpload(benchmark::State &state) {
  const Home home;
  RcloneWebDav server;
  QuillSyncManager manager(setup(new WebDavClient(server.address()), NetworkPolicy::Medium::WiFi));
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QString identifier = QStringLiteral("com.quill.bench%1").arg(run++);
    makeNotebook(identifier, int(state.range(0)));
    state.ResumeTiming();
    manager.addBook(identifier);
    if (!runUntil([&] { return !manager.stackAvailable(); }, 600000))
      state.SkipWithError("the queue never emptied");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void plainPuts(benchmark::State &state) {
  const Home home;
  RcloneWebDav server;
  const QString folder = makeNotebook(QStringLiteral("com.quill.plain"), int(state.range(0)));
  QNetworkAccessManager network;
  const auto wait = [](QNetworkReply *reply) {
    runUntil([reply] { return reply->isFinished(); }, 600000);
    reply->deleteLater();
  };
  int run = 0;
  for (auto _ : state) {
    const QString target = server.address().toString() + QStringLiteral("run%1/").arg(run++);
    wait(network.sendCustomRequest(QNetworkRequest(QUrl(target)), "MKCOL"));
    for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
      QFile file(folder + QLatin1Char('/') + name);
      file.open(QIODevice::ReadOnly);
      wait(network.put(QNetworkRequest(QUrl(target + name)), &file));
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void syncEnqueue(benchmark::State &state) {
  const Home home;
  const QString identifier = QStringLiteral("com.quill.queue");
  QuillSyncManager manager(setup(new WebDavClient(QUrl(QStringLiteral("http://127.0.0.1:9/"))),
                                 NetworkPolicy::Medium::Mobile));
  const QString folder = NoteBookManager::notesFolder() + QLatin1Char('/') + identifier;
  for (int i = 0; i < state.range(0); ++i)
    manager.addRequest(
        QuillSyncRequest(folder + QStringLiteral("/page_%1.json").arg(i), kFileMethodAdd),
        identifier);
  int i = 0;
  for (auto _ : state)
    manager.addRequest(
        QuillSyncRequest(folder + QStringLiteral("/new_%1.json").arg(i++ % 2), kFileMethodAdd),
        identifier, true);
}

// The floor under queueing: the same table's bytes, already encoded, written atomically with
// their flush to disk, as every save of the table must.
void enqueueWriteFloor(benchmark::State &state) {
  const Home home;
  const QString folder = NoteBookManager::notesFolder() + QStringLiteral("/com.quill.queue");
  QVariantList queue;
  for (int i = 0; i < state.range(0); ++i)
    queue.append(QuillSyncRequest(folder + QStringLiteral("/page_%1.json").arg(i), kFileMethodAdd)
                     .dictionary());
  const QByteArray bytes =
      PropertyList::toXml(QVariantMap{{QStringLiteral("com.quill.queue"), queue}});
  for (auto _ : state)
    writeFileAtomically(QuillSyncManager::syncInfoPath(), bytes);
  state.counters["bytes"] = double(bytes.size());
}
} // namespace

BENCHMARK(syncUpload)->Name("sync_upload")->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(plainPuts)
    ->Name("sync_upload_plain_puts")
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(syncEnqueue)->Name("sync_enqueue")->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(enqueueWriteFloor)
    ->Name("sync_enqueue_write_floor")
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
