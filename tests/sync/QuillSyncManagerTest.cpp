/*
 * Exercises QuillSyncManager against a FakeSkyDrive: the per-notebook queue of ADD and DELETE
 * requests, its persistence in the sync-info property list, the network-medium gate, sign-in
 * handling, retries, dropping of bad requests, reconciliation at startup and copying down. Each
 * test wipes the library directory and gets a fresh drive. start builds a client and a manager
 * whose NetworkPolicy reads the medium field on every call, so a test changes the network by
 * assigning to that field. Queue state is checked through fileMethodsForBook and the plist file,
 * and traffic through the drive's request log.
 */
#include "QuillTest.h"

#include "FakeSkyDrive.h"
#include "FaultyProxy.h"
#include "common/AtomicFile.h"
#include "common/FolderPaths.h"
#include "common/PropertyList.h"
#include "store/FileChangeNotification.h"
#include "store/NoteBookManager.h"
#include "sync/QNSkyDriveItem.h"
#include "sync/QuillSyncManager.h"
#include "sync/SkyDriveClient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <memory>

namespace {
// The notebook used throughout; home() is its folder under the notes folder.
const QString book = QStringLiteral("com.quill.book");

QString home() {
  return NoteBookManager::notesFolder() + QLatin1Char('/') + book;
}

// Parent folders are made first, since tests write into folders that don't exist yet. A failing
// QVERIFY here fails the test but returns only from this helper.
void put(const QString &path, const QByteArray &data) {
  QDir().mkpath(QFileInfo(path).path());
  QVERIFY(writeFileAtomically(path, data));
}

// A missing file reads as "<missing>" so it can't compare equal to an empty one.
QByteArray fileBytes(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// One queue entry as stored: the file path and the method.
QVariantMap stored(const QString &path, const QString &method) {
  return {{kFilePath, path}, {kFileMethod, method}};
}
} // namespace

// The sync manager against our SkyDrive server: the queue, its file, the network rule, and the
// first sync on an empty drive.
class QuillSyncManagerTest : public QObject {
  Q_OBJECT
  std::unique_ptr<FakeSkyDrive> drive;
  NetworkPolicy::Medium medium = NetworkPolicy::Medium::WiFi;
  std::unique_ptr<QuillSyncManager> manager;

  // A default address means the drive directly; tests pass a proxy address instead. The resolver
  // maps a notebook identifier to its folder, or to an empty string when that folder doesn't
  // exist, which is why addBook for an unknown notebook leaves it unmanaged.
  void start(const QUrl &address = {}) {
    auto *client = new SkyDriveClient(address.isEmpty() ? drive->address() : address);
    client->setAccessToken(QStringLiteral("token"));
    client->setTransferTimeout(1000);
    manager = std::make_unique<QuillSyncManager>(QuillSyncManager::Setup{
        client, NetworkPolicy([this] { return medium; }),
        [](const QString &identifier) {
          const QString folder = NoteBookManager::notesFolder() + QLatin1Char('/') + identifier;
          return QFileInfo(folder).isDir() ? folder : QString();
        },
        50});
  }
  // Three files plus an empty src/deeper folder; the empty folder never gets a queue entry.
  void makeBook() {
    put(home() + QStringLiteral("/page.json"), "page");
    put(home() + QStringLiteral("/cover"), "cover");
    put(home() + QStringLiteral("/src/picture.png"), "picture");
    QDir().mkpath(home() + QStringLiteral("/src/deeper"));
  }
  // True once nothing is queued, checked for up to 20 s while events run.
  bool drained() {
    return QTest::qWaitFor([&] { return !manager->stackAvailable(); }, 20000);
  }

private Q_SLOTS:
  void init() {
    QuillTest::failOnUnexpectedWarnings();
    // Removes any queue file and notebooks left by earlier tests.
    QDir(libraryDirectory()).removeRecursively();
    drive = std::make_unique<FakeSkyDrive>();
    medium = NetworkPolicy::Medium::WiFi;
  }
  void cleanup() { manager.reset(); }

  // Mobile keeps everything queued. The queue begins with a DELETE of the notebook folder,
  // followed by an ADD for each file in path order.
  void addBookQueuesTheWholeNotebookAfterADeletion() {
    makeBook();
    medium = NetworkPolicy::Medium::Mobile;
    start();
    manager->addBook(book);
    manager->addBook(QStringLiteral("com.quill.nowhere"));
    const QVariantList queued{stored(home(), "DELETE"), stored(home() + "/cover", "ADD"),
                              stored(home() + "/page.json", "ADD"),
                              stored(home() + "/src/picture.png", "ADD")};
    QCOMPARE(manager->fileMethodsForBook(book), queued);
    QCOMPARE(manager->managedBooks(), QStringList{book});
    // Saving a page twice before its upload leaves one request for it, at the end.
    postFileChanged(kFileMethodAdd, home() + "/cover", book, nullptr);
    postFileChanged(kFileMethodAdd, home() + "/cover", book, nullptr);
    postFileChanged(kFileMethodAdd, home() + "/other", QStringLiteral("unmanaged"), nullptr);
    QCOMPARE(manager->fileMethodsForBook(book),
             QVariantList({queued[0], queued[2], queued[3], queued[1]}));
    QVERIFY(!manager->isMangagedBook(QStringLiteral("unmanaged")));
    // On a mobile network nothing moves.
    QTest::qWait(300);
    QCOMPARE(drive->log(), QStringList());
    // The queue outlives the manager.
    manager.reset();
    // A new manager reads the same queue back from the file.
    start();
    QCOMPARE(manager->fileMethodsForBook(book),
             QVariantList({queued[0], queued[2], queued[3], queued[1]}));
    // Removing a notebook is persisted too, so it stays unmanaged after a restart.
    manager->removeBook(book);
    manager.reset();
    start();
    QVERIFY(!manager->isMangagedBook(book));
  }

  void firstSyncMakesNotesThenMirrorsTheNotebook() {
    makeBook();
    start();
    manager->addBook(book);
    QVERIFY(drained());
    // On an empty drive, the root listing is followed by a POST that creates Notes.
    QCOMPARE(drive->log().mid(0, 2),
             QStringList({"GET /v5.0/me/skydrive/files", "POST /v5.0/me/skydrive"}));
    QCOMPARE(drive->filesBelow("Notes/" + book),
             (QMap<QString, QByteArray>{
                 {"cover", "cover"}, {"page.json", "page"}, {"src/picture.png", "picture"}}));
    // Later changes follow; a deletion the cloud does not know finishes at once.
    const qsizetype before = drive->log().size();
    // The cloud never had this file, so the deletion is finished without any request.
    postFileChanged(kFileMethodDelete, home() + "/never-uploaded.json", book, nullptr);
    QVERIFY(drained());
    QCOMPARE(drive->log().size(), before);
    QFile::remove(home() + "/page.json");
    postFileChanged(kFileMethodDelete, home() + "/page.json", book, nullptr);
    put(home() + "/src/picture.png", "retouched");
    postFileChanged(kFileMethodAdd, home() + "/src/picture.png", book, nullptr);
    QVERIFY(drained());
    QCOMPARE(drive->filesBelow("Notes/" + book),
             (QMap<QString, QByteArray>{{"cover", "cover"}, {"src/picture.png", "retouched"}}));
    // The manager still counts as syncing after the queue has drained.
    QVERIFY(manager->isSyncing());
  }

  // Without a sign-in nothing moves: a sync start asks for one, but not while one is under
  // way; a failed sign-in asks again at the next start, a completed one starts the sync.
  void aSyncStartAsksForASignInUnlessOneIsUnderWay() {
    makeBook();
    start();
    // The client is taken from the manager so the test can drive sign-in by hand.
    auto *client = qobject_cast<SkyDriveClient *>(manager->cloudClient());
    client->setAccessToken({});
    // With a sign-in under way, the sync start from addBook asks for nothing.
    client->beginSignIn();
    QSignalSpy asked(manager.get(), &QuillSyncManager::signInNeeded);
    manager->addBook(book);
    QTest::qWait(200);
    QCOMPARE(asked.size(), 0);
    // A failed sign-in does not ask on its own; the next startSync asks once, and the manager's
    // timer keeps asking after that.
    client->finishSignIn(false);
    QCOMPARE(asked.size(), 0);
    manager->startSync();
    QCOMPARE(asked.size(), 1);
    QTRY_VERIFY(asked.size() > 1); // the timer's starts ask too
    QVERIFY(!manager->isSyncing());
    QCOMPARE(drive->log(), QStringList());

    client->beginSignIn();
    QTest::qWait(200);
    // Measured after a second sign-in has begun, so the count must stay the same from here on.
    const qsizetype before = asked.size();
    client->setAccessToken(QStringLiteral("token"));
    // A successful sign-in starts the sync at once, with no further request for a sign-in.
    client->finishSignIn(true);
    QVERIFY(manager->isSyncing());
    QVERIFY(drained());
    QCOMPARE(drive->filesBelow("Notes/" + book).value("page.json"), QByteArray("page"));
    QCOMPARE(asked.size(), before);
  }

  // A token the drive no longer takes signs the client out: the next sync start asks for a
  // sign-in instead of failing every request for good.
  void aRefusedTokenAsksForASignInAgain() {
    makeBook();
    // The drive now accepts only "newer", so the client's "token" is refused on the first listing.
    drive->requireToken(QStringLiteral("newer"));
    start();
    QSignalSpy asked(manager.get(), &QuillSyncManager::signInNeeded);
    QuillTest::expectLogLine("SkyDrive refused the access token");
    QuillTest::expectLogLine("list a cloud folder");
    manager->addBook(book);
    QTRY_VERIFY(asked.size() > 0);
    QVERIFY(!manager->cloudClient()->isSignedIn());
    // Nothing is sent after the refused listing: the client signs out instead of going on.
    QCOMPARE(drive->log(), QStringList{"GET /v5.0/me/skydrive/files"});
  }

  // Offline, so the queue only grows. A notice posted from another thread reaches the manager
  // later through its event loop, which is why the check polls with QTRY_COMPARE.
  void aNoticeFromAWorkerThreadIsQueued() {
    makeBook();
    medium = NetworkPolicy::Medium::Offline;
    start();
    manager->addBook(book);
    QThread *worker = QThread::create(
        [] { postFileChanged(kFileMethodAdd, home() + "/page.json", book, nullptr); });
    worker->start();
    QVERIFY(worker->wait(5000));
    delete worker;
    QTRY_COMPARE(manager->fileMethodsForBook(book).last(),
                 QVariant(stored(home() + "/page.json", "ADD")));
  }

  // The counter rises once per request. Requests 2, 4, up to 12, get a server error, which makes
  // six faults; the first one, the listing, passes. All three files still arrive, so every failed
  // request stayed queued and was sent again.
  void failedRequestsStayQueuedAndAreRetried() {
    makeBook();
    // After the listing, every other request of the first dozen fails.
    int request = 0;
    FaultyProxy proxy(drive->address().port(), [&] {
      ++request;
      return request <= 12 && request % 2 == 0 ? FaultyProxy::Fault::ServerError
                                               : FaultyProxy::Fault::None;
    });
    QUrl address = proxy.address();
    address.setPath(QStringLiteral("/v5.0"));
    start(address);
    manager->addBook(book);
    QVERIFY(drained());
    QCOMPARE(proxy.faultsInjected(), 6);
    QCOMPARE(drive->filesBelow("Notes/" + book).size(), 3);
  }

  // Each row is a queued entry that must be dropped: an unknown method, a path outside the
  // library, a path climbing out by "..", and a file inside the library but beside the notes
  // folder.
  void badRequestsAreDropped_data() {
    QTest::addColumn<QVariantMap>("request");
    QTest::newRow("another method") << stored(home() + "/page.json", "MOVE");
    QTest::newRow("outside the library") << stored(QStringLiteral("/etc/passwd"), "ADD");
    QTest::newRow("leaving it by ..") << stored(home() + "/../../../../etc/passwd", "ADD");
    QTest::newRow("beside the notes folder")
        << stored(libraryPathWithName(QStringLiteral("Preferences/Quill.ini")), "ADD");
  }
  void badRequestsAreDropped() {
    QFETCH(QVariantMap, request);
    // Quill.ini really exists, so the last row would upload something if it were not dropped.
    put(libraryPathWithName(QStringLiteral("Preferences/Quill.ini")), "[General]");
    put(home() + "/page.json", "page");
    QVERIFY(PropertyList::write(
        QuillSyncManager::syncInfoPath(),
        QVariantMap{{book, QVariantList{request, stored(home() + "/page.json", "ADD")}}}));
    start();
    QVERIFY(drained());
    // Only the valid second entry reaches the drive.
    QCOMPARE(drive->filesBelow(QStringLiteral("/")),
             (QMap<QString, QByteArray>{{"Notes/" + book + "/page.json", "page"}}));
  }

  // Empty and truncated files are reported by the property-list parser; a wrong top level or a
  // non-map entry is reported by the queue reader.
  void anUnreadableQueueFileReadsAsEmptyAndStaysUntilTheNextChange_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QByteArray>("label");
    QTest::addColumn<QString>("logged");
    const QByteArray parse = "property list: parse", queue = "read the sync queue";
    const QString unreadable = QStringLiteral("is empty or not a property list");
    QTest::newRow("empty") << QByteArray() << parse << unreadable;
    QTest::newRow("truncated") << QByteArray("<?xml version=\"1.0\"?><plist><dict><key>a</key><arr")
                               << parse << unreadable;
    QTest::newRow("not a dictionary")
        << QByteArray("<?xml version=\"1.0\"?><plist><array/></plist>") << queue
        << QStringLiteral("SyncInfo.plist: not a dictionary");
    QTest::newRow("malformed request")
        << QByteArray("<?xml version=\"1.0\"?><plist><dict><key>b</key><array><string>x</string>"
                      "</array></dict></plist>")
        << queue << QStringLiteral("b: malformed request left out");
  }
  void anUnreadableQueueFileReadsAsEmptyAndStaysUntilTheNextChange() {
    QFETCH(QByteArray, contents);
    QFETCH(QByteArray, label);
    QFETCH(QString, logged);
    put(QuillSyncManager::syncInfoPath(), contents);
    QuillTest::expectLogLine(label.constData(), logged);
    // Mobile keeps the queue from being sent, so the file is touched only by the next change.
    medium = NetworkPolicy::Medium::Mobile;
    start();
    QVERIFY(!manager->stackAvailable());
    QTest::qWait(100);
    // Starting does not rewrite the unreadable file; the 100 ms wait gives any write a chance to
    // happen first.
    QCOMPARE(fileBytes(QuillSyncManager::syncInfoPath()), contents);
    makeBook();
    manager->addBook(book);
    // Adding the notebook rewrites the file with its four entries: one DELETE and three ADDs.
    QCOMPARE(
        PropertyList::read(QuillSyncManager::syncInfoPath()).toMap().value(book).toList().size(),
        4);
  }

  // A kill between writing a file and queueing its notice: the next start finds the file
  // missing in the cloud, or there with another length, and uploads it. Files of the same length
  // are not sent again, nothing local is deleted and unmanaged notebooks stay home.
  void filesWrittenWithoutANoticeAreUploadedAtTheNextStart_data() {
    // Replacing the drive loses the first upload. With the copy kept, cover (5 bytes changed to
    // 14) and new.json are sent, while page.json ("page" to "PAGE", the same length) is not. With
    // the copy lost, all four files are sent.
    QTest::addColumn<bool>("emptiedDrive");
    QTest::addColumn<QStringList>("uploaded");
    QTest::newRow("the drive kept its copy") << false << QStringList{"cover", "new.json"};
    QTest::newRow("the drive lost its copy")
        << true << QStringList{"cover", "new.json", "page.json", "picture.png"};
  }
  void filesWrittenWithoutANoticeAreUploadedAtTheNextStart() {
    QFETCH(bool, emptiedDrive);
    QFETCH(QStringList, uploaded);
    makeBook();
    start();
    manager->addBook(book);
    QVERIFY(drained());
    manager.reset();
    if (emptiedDrive)
      drive = std::make_unique<FakeSkyDrive>();
    const QString notes = NoteBookManager::notesFolder();
    put(home() + "/new.json", "written, never noticed");
    put(home() + "/cover", "a longer cover");
    put(home() + "/page.json", "PAGE");
    put(notes + "/com.quill.unmanaged/page.json", "not mirrored");
    // Only requests after the restart count.
    const qsizetype before = drive->log().size();
    start();
    QTRY_COMPARE_WITH_TIMEOUT(drive->filesBelow("Notes/" + book).value("new.json"),
                              QByteArray("written, never noticed"), 10000);
    QVERIFY(drained());
    QStringList puts;
    for (const QString &line : drive->log().mid(before))
      if (line.startsWith("PUT "))
        puts << line.section('/', -1).section('?', 0, 0);
    puts.sort();
    QCOMPARE(puts, uploaded);
    const QMap<QString, QByteArray> cloud = drive->filesBelow("Notes/" + book);
    QCOMPARE(cloud.value("cover"), QByteArray("a longer cover"));
    QCOMPARE(cloud.value("src/picture.png"), QByteArray("picture"));
    // The unmanaged notebook is never mirrored.
    QVERIFY(drive->idAtPath("Notes/com.quill.unmanaged").isEmpty());
    QCOMPARE(fileBytes(home() + "/page.json"), QByteArray("PAGE"));
    QCOMPARE(fileBytes(home() + "/new.json"), QByteArray("written, never noticed"));
    // The uploads made at startup leave the saved queue empty.
    QCOMPARE(PropertyList::read(QuillSyncManager::syncInfoPath()).toMap().value(book).toList(),
             QVariantList());
  }

  // The cloud holds a file only it has, a stale copy of a file deleted locally (with a DELETE
  // queued for it), a SyncInfo.plist, an unmanaged notebook folder and a Preferences folder.
  void copiesDownOnlyWhatNoQueuedChangeConcerns() {
    makeBook();
    const QString notes = drive->add("me/skydrive", "Notes", "folder");
    const QString folder = drive->add(notes, book, "folder");
    drive->add(folder, "cloud-only.json", "file", "from the cloud");
    drive->add(folder, "deleted-here.json", "file", "stale");
    drive->add(notes, "SyncInfo.plist", "file", "crafted queue");
    drive->add(notes, "com.quill.unmanaged", "folder");
    drive->add("me/skydrive", "Preferences", "folder");
    put(QuillSyncManager::syncInfoPath(),
        PropertyList::toXml(
            QVariantMap{{book, QVariantList{stored(home() + "/deleted-here.json", "DELETE")}}}));
    start();
    QVERIFY(drained());
    // Polled because the copy-down can finish after the queue has drained.
    QTRY_COMPARE(fileBytes(home() + "/cloud-only.json"), QByteArray("from the cloud"));
    // The queued DELETE keeps the stale copy from being brought back.
    QVERIFY(!QFile::exists(home() + "/deleted-here.json"));
    QCOMPARE(fileBytes(home() + "/page.json"), QByteArray("page"));
    // The cloud's SyncInfo.plist does not replace the local queue file.
    QVERIFY(fileBytes(QuillSyncManager::syncInfoPath()) != "crafted queue");
    QVERIFY(!QFile::exists(NoteBookManager::notesFolder() + "/com.quill.unmanaged"));
  }
};

QUILL_TEST(QuillSyncManagerTest)
#include "QuillSyncManagerTest.moc"
