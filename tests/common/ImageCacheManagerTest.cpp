/*
 * Drives ImageCacheManager against local PictureServer instances, with a Recorder as the delegate.
 * It checks the cap on running downloads, the waiting queue and withdrawal from it, suspension and
 * its timeout, the record of failed addresses, corrupt disk entries and the memory budget. Each
 * test gets a fresh temporary home folder, so the disk cache starts empty. HeldDownloads keeps
 * every request open until a test releases it, so the counts of running and waiting downloads can
 * be read at a fixed moment.
 */
#include "QuillTest.h"

#include "PictureServer.h"
#include "common/FolderPaths.h"
#include "common/ImageCacheManager.h"
#include "common/ImageLoadDelegate.h"
#include "common/ImageLoadOperation.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {
// Keeps every callback in arrival order, so tests can check how many answers came, in which order,
// and for which address.
struct Recorder : ImageLoadDelegate {
  struct Answer {
    QImage image;
    QString url;
    // Copied as passed by the manager; network answers are expected to pass false.
    bool usingCache;
  };
  QList<Answer> answers;
  void imageDidLoad(const QImage &image, const QString &url, bool usingCache) override {
    answers.append({image, url, usingCache});
  }
};

// Twenty-one addresses spread over four servers that hold their answers: the network layer
// opens at most six connections to one server, so four let all twenty downloads be on the wire.
struct HeldDownloads {
  // One more than the limit, so exactly one download has to wait: with the twenty running
  // downloads the tests count, this is 21.
  static constexpr int kCount = ImageCacheManager::kMaxConcurrentDownloads + 1;
  std::vector<std::unique_ptr<PictureServer>> servers;
  QStringList urls;

  HeldDownloads() {
    for (int s = 0; s < 4; ++s) {
      servers.push_back(std::make_unique<PictureServer>());
      servers.back()->setHolding(true);
    }
    for (int i = 0; i < kCount; ++i) {
      // i % 4 gives server 0 pictures 0, 4, ..., 20 and server 1 pictures 1, 5, 9, 13 and 17.
      PictureServer &server = *servers[i % 4];
      const QString path = QStringLiteral("/picture%1.png").arg(i);
      server.setAnswer(path, PictureServer::answer(PictureServer::png(Qt::blue)));
      urls.append(server.address(path).toString());
    }
  }
  int requestCount() const {
    int count = 0;
    for (const auto &server : servers)
      count += server->requestCount();
    return count;
  }
  // Counts requests for picture i on its own server; 0 means its download never started.
  int requestsFor(int i) const {
    return servers[i % 4]->requestCount(QStringLiteral("/picture%1.png").arg(i));
  }
  void releaseAll() {
    for (const auto &server : servers)
      server->releaseAll();
  }
};
} // namespace

// Downloads, their limit and failures, and the disk cache, seen by an observer without a view.
class ImageCacheManagerTest : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> home;

private Q_SLOTS:
  void init() {
    QuillTest::failOnUnexpectedWarnings();
    // Assigning a new QTemporaryDir deletes the previous one, so no test sees another test's cache
    // files.
    home = std::make_unique<QTemporaryDir>();
    setHomeFolder(home->path());
  }

  void downloadsBeyondTwentyWaitForASlot() {
    HeldDownloads held;
    ImageCacheManager manager;
    Recorder recorder;
    for (const QString &url : held.urls)
      manager.loadImageWithDelegate(&recorder, url);
    // QTRY_COMPARE runs the event loop while it polls, because requests reach the servers
    // asynchronously.
    QTRY_COMPARE(held.requestCount(), 20);
    QCOMPARE(manager.runningDownloadCount(), 20);
    QCOMPARE(manager.waitingDownloadCount(), 1);
    QCOMPARE(held.requestsFor(20), 0);
    QVERIFY(manager.isLoadingImage(held.urls[20]));

    // The oldest request held by server 1 is expected to be picture 1. Answering it frees a slot,
    // which the waiting picture 20 then takes.
    held.servers[1]->releaseOne();
    QTRY_COMPARE(held.requestsFor(20), 1);
    QCOMPARE(recorder.answers.size(), 1);
    QCOMPARE(recorder.answers[0].url, held.urls[1]);

    held.releaseAll();
    // All 21 answers arrive, each a blue network answer rather than a cache hit.
    QTRY_COMPARE(recorder.answers.size(), HeldDownloads::kCount);
    for (const Recorder::Answer &answer : recorder.answers) {
      QCOMPARE(answer.image.pixelColor(0, 0), QColor(Qt::blue));
      QVERIFY(!answer.usingCache);
    }
    QCOMPARE(held.requestCount(), HeldDownloads::kCount);
  }

  // The last observer of a waiting address withdraws: its download never starts.
  void withdrawnWaitingDownloadNeverStarts() {
    HeldDownloads held;
    ImageCacheManager manager;
    Recorder recorder, other;
    for (const QString &url : held.urls)
      manager.loadImageWithDelegate(&recorder, url);
    // A second observer on the waiting address, so the waiting entry has two observers.
    manager.loadImageWithDelegate(&other, held.urls[20]);
    QTRY_COMPARE(held.requestCount(), 20);
    // Removing one observer keeps the entry waiting; only removing the last one drops it.
    manager.removeObserver(&recorder, held.urls[20]);
    QVERIFY(manager.isLoadingImage(held.urls[20])); // other still waits
    manager.removeObserver(&other, held.urls[20]);
    QVERIFY(!manager.isLoadingImage(held.urls[20]));

    held.releaseAll();
    // Only the twenty running downloads answer; picture 20 is never requested.
    QTRY_COMPARE(recorder.answers.size(), 20);
    QTRY_COMPARE(manager.runningDownloadCount(), 0);
    QCOMPARE(held.requestsFor(20), 0);
    QVERIFY(other.answers.isEmpty());
  }

  void suspendedLoadingStartsNothingUntilRestored() {
    HeldDownloads held;
    ImageCacheManager manager;
    Recorder recorder;
    manager.loadImageWithDelegate(&recorder, held.urls[0]);
    QTRY_COMPARE(held.requestCount(), 1);
    // The download already on the wire goes on; only new starts wait.
    manager.suspendImageLoading();
    manager.loadImageWithDelegate(&recorder, held.urls[1]);
    held.releaseAll();
    QTRY_COMPARE(recorder.answers.size(), 1); // the running download went on
    QCOMPARE(manager.runningDownloadCount(), 0);
    QCOMPARE(manager.waitingDownloadCount(), 1);
    QCOMPARE(held.requestsFor(1), 0);

    manager.restoreImageLoading();
    QVERIFY(!manager.isImageLoadingSuspended());
    QTRY_COMPARE(recorder.answers.size(), 2);
    QCOMPARE(recorder.answers[1].url, held.urls[1]);
  }

  // A suspension nobody lifts ends at the first check past kMaxSuspension, but only when a
  // download waits for it.
  void forgottenSuspensionEndsByItself() {
    using namespace std::chrono_literals;
    HeldDownloads held;
    ImageCacheManager manager;
    Recorder recorder;
    manager.suspendImageLoading();
    // Returns an optional time, present only while loading is suspended.
    const auto suspended = manager.lastSuspendedTime();
    QVERIFY(suspended);
    // A second suspension keeps the first timestamp, so the timeout is measured from the earliest
    // call.
    manager.suspendImageLoading(); // again: the first time counts
    QCOMPARE(manager.lastSuspendedTime(), suspended);
    // The time is passed in rather than read from the clock, so the test needs no sleeping. By
    // these checks the limit lies between 4 and 6 seconds.
    manager.checkRequestQueueStatus(*suspended + 6s);
    QVERIFY(manager.isImageLoadingSuspended()); // nothing waits

    manager.loadImageWithDelegate(&recorder, held.urls[0]);
    manager.checkRequestQueueStatus(*suspended + 4s);
    QVERIFY(manager.isImageLoadingSuspended());
    QCOMPARE(manager.waitingDownloadCount(), 1);
    manager.checkRequestQueueStatus(*suspended + 6s);
    QVERIFY(!manager.isImageLoadingSuspended());
    QVERIFY(!manager.lastSuspendedTime());
    // Once the suspension lifts, the waiting download starts by itself.
    QTRY_COMPARE(held.requestsFor(0), 1);
    held.releaseAll();
    QTRY_COMPARE(recorder.answers.size(), 1);
  }

  void failedAddressIsNotFetchedAgainAtOnce() {
    PictureServer server;
    // No answer is set for /gone.png, so the server gives its default 404.
    const QString url = server.address("/gone.png").toString();
    ImageCacheManager manager;
    Recorder first, second;
    // The expectation is set before the load, because the log line is written during it.
    QuillTest::expectLogLine("remote picture not fetched", url);
    manager.loadImageWithDelegate(&first, url);
    QTRY_COMPARE(first.answers.size(), 1);
    QVERIFY(first.answers[0].image.isNull());
    QVERIFY(!manager.isLoadingImage(url));
    QCOMPARE(manager.runningDownloadCount() + manager.waitingDownloadCount(), 0);

    manager.loadImageWithDelegate(&second, url);
    // There is no QTRY here: the answer comes back inside the call, and the server sees no second
    // request.
    QCOMPARE(second.answers.size(), 1); // answered at once, from the failure record
    QVERIFY(second.answers[0].image.isNull());
    QVERIFY(!manager.isLoadingImage(url));
    QCOMPARE(server.requestCount(), 1);
    QCOMPARE(first.answers.size(), 1);
  }

  void corruptCachedFileIsFetchedAgain() {
    PictureServer server;
    server.setAnswer("/a.png", PictureServer::answer(PictureServer::png(Qt::green)));
    const QString url = server.address("/a.png").toString();
    ImageCacheManager manager;
    // The disk path is derived from the address's key, which lets the test plant a file before any
    // load.
    const QString path = manager.getPathByFileName(manager.getKeyFromUrl(url));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The first 40 bytes of a valid PNG: the header is there but the picture data is cut off.
    file.write(PictureServer::png(Qt::green).left(40));
    file.close();

    Recorder recorder;
    QuillTest::expectLogLine("cached picture unreadable, removed", path);
    manager.loadImageWithDelegate(&recorder, url);
    // The cut file counts as no hit, so no answer comes back inside the call.
    QVERIFY(recorder.answers.isEmpty());
    QVERIFY(!QFile::exists(path)); // dropped at once, not left for the next failure to read
    QTRY_COMPARE(recorder.answers.size(), 1);
    QCOMPARE(recorder.answers[0].image.pixelColor(0, 0), QColor(Qt::green));
    QCOMPARE(server.requestCount(), 1);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The downloaded bytes replaced the planted file and decode as a full green picture.
    QCOMPARE(ImageLoadOperation::decodeImage(file.readAll()).pixelColor(0, 0), QColor(Qt::green));
  }

  void pictureOverTheMemoryBudgetIsKeptOnDiskOnly() {
    ImageCacheManager manager;
    // 4100 x 4100 pixels of four bytes pass the 64 MiB budget.
    QImage big(4100, 4100, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::red);
    QImage small(4, 4, QImage::Format_ARGB32_Premultiplied);
    small.fill(Qt::red);
    manager.saveImage(small, "http://127.0.0.1/small");
    manager.saveImage(big, "http://127.0.0.1/big");
    QVERIFY(manager.isImageInMemoryCacheWithUrl("http://127.0.0.1/small"));
    QVERIFY(!manager.isImageInMemoryCacheWithUrl("http://127.0.0.1/big"));
    // The big picture is still served from disk at full size.
    QCOMPARE(manager.getImageFromCacheWithUrl("http://127.0.0.1/big").size(), big.size());
  }
};

QUILL_TEST(ImageCacheManagerTest)
#include "ImageCacheManagerTest.moc"
