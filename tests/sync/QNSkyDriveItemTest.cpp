/*
 * Drives a QNSkyDriveItem tree over HTTP against a FakeSkyDrive, sometimes with a FaultyProxy in
 * between, and checks both sides. Each test gets a fresh drive, a fresh temporary folder and
 * cleared reports, and then builds the client and root item with makeTree. The tree works
 * asynchronously, so results are read from two places: the lines it writes to reports, and the
 * request log the drive keeps. Cloud files appear under Library in the temporary folder.
 */
#include "QuillTest.h"

#include "FakeSkyDrive.h"
#include "FaultyProxy.h"
#include "TreeReports.h"
#include "common/AtomicFile.h"
#include "sync/QNSkyDriveItem.h"
#include "sync/SkyDriveClient.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {
// Returns every file under the folder, hidden ones included, at any depth, as sorted relative
// paths. Sorting makes comparisons independent of iteration order. The result is an empty list
// when nothing was written.
QStringList filesBelow(const QString &folder) {
  QStringList found;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext())
    found << QDir(folder).relativeFilePath(it.next());
  found.sort();
  return found;
}
} // namespace

// The cloud tree against our SkyDrive server: reading it, making folders on the way to an
// upload, deleting, copying down, and what a crafted answer cannot do.
class QNSkyDriveItemTest : public QObject {
  Q_OBJECT
  std::unique_ptr<FakeSkyDrive> drive;
  std::unique_ptr<SkyDriveClient> client;
  std::unique_ptr<QTemporaryDir> local;
  TreeReports reports;
  // The root item borrows client.get() and &reports, so it must go before the client; cleanup
  // resets it first, and declaration order does the same on destruction.
  std::unique_ptr<QNSkyDriveItem> root;

  // Can be called again with a proxy address to rebuild the client and tree. The 2000 ms transfer
  // timeout bounds how long a cut answer can stall a test.
  void makeTree(const QUrl &address) {
    client = std::make_unique<SkyDriveClient>(address);
    client->setAccessToken(QStringLiteral("token"));
    client->setTransferTimeout(2000);
    root = std::make_unique<QNSkyDriveItem>(client.get(), client->rootId(),
                                            QStringLiteral("SkyDrive"), QStringLiteral("folder"),
                                            local->path() + QStringLiteral("/Library"), &reports);
  }
  // Polls while processing events, so network replies are delivered, for up to 10 s; it returns
  // false on timeout, which makes QVERIFY fail.
  bool waitFor(const QString &line) {
    return QTest::qWaitFor([&] { return reports.lines.contains(line); }, 10000);
  }
  // Loading is asynchronous; the "tree" report line marks the end of the whole walk.
  bool loadTree() {
    root->loadFolderContent();
    return waitFor(QStringLiteral("tree"));
  }

private Q_SLOTS:
  // Unexpected warnings fail the test, so any expected log line must be declared before the code
  // that writes it.
  void init() {
    QuillTest::failOnUnexpectedWarnings();
    drive = std::make_unique<FakeSkyDrive>();
    local = std::make_unique<QTemporaryDir>();
    reports.lines.clear();
    makeTree(drive->address());
  }
  void cleanup() {
    root.reset();
    client.reset();
  }

  // A photo in an album is read as an image, and the album counts as a folder.
  void readsTheWholeTreeDepthFirst() {
    const QString notes = drive->add(QStringLiteral("me/skydrive"), QStringLiteral("Notes"),
                                     QStringLiteral("folder"));
    const QString album = drive->add(QStringLiteral("me/skydrive"), QStringLiteral("Pictures"),
                                     QStringLiteral("album"));
    drive->add(album, QStringLiteral("sea.jpg"), QStringLiteral("photo"), "jpeg");
    const QString book = drive->add(notes, QStringLiteral("B"), QStringLiteral("folder"));
    drive->add(book, QStringLiteral("page.json"), QStringLiteral("file"), "{}");
    QVERIFY(loadTree());
    QVERIFY(root->hasFullFolderTree());
    // The log order proves depth-first reading: Notes and then its child B are listed before the
    // sibling Pictures.
    QCOMPARE(drive->log(),
             QStringList({"GET /v5.0/me/skydrive/files", "GET /v5.0/" + notes + "/files",
                          "GET /v5.0/" + book + "/files", "GET /v5.0/" + album + "/files"}));
    // A leading slash is accepted here, while itemAtPath is given a path without one.
    QNSkyDriveItem *pictures = root->folderWithPath(QStringLiteral("/Pictures"));
    QVERIFY(pictures && pictures->isFolder());
    QNSkyDriveItem *photo = root->itemAtPath(QStringLiteral("Pictures/sea.jpg"));
    QVERIFY(photo && photo->isImage() && !photo->isFolder());
    QCOMPARE(photo->diskMapPath(), local->path() + QStringLiteral("/Library/Pictures/sea.jpg"));
    QCOMPARE(root->pathOfItem(photo), QStringLiteral("Pictures/sea.jpg"));
    QCOMPARE(root->pathOfItem(root.get()), QStringLiteral("/"));
    // pathOfItem gives nullopt for an item outside the asked folder's subtree.
    QCOMPARE(pictures->pathOfItem(root->itemAtPath(QStringLiteral("Notes/B"))), std::nullopt);
    QCOMPARE(root->folderIdWithPath(QStringLiteral("Notes/B")), book);
    // A missing middle folder yields nullptr rather than a partial match.
    QCOMPARE(root->itemAtPath(QStringLiteral("Notes/missing/page.json")), nullptr);
  }

  // Only Notes exists, so B and src must be made before the upload.
  void uploadMakesTheMissingFoldersOneAfterAnother() {
    const QString notes = drive->add(QStringLiteral("me/skydrive"), QStringLiteral("Notes"),
                                     QStringLiteral("folder"));
    QVERIFY(loadTree());
    const QString picture = local->filePath(QStringLiteral("p.png"));
    QVERIFY(writeFileAtomically(picture, "picture bytes"));
    root->addFile(picture, QStringLiteral("/Notes/B/src/p.png"));
    QVERIFY(waitFor("uploaded " + picture));
    const QString book = drive->idAtPath(QStringLiteral("Notes/B"));
    const QString src = drive->idAtPath(QStringLiteral("Notes/B/src"));
    // mid(2) skips the two listings, of the root and of Notes. Each folder is made by one POST
    // into the id of the folder just created, and the PUT into the last one comes after.
    QCOMPARE(drive->log().mid(2),
             QStringList({"POST /v5.0/" + notes, "POST /v5.0/" + book,
                          "PUT /v5.0/" + src + "/files/p.png?overwrite=true"}));
    QCOMPARE(drive->filesBelow(QStringLiteral("Notes")),
             (QMap<QString, QByteArray>{{"B/src/p.png", "picture bytes"}}));
    // The same name again replaces the file: one item of that name stays.
    QVERIFY(writeFileAtomically(picture, "newer bytes"));
    // Cleared so waitFor sees the second upload's line and not the first.
    reports.lines.clear();
    root->addFile(picture, QStringLiteral("/Notes/B/src/p.png"));
    QVERIFY(waitFor("uploaded " + picture));
    // The replaced file leaves one item in the tree, not a duplicate.
    QCOMPARE(root->folderWithPath(QStringLiteral("Notes/B/src"))->files()->size(), 1);
    QCOMPARE(drive->filesBelow(QStringLiteral("Notes/B")),
             (QMap<QString, QByteArray>{{"src/p.png", "newer bytes"}}));
  }

  void deletes() {
    const QString notes = drive->add(QStringLiteral("me/skydrive"), QStringLiteral("Notes"),
                                     QStringLiteral("folder"));
    drive->add(notes, QStringLiteral("old.json"), QStringLiteral("file"), "x");
    QVERIFY(loadTree());
    const qsizetype requests = drive->log().size();
    // A path the tree does not know is reported deleted at once, synchronously, with no request
    // sent.
    root->deleteItemAtPath(QStringLiteral("/Notes/unknown.json"));
    QCOMPARE(reports.lines.last(), QStringLiteral("deleted /Notes/unknown.json"));
    QCOMPARE(drive->log().size(), requests);
    root->deleteItemAtPath(QStringLiteral("/Notes/old.json"));
    QVERIFY(waitFor(QStringLiteral("deleted /Notes/old.json")));
    QVERIFY(drive->filesBelow(QStringLiteral("Notes")).isEmpty());
    QCOMPARE(root->itemAtPath(QStringLiteral("Notes/old.json")), nullptr);
  }

  // An upload whose answer is lost may still have reached the cloud: deleting that file, unknown
  // to the tree, looks for it in its folder first and removes it, instead of counting it gone.
  void aDeleteAfterAnUnansweredUploadRemovesTheFile() {
    drive->add(QStringLiteral("me/skydrive"), QStringLiteral("Notes"), QStringLiteral("folder"));
    // The proxy calls the lambda per request and reads fault by reference, so reassigning this
    // local changes how later requests are treated.
    auto fault = FaultyProxy::Fault::None;
    FaultyProxy proxy(drive->address().port(), [&] { return fault; });
    QUrl address = proxy.address();
    // The proxy address carries no path, so the API prefix the drive's requests use is added.
    address.setPath(QStringLiteral("/v5.0"));
    makeTree(address);
    QVERIFY(loadTree());
    const QString page = local->filePath(QStringLiteral("page.json"));
    QVERIFY(writeFileAtomically(page, "page bytes"));
    // The cut answer lets the upload land on the drive while the client sees a failure: the drive
    // then holds the file and the tree does not.
    fault = FaultyProxy::Fault::CutAnswer;
    root->addFile(page, QStringLiteral("/Notes/page.json"));
    QVERIFY(waitFor("failed upload " + page));
    QCOMPARE(drive->filesBelow(QStringLiteral("Notes")).keys(), QStringList({"page.json"}));
    QCOMPARE(root->itemAtPath(QStringLiteral("Notes/page.json")), nullptr);
    fault = FaultyProxy::Fault::None;
    root->deleteItemAtPath(QStringLiteral("/Notes/page.json"));
    QVERIFY(waitFor(QStringLiteral("deleted /Notes/page.json")));
    QVERIFY(drive->filesBelow(QStringLiteral("Notes")).isEmpty());
    // Once looked for, a file the cloud lacks is gone at once again.
    const qsizetype requests = drive->log().size();
    reports.lines.clear();
    root->deleteItemAtPath(QStringLiteral("/Notes/page.json"));
    QCOMPARE(reports.lines, QStringList({"deleted /Notes/page.json"}));
    QCOMPARE(drive->log().size(), requests);
  }

  // An offset is applied: 10:56:47+0200 reads as 08:56:47 UTC. Unparsable text gives an invalid
  // QDateTime.
  void readsUpdateTimes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("instant");
    QTest::newRow("T and zone offset")
        << "2012-03-15T08:56:47+0000" << QDateTime(QDate(2012, 3, 15), QTime(8, 56, 47), Qt::UTC);
    QTest::newRow("east of Greenwich")
        << "2012-03-15T10:56:47+0200" << QDateTime(QDate(2012, 3, 15), QTime(8, 56, 47), Qt::UTC);
    QTest::newRow("not a time") << "yesterday" << QDateTime();
  }
  void readsUpdateTimes() {
    QFETCH(QString, text);
    QFETCH(QDateTime, instant);
    QCOMPARE(QNSkyDriveItem::parseUpdatedTime(text), instant);
  }

  void copiesDownOnlyPlainNamesInsideItsFolder() {
    const QString notes = drive->add(QStringLiteral("me/skydrive"), QStringLiteral("Notes"),
                                     QStringLiteral("folder"));
    const QString good =
        drive->add(notes, QStringLiteral("page.json"), QStringLiteral("file"), "ok");
    // The listing has six bad entries: a climbing name, a name with a slash, "..", a missing id, a
    // numeric name, and a non-map. Only page.json is plain.
    drive->craftListing(
        notes, {
                   QVariantMap{{"id", good}, {"name", "page.json"}, {"type", "file"}},
                   QVariantMap{{"id", good}, {"name", "../../escape.json"}, {"type", "file"}},
                   QVariantMap{{"id", good}, {"name", "a/b.json"}, {"type", "file"}},
                   QVariantMap{{"id", good}, {"name", ".."}, {"type", "folder"}},
                   QVariantMap{{"name", "no id.json"}, {"type", "file"}},
                   QVariantMap{{"id", good}, {"name", 7}, {"type", "file"}},
                   QStringLiteral("not an entry"),
               });
    // One expected log line for each of the six bad entries, declared before loading so they don't
    // fail the test.
    for (int bad = 0; bad < 6; ++bad)
      QuillTest::expectLogLine("read a cloud entry", "entry without a plain id and name left out");
    QVERIFY(loadTree());
    root->syncWithLocalFile();
    QVERIFY(waitFor(QStringLiteral("synced")));
    // Only the plain entry is copied down; nothing lands outside Library/Notes.
    QCOMPARE(filesBelow(local->path()), QStringList({"Library/Notes/page.json"}));
  }

  void aDownloadCutShortLeavesNothing() {
    const QString notes = drive->add(QStringLiteral("me/skydrive"), QStringLiteral("Notes"),
                                     QStringLiteral("folder"));
    drive->add(notes, QStringLiteral("page.json"), QStringLiteral("file"), QByteArray(4096, 'p'));
    auto fault = FaultyProxy::Fault::None;
    FaultyProxy proxy(drive->address().port(), [&] { return fault; });
    QUrl address = proxy.address();
    address.setPath(QStringLiteral("/v5.0"));
    makeTree(address);
    QVERIFY(loadTree());
    fault = FaultyProxy::Fault::CutAnswer;
    // succeeded starts true, so a false afterwards proves the callback reported failure.
    bool answered = false, succeeded = true;
    const QString save = local->path() + QStringLiteral("/Library/Notes/page.json");
    root->downLoadFileAtPath(QStringLiteral("Notes/page.json"), save,
                             [&](bool done, const QByteArray &) {
                               succeeded = done;
                               answered = true;
                             });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
    QVERIFY(!succeeded);
    // A cut-short download leaves no file, partial or otherwise, anywhere under the temporary
    // folder.
    QCOMPARE(filesBelow(local->path()), QStringList());
    // Whole, it is written.
    fault = FaultyProxy::Fault::None;
    // Reset so the wait below sees the second callback.
    answered = false;
    root->downLoadFileAtPath(QStringLiteral("Notes/page.json"), save,
                             [&](bool done, const QByteArray &) {
                               succeeded = done;
                               answered = true;
                             });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
    QVERIFY(succeeded);
    QFile file(save);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray(4096, 'p'));
  }
};

QUILL_TEST(QNSkyDriveItemTest)
#include "QNSkyDriveItemTest.moc"
