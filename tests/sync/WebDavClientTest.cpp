/*
 * Tests the WebDAV side of sync in two ways. WebDavListing::entries parses a hand-built PROPFIND
 * multistatus answer and must keep only direct children of the listed folder and reject a
 * truncated document. A WebDavClient drives a QNSkyDriveItem tree against a live rclone server
 * through load, upload, sync down and delete, and TreeReports records each step for the test to
 * wait on.
 */
#include "QuillTest.h"

#include "RcloneWebDav.h"
#include "TreeReports.h"
#include "common/AtomicFile.h"
#include "sync/QNSkyDriveItem.h"
#include "sync/WebDavClient.h"
#include "sync/WebDavListing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Builds one multistatus entry: folders carry a collection type and no length, files carry a fixed
// length of 10, and all share one modification date.
QByteArray response(const QByteArray &href, bool folder) {
  return "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop><d:resourcetype>" +
         (folder ? "<d:collection/>" : "") +
         "</d:resourcetype><d:getlastmodified>Sun, 13 Dec 2026 14:43:37 GMT</d:getlastmodified>" +
         (folder ? "" : "<d:getcontentlength>10</d:getcontentlength>") +
         "</d:prop></d:propstat></d:response>";
}

QByteArray fileBytes(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
} // namespace

// The WebDAV drive against Debian's rclone, and what its listings may name.
class WebDavClientTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void listingsNameOnlyDirectChildren() {
    // Of the eight entries, only three survive: the listed folder itself, "..", the encoded escape
    // path, a grandchild and the foreign prefix are all dropped. An absolute URL whose path lies
    // under /dav/Notes/ is kept.
    const QByteArray answer =
        "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\">" + response("/dav/Notes/", true) +
        response("/dav/Notes/B/", true) + response("/dav/Notes/a%20page.json", false) +
        response("/dav/Notes/..", true) + response("/dav/Notes/x%2F..%2F..%2Fescape", false) +
        response("/dav/Notes/B/deeper.json", false) + response("/elsewhere/file", false) +
        response("http://127.0.0.1:1/dav/Notes/full.json", false) + "</d:multistatus>";
    const std::optional<QVariantList> entries =
        WebDavListing::entries(answer, QStringLiteral("/dav/Notes/"), QStringLiteral("Notes"));
    QVERIFY(entries);
    QStringList ids;
    for (const QVariant &entry : *entries)
      ids << entry.toMap().value("id").toString() + " " + entry.toMap().value("type").toString();
    // Ids take the name given as the last argument as their prefix and are percent-decoded, so
    // "a%20page.json" becomes "Notes/a page.json".
    QCOMPARE(ids,
             QStringList({"Notes/B folder", "Notes/a page.json file", "Notes/full.json file"}));
    QCOMPARE(entries->first().toMap().value("updated_time"), QVariant("2026-12-13T14:43:37+0000"));
    // Files carry their length, folders none.
    QCOMPARE(entries->at(1).toMap().value("size"), QVariant(qint64(10)));
    QVERIFY(!entries->first().toMap().contains("size"));
    // A cut-off document gives nullopt rather than an empty list, so a broken answer is not
    // mistaken for an empty folder.
    QCOMPARE(WebDavListing::entries("<d:multistatus xmlns:d=\"DAV:\"><d:resp", "/", {}),
             std::nullopt);
  }

  void mirrorsThroughTheTree() {
    RcloneWebDav server;
    QVERIFY(server.isReady());
    QDir().mkpath(server.folder() + "/Notes/B");
    QVERIFY(writeFileAtomically(server.folder() + "/Notes/B/a page.json", "cloud page"));
    WebDavClient client(server.address());
    client.setTransferTimeout(5000);
    const QTemporaryDir local;
    TreeReports reports;
    QNSkyDriveItem root(&client, client.rootId(), "SkyDrive", "folder", local.path(), &reports);
    const auto waitFor = [&](const QString &line) {
      return QTest::qWaitFor([&] { return reports.lines.contains(line); }, 10000);
    };
    // Loading the root walks the whole remote tree, and "tree" is reported once the tree is fully
    // loaded.
    root.loadFolderContent();
    QVERIFY(waitFor("tree"));
    QVERIFY(root.itemAtPath("Notes/B/a page.json"));
    // The size 10 is the length in bytes of "cloud page".
    QCOMPARE(root.itemAtPath("Notes/B/a page.json")->size(), 10);

    const QString picture = local.filePath("p.png");
    QVERIFY(writeFileAtomically(picture, "picture"));
    // Neither C nor src exists on the server yet; the check below shows the upload still lands at
    // the full path.
    root.addFile(picture, "/Notes/C/src/p.png");
    QVERIFY(waitFor("uploaded " + picture));
    QCOMPARE(fileBytes(server.folder() + "/Notes/C/src/p.png"), QByteArray("picture"));

    // Syncing brings the cloud page down into the matching path under the local folder.
    root.syncWithLocalFile();
    QVERIFY(waitFor("synced"));
    QCOMPARE(fileBytes(local.path() + "/Notes/B/a page.json"), QByteArray("cloud page"));

    // Deleting a folder path removes the folder and the page inside it from the server.
    root.deleteItemAtPath("/Notes/B");
    QVERIFY(waitFor("deleted /Notes/B"));
    QVERIFY(!QFile::exists(server.folder() + "/Notes/B"));
  }
};

QUILL_TEST(WebDavClientTest)
#include "WebDavClientTest.moc"
