#include "QuillTest.h"

#include "StoreFixture.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/NotePage.h"
#include "store/NoteSearchIndex.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
NoteBookPtr newBook(const QString &name, int pages) {
  NoteBookManager &catalogue = NoteBookManager::sharedNoteBookManager();
  auto book = std::make_shared<NoteBook>(catalogue.newNoteBookIdentifier());
  book->setName(name);
  catalogue.addNoteBook(book);
  for (int i = 0; i < pages; ++i)
    book->addPage(NotePage(book.get(), book->newPageIdentifier()));
  return book;
}

QByteArray record(const QString &className, const QString &key, const QString &text) {
  return QJsonDocument(QJsonObject{{"className", className}, {key, text}, {"center", "{100, 100}"}})
      .toJson(QJsonDocument::Compact);
}

QByteArray textBox(const QString &text) {
  return record("TextWidgetData", "text", text);
}

// Saves the page's records as the editor does (announcing the page file).
void storeRecords(const NoteBookPtr &book, int index, const QList<QByteArray> &records) {
  const std::unique_ptr<NotePage> page = book->pageAtIndex(index);
  page->setRecordTexts(records);
  page->setPageEdited(true);
  QVERIFY(page->save());
}

struct Found {
  QString notebook;
  int page;
  QString text;
  bool operator==(const Found &) const = default;
};

QList<Found> found(const NoteSearchIndex &index, const QString &query) {
  QList<Found> hits;
  for (const NoteSearchIndex::Hit &hit : index.search(query))
    hits.append({hit.notebook, hit.pageIndex, hit.text});
  return hits;
}
} // namespace

namespace QTest {
template <> char *toString(const Found &hit) {
  return qstrdup(
      qPrintable(QStringLiteral("%1/%2 %3").arg(hit.notebook).arg(hit.page).arg(hit.text)));
}
} // namespace QTest

// The shelf's search: what a save stores in any notebook is found as the
// user types, a box deleted is no longer found, case and Unicode's ways of
// writing a letter do not matter, and an index file that cannot be read is
// rebuilt from the pages.
class NoteSearchIndexTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void savedTextIsFoundAndDeletedTextIsNot() {
    StoreFixture fixture;
    const NoteBookPtr plans = newBook("Plans", 3), diary = newBook("Diary", 2);
    NoteSearchIndex index;
    index.load();
    index.waitUntilSettled();
    QCOMPARE(found(index, "quarterly"), QList<Found>());
    storeRecords(
        plans, 2,
        {textBox("Quarterly review"), record("RecordWidgetData", "title", "Quarterly call")});
    storeRecords(diary, 1, {textBox("nothing here")});
    QCOMPARE(found(index, "quarterly"),
             (QList<Found>{{plans->identifier(), 2, "Quarterly review"}}));
    QCOMPARE(found(index, "CALL"), (QList<Found>{{plans->identifier(), 2, "Quarterly call"}}));
    QCOMPARE(found(index, "diar"), (QList<Found>{{diary->identifier(), -1, "Diary"}}));
    storeRecords(plans, 2, {});
    QCOMPARE(found(index, "quarterly"), QList<Found>());
    QCOMPARE(found(index, "   "), QList<Found>());
  }

  void caseAndUnicodeFolding_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::newRow("upper case") << "Meeting notes"
                                << "MEETING";
    QTest::newRow("sharp s") << "Straße"
                             << "STRASSE";
    QTest::newRow("capital sharp s") << "STRAẞE"
                                     << "strasse";
    QTest::newRow("accent, any case") << "École"
                                      << "école";
    QTest::newRow("decomposed accent") << "e\u0301cole"
                                       << "école";
    QTest::newRow("greek final sigma") << "ΟΔΟΣ"
                                       << "οδος";
    QTest::newRow("full-width letters") << "ＱＵＩＬＬ"
                                        << "quill";
  }
  void caseAndUnicodeFolding() {
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    StoreFixture fixture;
    const NoteBookPtr book = newBook("Book", 1);
    NoteSearchIndex index;
    index.load();
    index.waitUntilSettled();
    storeRecords(book, 0, {textBox(stored)});
    QCOMPARE(found(index, typed), (QList<Found>{{book->identifier(), 0, stored}}));
  }

  // The file a start reads instead of every page; one that is cut, changed or
  // of another kind is rebuilt from the pages and written anew.
  void indexFileIsReadAndRebuiltWhenBroken_data() {
    QTest::addColumn<int>("damage"); // 0: none, else bytes cut off the end; -1: a byte changed
    QTest::newRow("whole") << 0;
    QTest::newRow("cut short") << 7;
    QTest::newRow("a byte changed") << -1;
  }
  void indexFileIsReadAndRebuiltWhenBroken() {
    QFETCH(int, damage);
    StoreFixture fixture;
    const NoteBookPtr book = newBook("Book", 2);
    storeRecords(book, 1, {textBox("kept across starts")});
    {
      NoteSearchIndex first;
      first.load();
      first.waitUntilSettled();
    }
    QByteArray bytes = StoreFixture::readBytes(NoteSearchIndex::cachePath());
    QVERIFY(bytes.startsWith("QUILLIDX"));
    if (damage > 0)
      bytes.chop(damage);
    else if (damage < 0)
      bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x20);
    StoreFixture::writeText(NoteSearchIndex::cachePath(), bytes);
    if (damage)
      QuillTest::expectLogLine("search: index unreadable, rebuilt", NoteSearchIndex::cachePath());
    NoteSearchIndex next;
    next.load();
    next.waitUntilSettled();
    QCOMPARE(found(next, "across"), (QList<Found>{{book->identifier(), 1, "kept across starts"}}));
    QVERIFY(StoreFixture::readBytes(NoteSearchIndex::cachePath()) != bytes || damage == 0);
    QCOMPARE(StoreFixture::readBytes(NoteSearchIndex::cachePath()).size() > 0, true);
  }

  // A page stored while the index is still being read is in it once it is ready.
  void pagesSavedWhileLoadingAreKept() {
    StoreFixture fixture;
    const NoteBookPtr book = newBook("Book", 1);
    NoteSearchIndex index;
    index.load();
    storeRecords(book, 0, {textBox("saved early")});
    index.waitUntilSettled();
    QCOMPARE(found(index, "early"), (QList<Found>{{book->identifier(), 0, "saved early"}}));
  }
};

QUILL_TEST(NoteSearchIndexTest)
#include "NoteSearchIndexTest.moc"
