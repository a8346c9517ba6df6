/*
 * Checks that QNBookmarkManager keeps bookmarks and history in a property-list file and reads them
 * back. Because init deletes the file before every test, each store starts from nothing. A second
 * manager opened on the same path shows what the first one wrote. The tests cover duplicate
 * addresses, ordering, out-of-range indices, an exact round trip of odd characters, unreadable or
 * malformed files, and the file appearing only once something changes.
 */
#include "QuillTest.h"

#include "common/PropertyList.h"
#include "excerpt/QNBookmark.h"
#include "excerpt/QNBookmarkManager.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
QStringList urls(const QVariantList &list) {
  QStringList out;
  for (const QVariant &entry : list)
    out << entry.toMap().value("url").toString();
  return out;
}

// Asks for every index below bookmarkCount and assumes each one returns a bookmark.
QStringList bookmarkUrls(const QNBookmarkManager &store) {
  QStringList out;
  for (int i = 0; i < store.bookmarkCount(); ++i)
    out << store.bookmarkAtIndex(i)->url();
  return out;
}

// A missing or unopenable file gives empty bytes.
QByteArray fileBytes(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class BookmarkStoreTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // The temporary folder is a member shared by every test in the object, so the previous test's
  // file has to be removed here.
  void init() {
    QuillTest::failOnUnexpectedWarnings();
    QVERIFY(dir.isValid());
    path = dir.filePath("bookmark.plist");
    QFile::remove(path);
  }

  void bookmarksAreAddedListedAndDeleted() {
    QNBookmarkManager store(path);
    store.addBookmark(QNBookmark("http://a.test/", "A"));
    store.addBookmark(QNBookmark("http://b.test/", "B"));
    // Adding an address that is already stored moves it to the end with its new title: a, b, a
    // becomes b, then a titled "A again".
    store.addBookmark(QNBookmark("http://a.test/", "A again"));
    QCOMPARE(bookmarkUrls(store), QStringList({"http://b.test/", "http://a.test/"}));
    QCOMPARE(store.bookmarkAtIndex(1)->title(), QString("A again"));
    QVERIFY(!store.bookmarkAtIndex(2));
    QVERIFY(!store.bookmarkAtIndex(-1));

    // Indices outside 0..count-1 are ignored instead of removing anything.
    store.removeBookmarkAtIndex(5);
    store.removeBookmarkAtIndex(-1);
    QCOMPARE(store.bookmarkCount(), 2);
    store.removeBookmarkAtIndex(0);
    QCOMPARE(bookmarkUrls(store), QStringList({"http://a.test/"}));
    // A new manager on the same path sees the removal, so the change is already on disk.
    QCOMPARE(bookmarkUrls(QNBookmarkManager(path)), QStringList({"http://a.test/"}));
  }

  void historyKeepsTheLatestVisitInFront() {
    QNBookmarkManager store(path);
    // Visiting a again moves it to the front without a duplicate: a, b, c, a becomes a, c, b.
    for (const char *url : {"http://a.test/", "http://b.test/", "http://c.test/", "http://a.test/"})
      store.addHistory(QNBookmark(url, "t"));
    QCOMPARE(urls(store.histories()),
             QStringList({"http://a.test/", "http://c.test/", "http://b.test/"}));

    store.addBookmark(QNBookmark("http://kept.test/", "kept"));
    store.cleanHistory();
    QVERIFY(store.histories().isEmpty());
    QCOMPARE(store.bookmarkCount(), 1);
    // Clearing the history removes the "history" key from the file and leaves the bookmark in
    // place.
    QVERIFY(!QNBookmarkManager(path).data().contains("history"));
  }

  // The file as another program reads it: a dictionary of two arrays of {url, title}.
  void theFileRoundTrips() {
    {
      // The block ends this store before the file is read, so the checks read the file on its own.
      QNBookmarkManager store(path);
      store.addBookmark(QNBookmark("https://b.test/x?q=1&r=<2>", "Bé & \"quoted\""));
      store.addHistory(QNBookmark("http://h1.test/", "one"));
      store.addHistory(QNBookmark("http://h2.test/", "two"));
    }
    const QVariantMap onDisk = PropertyList::read(path).toMap();
    // Ampersands, angle brackets, accents and quotes come back exactly as written.
    QCOMPARE(onDisk.value("bookmark").toList().first().toMap(),
             QVariantMap({{"url", "https://b.test/x?q=1&r=<2>"}, {"title", "Bé & \"quoted\""}}));
    // On disk the history is stored newest first, as in memory.
    QCOMPARE(urls(onDisk.value("history").toList()),
             QStringList({"http://h2.test/", "http://h1.test/"}));

    const QNBookmarkManager again(path);
    QCOMPARE(again.data(), onDisk);
    QCOMPARE(again.bookmarkAtIndex(0)->title(), QString("Bé & \"quoted\""));
  }

  void unreadableFilesReadAsEmptyAndStayUntilAChange_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("logLabel");
    QTest::newRow("empty") << QByteArray() << QByteArray("property list: parse");
    // A file cut off partway through does not parse.
    QTest::newRow("corrupt") << QByteArray("<?xml version=\"1.0\"?><plist><dict><key>bo")
                             << QByteArray("property list: parse");
    // This file parses, but its top level is a list, so the failure is logged under the bookmarks
    // label.
    QTest::newRow("not a dictionary")
        << PropertyList::toXml(QVariantList{QVariantMap{{"url", "http://x.test/"}}})
        << QByteArray("bookmarks: read");
  }
  void unreadableFilesReadAsEmptyAndStayUntilAChange() {
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, logLabel);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    // The log line has to be expected before construction, because the file is read there.
    QuillTest::expectLogLine(logLabel.constData());
    QNBookmarkManager store(path);
    QCOMPARE(store.bookmarkCount(), 0);
    QVERIFY(store.histories().isEmpty());
    QVERIFY(!store.bookmarkAtIndex(0));
    store.removeBookmarkAtIndex(0);
    // An unreadable file is left byte for byte as it was while nothing has changed.
    QCOMPARE(fileBytes(path), content);

    store.addHistory(QNBookmark("http://new.test/", "new"));
    // The first real change replaces the unreadable file with one that reads back.
    QCOMPARE(urls(QNBookmarkManager(path).histories()), QStringList({"http://new.test/"}));
  }

  void entriesThatAreNotDictionariesAreSkipped() {
    // A string among the bookmarks and a history that is not a list are both skipped, and the
    // valid entry is kept.
    QVERIFY(PropertyList::write(
        path,
        QVariantMap{{"bookmark", QVariantList{"junk", QVariantMap{{"url", "http://ok.test/"}}}},
                    {"history", "not a list"}}));
    QNBookmarkManager store(path);
    QCOMPARE(bookmarkUrls(store), QStringList({"http://ok.test/"}));
    QVERIFY(store.histories().isEmpty());
  }

  void aMissingFileIsMadeAtTheFirstChange() {
    QNBookmarkManager store(path);
    QCOMPARE(store.bookmarkCount(), 0);
    // Opening a store on a missing file does not create it.
    QVERIFY(!QFile::exists(path));
    store.addBookmark(QNBookmark("http://a.test/", "A"));
    QVERIFY(QFile::exists(path));
  }

private:
  QTemporaryDir dir;
  QString path;
};

QUILL_TEST(BookmarkStoreTest)
#include "BookmarkStoreTest.moc"
