/*
 * Exercises NoteBook against the shared NoteBookManager catalogue. Each test builds a StoreFixture
 * and creates books through the helpers below. It then checks the page list, the current page, the
 * info.plist written to disk, the file changes and events the fixture records, and the template
 * backgrounds and covers. addPages gives pages identifiers made of one letter repeated 32 times,
 * and order reads the list back as those letters, so an expected order such as "BCA" is a plain
 * string. init makes any warning not announced with QuillTest::expectLogLine fail the test.
 */
#include "QuillTest.h"

#include "StoreFixture.h"
#include "common/FolderPaths.h"
#include "common/PropertyList.h"
#include "store/BookTemplate.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/NotePage.h"
#include "store/PhotoWidgetData.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace {
// Every test goes through this one manager, so a book added by a helper is the one that
// catalogue().initData() and bookWithIdentifier later reload.
NoteBookManager &catalogue() {
  return NoteBookManager::sharedNoteBookManager();
}

// Gives the book a fresh identifier, a name and a template (empty by default), then adds it to the
// catalogue. Tests that reload through initData need books listed this way; a NoteBook built
// directly on the stack is not added.
NoteBookPtr listedBook(const QString &templateName = {}) {
  auto book = std::make_shared<NoteBook>(catalogue().newNoteBookIdentifier());
  book->setName("Book");
  book->setTemplateName(templateName);
  catalogue().addNoteBook(book);
  return book;
}

// Adds pages A, B, C, ... under identifiers "a...", "b...".
void addPages(NoteBook &book, const QString &letters) {
  // QVERIFY in a void helper returns from the helper only: a failed add stops the remaining
  // letters, while the calling test goes on to its own checks.
  for (const QChar letter : letters)
    QVERIFY(book.addPage(NotePage(&book, QString(letter).repeated(32))));
}

QString order(const NoteBook &book) {
  QString letters;
  for (int i = 0; i < book.pageCount(); ++i)
    letters += book.pageIdentifierAtIndex(i).left(1).toUpper();
  return letters;
}
} // namespace

class NoteBookTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // QtTest calls this before every test function and before each data row.
  void init() { QuillTest::failOnUnexpectedWarnings(); }
  void withoutInfoFileHasNoPages() {
    StoreFixture fixture;
    NoteBook book(catalogue().newNoteBookIdentifier());
    QCOMPARE(book.pageCount(), 0);
    // On an empty book, index 0 is out of range and gives a null page and an empty identifier
    // rather than a failure.
    QCOMPARE(book.currentPage(), 0);
    QVERIFY(!book.pageAtIndex(0));
    QVERIFY(book.pageIdentifierAtIndex(0).isEmpty());
    // Reading the empty book creates no folder. Only the addPage below writes info.plist, which
    // then holds one page entry and, under "info", the book's identifier and a page count of 1.
    QVERIFY(!QFileInfo::exists(NoteBookManager::homeForBook(book)));
    QVERIFY(book.addPage(NotePage(&book, book.newPageIdentifier())));
    const QVariantMap info = PropertyList::read(book.infoPath()).toMap();
    QCOMPARE(info.value("page_key").toList().size(), 1);
    QCOMPARE(info.value("info").toMap().value("identifier_key").toString(), book.identifier());
    QCOMPARE(info.value("info").toMap().value("pagecount_key").toLongLong(), 1);
  }

  // An unreadable info file is kept beside it and its page list rebuilt from
  // the page files, in the order they were saved.
  void unreadableInfoFileIsKeptAndItsPagesRebuilt_data() {
    // Each row installs a different broken info.plist: empty, plain text, truncated, an array at
    // the root, or a page_key that is not an array. Every row must end in the same rebuilt list.
    QTest::addColumn<QString>("fixture");
    QTest::newRow("empty") << "catalogues/empty.plist";
    QTest::newRow("text") << "catalogues/text.plist";
    QTest::newRow("truncated") << "catalogues/truncated.plist";
    QTest::newRow("array") << "catalogues/array-root.plist";
    QTest::newRow("pages not an array") << "catalogues/wrong-arrays.plist";
  }
  void unreadableInfoFileIsKeptAndItsPagesRebuilt() {
    QFETCH(QString, fixture);
    StoreFixture store;
    const QString identifier = listedBook()->identifier();
    const QString home = NoteBookManager::homeForBook(NoteBook(identifier));
    // Modification times are a day back, offset by 20, 0 and 10 minutes for a, b and c. Sorting by
    // save time gives b (0), c (10), a (20), which is the "BCA" checked after the reload.
    const QDateTime saved = QDateTime::currentDateTime().addDays(-1);
    for (const auto &[letter, minutes] : {std::pair{'a', 20}, {'b', 0}, {'c', 10}}) {
      QFile page(home + "/" + QString(32, QLatin1Char(letter)) + ".json");
      QVERIFY(page.open(QIODevice::WriteOnly));
      QVERIFY(page.write("{}") == 2 && page.flush());
      QVERIFY(page.setFileTime(saved.addSecs(60 * minutes), QFileDevice::FileModificationTime));
    }
    // A non-.json file in the folder must not be taken for a page; only the three .json files are
    // rebuilt.
    StoreFixture::writeText(home + "/notes.txt", "not a page");
    StoreFixture::install(fixture, home + "/info.plist");
    // Kept so the set-aside copy can be compared byte for byte with the broken file.
    const QByteArray before = StoreFixture::readBytes(home + "/info.plist");
    // Clears what setup recorded, so fileChanges covers only what initData does.
    store.forget();
    // The failed read is logged as a warning naming "page_key"; announcing it keeps init's check
    // from failing the test.
    QuillTest::expectLogLine("stored dictionary: read", "\"page_key\"");

    catalogue().initData();
    const NoteBookPtr book = catalogue().bookWithIdentifier(identifier);
    QCOMPARE(order(*book), QString("BCA"));
    QCOMPARE(book->currentPage(), 0);
    // Exactly one copy named info.plist.unreadable-… is kept, holding the original bytes. The only
    // recorded change is the rewritten info.plist with three pages and the book's identifier.
    QCOMPARE(store.keptCopies.size(), 1);
    QVERIFY(QFileInfo(store.keptCopies.first()).fileName().startsWith("info.plist.unreadable-"));
    QCOMPARE(StoreFixture::readBytes(store.keptCopies.first()), before);
    QCOMPARE(store.fileChanges(), QStringList{"ADD info.plist"});
    const QVariantMap info = PropertyList::read(book->infoPath()).toMap();
    QCOMPARE(info.value("page_key").toList().size(), 3);
    QCOMPARE(info.value("info").toMap().value("identifier_key").toString(), identifier);

    // The second load finds a readable file: the order stays BCA and no further copy is made.
    catalogue().initData();
    QCOMPARE(order(*catalogue().bookWithIdentifier(identifier)), QString("BCA"));
    QCOMPARE(store.keptCopies.size(), 1);
  }

  // page_key holds a string, a number and a dictionary, and currentPage_key is a string. All three
  // entries count as pages, the current page falls back to 0, and entry 1 (not a string) gives an
  // empty identifier and a page with no data path.
  void wrongTypesInTheInfoFileAreAbsent() {
    StoreFixture fixture;
    NoteBook book(catalogue().newNoteBookIdentifier());
    PropertyList::write(
        book.infoPath(),
        QVariantMap{{"page_key", QVariantList{"x", 5, QVariantMap()}}, {"currentPage_key", "two"}});
    QCOMPARE(book.currentPage(), 0);
    QCOMPARE(book.pageCount(), 3);
    QVERIFY(book.pageIdentifierAtIndex(1).isEmpty());
    const auto page = book.pageAtIndex(1);
    QVERIFY(page && page->dataPath().isEmpty());
  }

  void addingPages() {
    StoreFixture fixture;
    const NoteBookPtr book = listedBook();
    fixture.forget();
    const QString identifier = book->newPageIdentifier();
    // New identifiers are 32 lowercase hex digits, the same length the addPages helper uses.
    QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(identifier).hasMatch());
    QVERIFY(book->addPage(NotePage(book.get(), identifier)));
    // A successful add emits add_page and then page_amount, whose pageAmount attribute is the new
    // count as a string, and writes info.plist once.
    QCOMPARE(fixture.eventNames(), (QStringList{"add_page", "page_amount"}));
    QCOMPARE(fixture.lastAttributes("page_amount").value("pageAmount").toString(), QString("1"));
    QCOMPARE(fixture.fileChanges(), QStringList{"ADD info.plist"});
    fixture.forget();
    // Rejected: a duplicate identifier, a page built without an identifier, and a path-like
    // identifier. None of them changes the count or emits an event.
    QVERIFY(!book->addPage(NotePage(book.get(), identifier)));
    QVERIFY(!book->addPage(NotePage(book.get())));
    QVERIFY(!book->addPage(NotePage(book.get(), "../escape")));
    QCOMPARE(book->pageCount(), 1);
    QVERIFY(fixture.eventNames().isEmpty());
    const NotePage page(book.get(), identifier);
    // A separate NotePage object with the same identifier is found at index 0; an identifier not
    // in the book gives NoteBook::NotFound.
    QCOMPARE(book->indexOfPage(page), 0);
    QCOMPARE(book->indexOfPage(NotePage(book.get(), "ffff")), NoteBook::NotFound);
  }

  void pageIdentifiersMadeTogetherDiffer() {
    StoreFixture fixture;
    const NoteBookPtr book = listedBook();
    for (int i = 0; i < 5; ++i)
      QVERIFY(book->addPage(NotePage(book.get(), book->newPageIdentifier())));
    QCOMPARE(book->pageCount(), 5);
  }

  void failedInfoWriteAddsNoPage() {
    StoreFixture fixture;
    const NoteBookPtr book = listedBook();
    // blockPath leaves info.plist unwritable (the logged error reports a directory). addPage then
    // returns false and the count stays 0.
    StoreFixture::blockPath(book->infoPath());
    QuillTest::expectLogLine("open for writing", "Filename refers to a directory");
    QVERIFY(!book->addPage(NotePage(book.get(), book->newPageIdentifier())));
    QCOMPARE(book->pageCount(), 0);
  }

  void movingKeepsTheCurrentPage_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("current");
    // With the current page at 2 (C) in ABCD, the current index follows C. Moving D from 3 to 1
    // gives ADBC with C at 3; moving A to the end gives BCDA with C at 1; a from index of 4 is out
    // of range and changes nothing.
    QTest::newRow("3 to 1") << 3 << 1 << "ADBC" << 3;
    QTest::newRow("0 to 3") << 0 << 3 << "BCDA" << 1;
    QTest::newRow("2 to 0") << 2 << 0 << "CABD" << 0;
    QTest::newRow("0 to 1") << 0 << 1 << "BACD" << 2;
    QTest::newRow("out of range") << 4 << 0 << "ABCD" << 2;
  }
  void movingKeepsTheCurrentPage() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, order);
    QFETCH(int, current);
    StoreFixture fixture;
    NoteBookPtr book = listedBook();
    addPages(*book, "abcd");
    book->setCurrentPage(2);
    book->movePageFromIndex(from, to);
    // The local QString order hides the helper, hence the :: qualifier.
    QCOMPARE(::order(*book), order);
    QCOMPARE(book->currentPage(), current);
    // The reload must give the same order and current page, so the move has to reach info.plist.
    // The test relies on this being the only listed book, at index 0.
    catalogue().initData();
    book = catalogue().bookAtIndex(0);
    QCOMPARE(::order(*book), order);
    QCOMPARE(book->currentPage(), current);
  }

  void removingPages_data() {
    QTest::addColumn<int>("remove");
    QTest::addColumn<int>("currentBefore");
    QTest::addColumn<int>("currentAfter");
    QTest::addColumn<QString>("order");
    // Removing the current page C at 2 moves the current index to 1; removing the first page while
    // it is current keeps 0. Removing a page after the current one, or an out-of-range index,
    // leaves the current index as it was.
    QTest::newRow("current") << 2 << 2 << 1 << "ABD";
    QTest::newRow("first while first") << 0 << 0 << 0 << "BCD";
    QTest::newRow("after current") << 3 << 1 << 1 << "ABC";
    QTest::newRow("out of range") << 4 << 1 << 1 << "ABCD";
  }
  void removingPages() {
    QFETCH(int, remove);
    QFETCH(int, currentBefore);
    QFETCH(int, currentAfter);
    QFETCH(QString, order);
    StoreFixture fixture;
    const NoteBookPtr book = listedBook();
    addPages(*book, "abcd");
    book->setCurrentPage(currentBefore);
    book->removepageAtIndex(remove);
    QCOMPARE(::order(*book), order);
    QCOMPARE(book->currentPage(), currentAfter);
  }

  void removingAPageDeletesItsFiles() {
    StoreFixture fixture;
    const NoteBookPtr book = listedBook();
    const QString identifier = book->newPageIdentifier();
    QVERIFY(book->addPage(NotePage(book.get(), identifier)));
    auto page = book->pageAtIndex(0);
    // The page gets a photo widget, a saved sketch, a thumbnail, a photo resource, an "_bg" file,
    // a journal and a journal mark, so each kind of file can be checked after removal.
    auto photo = std::make_shared<PhotoWidgetData>();
    photo->setPhotoName("1370000000");
    page->setWidgets({photo});
    page->setPageEdited(true);
    QImage sketch(20, 20, QImage::Format_ARGB32);
    sketch.fill(Qt::transparent);
    page->setSketchImage(sketch);
    page->setSketched(true);
    QVERIFY(page->save());
    QVERIFY(page->setPageThumb(sketch));
    StoreFixture::writeText(book->resourcePath() + "/1370000000", "png");
    StoreFixture::writeText(book->resourcePath() + "/" + identifier + "_bg", "jpeg");
    StoreFixture::writeText(page->journalPath(), "journal");
    StoreFixture::writeText(page->journalMarkPath(), "3");
    fixture.forget();
    book->removepageAtIndex(0);
    QVERIFY(!QFileInfo::exists(page->journalPath()));
    QVERIFY(!QFileInfo::exists(page->journalMarkPath()));
    for (const QString &gone :
         {QString("/1370000000"), "/sketchImage_" + identifier, "/thumb_" + identifier})
      QVERIFY2(!QFileInfo::exists(book->resourcePath() + gone), qPrintable(gone));
    QVERIFY(!QFileInfo::exists(book->homePath() + "/" + identifier + ".json"));
    // The identifier_bg file outlives the removal, unlike the photo, sketch, thumbnail, page file,
    // journal and journal mark.
    QVERIFY(QFileInfo::exists(book->resourcePath() + "/" + identifier + "_bg"));
    // The shorter list is stored before the files go.
    QCOMPARE(fixture.fileChanges(),
             (QStringList{"ADD info.plist", "DELETE 1370000000", "DELETE sketchImage_" + identifier,
                          "DELETE thumb_" + identifier, "DELETE " + identifier + ".json"}));
    // The third recorded notification is sent by the book and names it under kNotebookIdentifier.
    QCOMPARE(fixture.notifications[2].object, static_cast<const void *>(book.get()));
    QCOMPARE(fixture.notifications[2].userInfo.value("kNotebookIdentifier").toString(),
             book->identifier());
    // Removal emits delete_page and then page_amount, matching add_page and page_amount on adding.
    QCOMPARE(fixture.eventNames(), (QStringList{"delete_page", "page_amount"}));
  }

  void failedInfoWriteKeepsTheRemovedPage() {
    StoreFixture fixture;
    const NoteBookPtr book = listedBook();
    addPages(*book, "ab");
    book->setCurrentPage(1);
    auto page = book->pageAtIndex(1);
    page->setPageEdited(true);
    QVERIFY(page->save());
    StoreFixture::blockPath(book->infoPath());
    QuillTest::expectLogLine("open for writing", "Filename refers to a directory");
    QuillTest::expectLogLine("notebook: page not removed", "info file not written");
    // With info.plist blocked, removal is refused and logged: both pages stay, B remains current,
    // and B's saved page file is not deleted.
    book->removepageAtIndex(1);
    QCOMPARE(::order(*book), QStringLiteral("AB"));
    QCOMPARE(book->currentPage(), 1);
    QVERIFY(QFileInfo::exists(page->dataPath()));
  }

  void currentPageIsStoredOnlyWhenChanged() {
    StoreFixture fixture;
    const NoteBookPtr book = listedBook();
    fixture.forget();
    // 0 is already the current page, so nothing is written.
    book->setCurrentPage(0);
    QVERIFY(fixture.fileChanges().isEmpty());
    // The value 3 is stored even though the book has no pages.
    book->setCurrentPage(3);
    QCOMPARE(fixture.fileChanges(), QStringList{"ADD info.plist"});
    QCOMPARE(PropertyList::read(book->infoPath()).toMap().value("currentPage_key").toLongLong(), 3);
  }

  // An unnamed book reports "Quill" while hasName stays false, and saveData writes that name as
  // notename_key.
  void defaultNameIsShownAndStored() {
    StoreFixture fixture;
    NoteBook book(catalogue().newNoteBookIdentifier());
    QVERIFY(!book.hasName());
    QCOMPARE(book.name(), QString("Quill"));
    QVERIFY(book.saveData());
    QCOMPARE(PropertyList::read(book.infoPath())
                 .toMap()
                 .value("info")
                 .toMap()
                 .value("notename_key")
                 .toString(),
             QString("Quill"));
  }

  void templateAndBackground() {
    StoreFixture fixture;
    // Two warnings are announced for the rejected ../outside.png name that is set further down.
    QuillTest::expectLogLine("notebook: background", "not a plain file name: ../outside.png");
    QuillTest::expectLogLine("notebook: background", "not a plain file name: ../outside.png");
    const NoteBookPtr lines = listedBook("Lines");
    QCOMPARE(lines->bookTemplate()->templateName, QString("Lines"));
    // Under Lines, page 1 has its own picture page_10001.png, while page 2 falls back to
    // lines_default.png.
    QCOMPARE(QFileInfo(lines->backgroundForPage(1)).fileName(), QString("page_10001.png"));
    QCOMPARE(QFileInfo(lines->backgroundForPage(2)).fileName(), QString("lines_default.png"));

    const NoteBookPtr unknown = listedBook("Not listed");
    // A template name that is not listed falls back to the template named 默认模板 and its blue
    // background.
    QCOMPARE(unknown->bookTemplate()->templateName, QString("默认模板"));
    QCOMPARE(unknown->backgroundForPage(0),
             resourcePathWithName("template/template_blue_bg_01.jpg"));

    // A plain file name applies to every page and is looked up in the template folder itself, not
    // in the lines subfolder.
    lines->setBackground("builtin_grid.png");
    for (int page : {0, 1, 9})
      QCOMPARE(lines->backgroundForPage(page), resourcePathWithName("template/builtin_grid.png"));
    // A name with %i is a numbered series looked up in the lines folder; page 4 resolves to
    // page_10004.png.
    lines->setBackground("page_%i.png");
    QCOMPARE(lines->backgroundForPage(4), resourcePathWithName("template/lines/page_10004.png"));
    // Past the series' last picture a page takes the template's own page.
    QCOMPARE(lines->backgroundForPage(5), resourcePathWithName("template/lines/lines_default.png"));
    // The rejected name leaves the template's own series in place, so page 0 gets page_10000.png.
    lines->setBackground("../outside.png");
    QCOMPARE(lines->backgroundForPage(0), resourcePathWithName("template/lines/page_10000.png"));
  }

  void coverIsCopiedFromTheTemplateOnce() {
    StoreFixture fixture;
    const NoteBookPtr book = listedBook("Lines");
    fixture.forget();
    // The first read copies the template's cover to coverPath, recorded as one ADD cover. Later
    // reads, from the book and from its template, return the same cached image without writing
    // again.
    const QImage cover = book->bookCover();
    QCOMPARE(cover.pixelColor(0, 0), QColor(0, 0, 99));
    QVERIFY(QFileInfo::exists(book->coverPath()));
    QCOMPARE(fixture.fileChanges(), QStringList{"ADD cover"});
    QCOMPARE(book->bookCover().cacheKey(), cover.cacheKey());
    QCOMPARE(fixture.fileChanges().size(), 1);
    QCOMPARE(book->bookTemplate()->bookCover().cacheKey(), cover.cacheKey());
  }

  void settingACoverWritesItAtScaleTwo() {
    StoreFixture fixture;
    const NoteBookPtr book = listedBook();
    QImage cover(100, 120, QImage::Format_ARGB32);
    cover.fill(Qt::darkCyan);
    fixture.forget();
    // The cover is written at twice its size, so 100x120 becomes 200x240. Setting the same image
    // again returns true with no second write.
    QVERIFY(book->setBookCover(cover));
    QVERIFY(book->setBookCover(cover)); // the same picture: nothing to write
    QCOMPARE(fixture.fileChanges(), QStringList{"ADD cover"});
    QCOMPARE(QImage(book->coverPath()).size(), QSize(200, 240));
    // With the cover path blocked, a different image fails and the cached cover stays the earlier
    // one.
    StoreFixture::blockPath(book->coverPath());
    QuillTest::expectLogLine("open for writing", "Filename refers to a directory");
    QImage other(10, 10, QImage::Format_ARGB32);
    other.fill(Qt::red);
    QVERIFY(!book->setBookCover(other));
    QCOMPARE(book->bookCover().cacheKey(), cover.cacheKey());
  }

  void aCoverThatIsNoPictureReadsAsNone() {
    StoreFixture fixture;
    const NoteBookPtr book = listedBook();
    StoreFixture::writeText(book->coverPath(), "not a picture");
    QuillTest::expectLogLine("picture: read", "Unsupported image format");
    // A cover file that is not an image logs the read error and reads as a null QImage.
    QVERIFY(book->bookCover().isNull());
  }
};

QUILL_TEST(NoteBookTest)
#include "NoteBookTest.moc"
