/*
 * Exercises NotePage reading and saving against a book listed in the shared catalogue. Each test
 * builds a StoreFixture, makes a book holding one page with bookWithPage, then constructs NotePage
 * objects on that identifier to read what is on disk. The tests check which files save writes for
 * each mix of edited and sketched flags, and how widget records round-trip through the page JSON.
 * They also cover how broken or crafted page files read, the order of background fallbacks, and
 * the sizes and formats of stored thumbnails, backgrounds and sketches. fixture.forget clears
 * recorded changes so each comparison covers only the steps after it, and every warning must be
 * announced with expectLogLine.
 */
#include "QuillTest.h"

#include "StoreFixture.h"
#include "common/FolderPaths.h"
#include "common/PropertyList.h"
#include "store/EmojiWidgetData.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/NotePage.h"
#include "store/PhotoWidgetData.h"
#include "store/TextWidgetData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
NoteBookManager &catalogue() {
  return NoteBookManager::sharedNoteBookManager();
}

// Pairs a listed book with the identifier of its one page; tests unpack it as [book, id].
struct Book {
  NoteBookPtr book;
  QString page;
};

// The book is listed in the catalogue, so saving a page can update that book's record in the
// catalogue file, as savingWritesWhatChanged checks.
Book bookWithPage(const QString &templateName = {}) {
  auto book = std::make_shared<NoteBook>(catalogue().newNoteBookIdentifier());
  book->setTemplateName(templateName);
  catalogue().addNoteBook(book);
  const QString page = book->newPageIdentifier();
  book->addPage(NotePage(book.get(), page));
  return {book, page};
}

// One-colour premultiplied ARGB image. scale sets the device pixel ratio, so a 10x10 image at
// scale 2 has a device-independent size of 5x5.
QImage filled(int w, int h, QColor color, qreal scale = 1) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(color);
  image.setDevicePixelRatio(scale);
  return image;
}

QByteArray fileBytes(const QString &path) {
  QFile file(path);
  // A file that cannot be opened gives empty bytes, so a missing file compares as empty.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QJsonObject storedPage(const NotePage &page) {
  QFile file(page.dataPath());
  file.open(QIODevice::ReadOnly);
  // Invalid JSON, or a root that is not an object, gives an empty QJsonObject.
  return QJsonDocument::fromJson(file.readAll()).object();
}
} // namespace

class NotePageTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }
  void savingWritesWhatChanged_data() {
    // edited and sketched are the page's flags, holdSketch says whether it has a sketch image, and
    // changes lists the expected file changes with "page" and "sketch" as placeholders. dated says
    // whether the book's latest edit date moves.
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("sketched");
    QTest::addColumn<bool>("holdSketch");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<bool>("dated");
    QTest::newRow("neither") << false << false << true << QStringList() << false;
    QTest::newRow("edited") << true << false << false << QStringList{"ADD page"} << true;
    QTest::newRow("sketched") << false << true << true << QStringList{"ADD sketch"} << true;
    // The sketched flag without a picture writes nothing, yet it still dates the book and the flag
    // stays set.
    QTest::newRow("sketched, no picture") << false << true << false << QStringList() << true;
    QTest::newRow("both") << true << true << true << QStringList{"ADD page", "ADD sketch"} << true;
  }
  void savingWritesWhatChanged() {
    QFETCH(bool, edited);
    QFETCH(bool, sketched);
    QFETCH(bool, holdSketch);
    QFETCH(QStringList, changes);
    QFETCH(bool, dated);
    StoreFixture fixture;
    const auto [book, id] = bookWithPage();
    // An edit date 100 seconds in the past makes any update by save detectable.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-100);
    book->setLatestEditDate(before);
    NotePage page(book.get(), id);
    page.setPageEdited(edited);
    page.setSketched(sketched);
    if (holdSketch)
      page.setSketchImage(filled(10, 10, Qt::blue));
    fixture.forget();
    QVERIFY(page.save());
    QStringList expected;
    for (QString change : changes)
      expected.append(change.replace("page", id + ".json").replace("sketch", "sketchImage_" + id));
    QCOMPARE(fixture.fileChanges(), expected);
    // Every notification raised by save is sent by the page object itself.
    for (const Notification &n : fixture.notifications)
      QCOMPARE(n.object, static_cast<const void *>(&page));
    QCOMPARE(book->latestEditDate() != before, dated);
    QVERIFY(!page.pageEdited());
    QCOMPARE(page.sketched(), sketched && !holdSketch); // a written sketch is no longer changed
    // When dated, the first book record in the catalogue file carries the book's new edit date,
    // compared to the second.
    if (dated) {
      const QVariantMap record = PropertyList::read(NoteBookManager::cataloguePath())
                                     .toMap()
                                     .value("notebooks")
                                     .toList()
                                     .first()
                                     .toMap();
      QCOMPARE(record.value("editDate_key").toDateTime().toSecsSinceEpoch(),
               book->latestEditDate().toSecsSinceEpoch());
    }
  }

  void pageFileRoundTrips() {
    StoreFixture fixture;
    const auto [book, id] = bookWithPage();
    NotePage page(book.get(), id);
    page.setPageEdited(true);
    QVERIFY(page.save());
    QCOMPARE(storedPage(page), QJsonObject()); // no "widgets" member for no widgets

    // A photo and an emoji with a frame, rotation, index and centre set, so their dictionaryData
    // can be compared after reading back.
    auto photo = std::make_shared<PhotoWidgetData>();
    photo->setPhotoName("1370000000");
    photo->setFrame(QRectF(10, 20, 100, 50));
    photo->setRotate(0.5);
    auto emoji = std::make_shared<EmojiWidgetData>();
    emoji->setEmojiIndex(3);
    emoji->setCenter(QPointF(1, 2));
    page.setWidgets({photo, emoji});
    page.setBackgroundName("plain.png");
    page.setPageEdited(true);
    QVERIFY(page.save());
    const QJsonObject stored = storedPage(page);
    QCOMPARE(stored.value("backgroundName").toString(), QString("plain.png"));
    QCOMPARE(stored.value("widgets").toArray().size(), 2);

    NotePage read(book.get(), id);
    QCOMPARE(read.widgets().size(), size_t(2));
    QCOMPARE(read.widgets()[0]->dictionaryData(), photo->dictionaryData());
    QCOMPARE(read.widgets()[1]->dictionaryData(), emoji->dictionaryData());
    // Serialising what was read gives the same bytes as the file just written.
    QCOMPARE(read.pageFileData(read.recordTexts()), fileBytes(page.dataPath()));
    // The page is the book's only page, hence index 0.
    QCOMPARE(read.index(), 0);
  }

  void failedWritesKeepTheirFlags() {
    StoreFixture fixture;
    const auto [book, id] = bookWithPage();
    NotePage page(book.get(), id);
    page.setWidgets({std::make_shared<EmojiWidgetData>()});
    page.setPageEdited(true);
    page.setSketched(true);
    page.setSketchImage(filled(20, 20, Qt::red));
    // Both targets are blocked. Save fails and logs the sketch rename, but keeps the edited flag
    // and the sketch image and records no change.
    StoreFixture::blockPath(page.dataPath());
    StoreFixture::blockPath(page.sketchImagePath());
    fixture.forget();
    QuillTest::expectLogLine("rename into place", page.sketchImagePath());
    QVERIFY(!page.save());
    QVERIFY(page.pageEdited());
    QVERIFY(!page.sketchImage().isNull());
    QVERIFY(fixture.fileChanges().isEmpty());
    QDir(page.dataPath()).removeRecursively();
    QDir(page.sketchImagePath()).removeRecursively();
    // Once the blocks are removed the same object saves without anything being set again, because
    // the flags and the image survived the failure.
    QVERIFY(page.save());
    QVERIFY(!page.pageEdited());
    QCOMPARE(NotePage(book.get(), id).widgets().size(), size_t(1));
    // The 20x20 sketch is stored at 40x40, twice its size.
    QCOMPARE(QImage(page.sketchImagePath()).size(), QSize(40, 40));
  }

  void failedCatalogueWriteIsReported() {
    StoreFixture fixture;
    const auto [book, id] = bookWithPage();
    NotePage page(book.get(), id);
    page.setPageEdited(true);
    // An edited page also writes its book's record to the catalogue file, so blocking that file
    // alone makes save return false.
    StoreFixture::blockPath(NoteBookManager::cataloguePath());
    QuillTest::expectLogLine("open for writing",
                             NoteBookManager::cataloguePath() + ": Filename refers to a directory");
    QVERIFY(!page.save());
  }

  void badPageFilesReadAsEmpty_data() {
    QTest::addColumn<QString>("fixture");
    // Each fixture replaces the page file. An empty logged value means no parse warning is
    // expected, as with the empty file.
    QTest::addColumn<QString>("logged"); // the parse error logged, if any
    QTest::newRow("truncated") << "pages/truncated.json"
                               << "unterminated string";
    QTest::newRow("array") << "pages/array.json"
                           << "no error occurred";
    QTest::newRow("empty") << "catalogues/empty.plist"
                           << "";
    QTest::newRow("not json") << "catalogues/text.plist"
                              << "illegal value";
    QTest::newRow("picture") << "outside.png"
                             << "illegal value";
  }
  void badPageFilesReadAsEmpty() {
    QFETCH(QString, fixture);
    QFETCH(QString, logged);
    StoreFixture store;
    const auto [book, id] = bookWithPage();
    StoreFixture::install(fixture, NoteBookManager::homeForBook(*book) + "/" + id + ".json");
    if (!logged.isEmpty())
      QuillTest::expectLogLine("page: parse", "page " + id + ": " + logged);
    NotePage page(book.get(), id);
    QVERIFY(page.widgets().empty());
    QVERIFY(page.backgroundPath().isEmpty());
    QVERIFY(page.backgroundName().isEmpty());
    // Whatever the bad file held, writing the page back gives just {}.
    QCOMPARE(page.pageFileData(page.recordTexts()), QByteArray("{}"));
  }

  void wrongTypesReadAsAbsentAndEveryRecordIsKept() {
    StoreFixture fixture;
    const auto [book, id] = bookWithPage();
    StoreFixture::install("pages/wrong-types.json",
                          NoteBookManager::homeForBook(*book) + "/" + id + ".json");
    // Three records of no known kind are announced: one of kind NoSuchWidgetData and two with no
    // kind at all.
    QuillTest::expectLogLine("page: widget record of no known kind, kept as it is",
                             "NoSuchWidgetData");
    for (int i = 0; i < 2; ++i) // records without a kind
      QuillTest::expectLogLine("page: widget record of no known kind, kept as it is");
    NotePage page(book.get(), id);
    QVERIFY(page.backgroundPath().isEmpty());
    QVERIFY(page.backgroundName().isEmpty());
    // Three of the six stored records are known widgets: a text with no centre, null text and the
    // Helvetica font, an emoji with no index, and an emoji with index 4.
    QCOMPARE(page.widgets().size(), size_t(3));
    const auto &text = static_cast<const TextWidgetData &>(*page.widgets()[0]);
    QVERIFY(!text.center());
    QVERIFY(text.text().isNull());
    QCOMPARE(text.font().family(), QString("Helvetica"));
    QVERIFY(!static_cast<const EmojiWidgetData &>(*page.widgets()[1]).emojiIndex());
    QCOMPARE(*static_cast<const EmojiWidgetData &>(*page.widgets()[2]).emojiIndex(), 4);

    // Records of unknown kinds, and values this build cannot read, are written
    // back as they stood in the file, each in its place.
    QCOMPARE(page.storedRecords().size(), size_t(6));
    // The page file holds one record per line between an opening and a closing line. Joining all
    // but the first and last lines gives the records' bytes in order.
    const QList<QByteArray> lines = fileBytes(page.dataPath()).trimmed().split('\n');
    page.setPageEdited(true);
    QVERIFY(page.save());
    QByteArray expected = "{\"widgets\":[";
    for (qsizetype i = 1; i + 1 < lines.size(); ++i)
      expected += lines[i];
    // Save writes the compact form with every record, known or not, exactly as it stood.
    QCOMPARE(fileBytes(page.dataPath()), expected + "]}");
  }

  void craftedNamesStayInsideTheNotebook() {
    StoreFixture fixture;
    const auto [book, id] = bookWithPage();
    // Files the crafted names point at, outside the notebook's folder.
    const QString outside = libraryPathWithName("outside.png");
    // The same picture sits outside the library and directly in the book's home folder, so a read
    // or delete of either would show.
    StoreFixture::install("outside.png", outside);
    StoreFixture::install("outside.png", book->homePath() + "/outside.png");
    QFile crafted(StoreFixture::data("pages/crafted.json"));
    crafted.open(QIODevice::ReadOnly);
    // @OUTSIDE@ in the crafted page is replaced by the absolute path of the outside file.
    StoreFixture::writeText(book->homePath() + "/" + id + ".json",
                            crafted.readAll().replace("@OUTSIDE@", outside.toUtf8()));
    StoreFixture::writeText(book->resourcePath() + "/1370000000", "photo");

    // A background name that climbs out with ../ is rejected and logged, leaving backgroundName
    // empty.
    QuillTest::expectLogLine("page: background name",
                             "not a plain file name: ../../../outside.png");
    NotePage page(book.get(), id);
    QVERIFY(page.backgroundName().isEmpty());
    QCOMPARE(page.widgets().size(), size_t(5));
    QStringList owned;
    for (const WidgetDataPtr &record : page.widgets())
      owned += record->resourceFileNames();
    // Of the five widget records, only one claims a resource file: 1370000000, inside the resource
    // folder.
    QCOMPARE(owned, QStringList{"1370000000"});

    const QImage background = page.backgroundImage();
    QVERIFY(background.pixelColor(0, 0) != QColor(250, 0, 250)); // not the outside picture
    // With no usable name, the background falls back to the default template picture copied into
    // the resource folder.
    QCOMPARE(page.backgroundPath(), book->resourcePath() + "/template_blue_bg_01.jpg");

    fixture.forget();
    // Only files inside the notebook go: both outside.png copies remain and the photo is deleted.
    // Four changes are recorded, the photo's delete first.
    book->cleanDataForPage(page);
    QVERIFY(QFileInfo::exists(outside));
    QVERIFY(QFileInfo::exists(book->homePath() + "/outside.png"));
    QVERIFY(!QFileInfo::exists(book->resourcePath() + "/1370000000"));
    QCOMPARE(fixture.fileChanges().first(), QString("DELETE 1370000000"));
    QCOMPARE(fixture.fileChanges().size(), 4);
  }

  void backgroundFallsBackInTurn() {
    StoreFixture fixture;
    const auto [book, id] = bookWithPage("Lines");
    // A second page, so the template picture for position 1 can be checked too.
    QString second = book->newPageIdentifier();
    book->addPage(NotePage(book.get(), second));
    fixture.forget();

    // Neither path nor name: the template picture for the position, copied once.
    NotePage first(book.get(), id);
    // The first read of a page with no background copies the template's picture for position 0
    // into the resource folder and records its name and path on the page.
    QCOMPARE(first.backgroundImage().pixelColor(0, 0), QColor(10, 0, 0));
    QCOMPARE(first.backgroundName(), QString("page_10000.png"));
    QCOMPARE(first.backgroundPath(), book->resourcePath() + "/page_10000.png");
    QVERIFY(QFileInfo::exists(first.backgroundPath()));
    QCOMPARE(fixture.fileChanges(), QStringList{"ADD page_10000.png"});
    // The copy is announced by the page object that made it.
    QCOMPARE(fixture.notifications[0].object, static_cast<const void *>(&first));
    NotePage again(book.get(), id);
    again.backgroundImage();
    // A new NotePage on the same page finds the copy already there, so nothing is written again.
    QCOMPARE(fixture.fileChanges().size(), 1);
    // The page at position 1 gets its own numbered picture from the template.
    QCOMPARE(NotePage(book.get(), second).backgroundImage().pixelColor(0, 0), QColor(11, 0, 0));

    // A stale absolute path with a good name reads from the resource folder.
    NotePage stale(book.get(), id);
    stale.initDataWithJsonString(
        R"({"background":"/old/container/src/page_10000.png","backgroundName":"page_10000.png"})");
    QCOMPARE(stale.backgroundImage().pixelColor(0, 0), QColor(10, 0, 0));
    // The stale path is replaced by the resource folder joined with backgroundName.
    QCOMPARE(stale.backgroundPath(), book->resourcePath() + "/page_10000.png");
  }

  void ownBackgroundIsAJpegAtScaleTwo() {
    StoreFixture fixture;
    const auto [book, id] = bookWithPage();
    NotePage page(book.get(), id);
    fixture.forget();
    // A 100x50 image is stored as a 200x100 JPEG named <id>_bg, and no file change is recorded for
    // the write.
    QVERIFY(page.setBackground(filled(100, 50, Qt::green)));
    QCOMPARE(page.backgroundName(), id + "_bg");
    QImageReader reader(page.backgroundPath());
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QCOMPARE(reader.size(), QSize(200, 100));
    QVERIFY(fixture.fileChanges().isEmpty());
    QVERIFY(!page.backgroundImage().isNull());

    NotePage other(book.get(), book->newPageIdentifier());
    StoreFixture::blockPath(book->resourcePath() + "/" + other.identifier() + "_bg");
    QuillTest::expectLogLine("open for writing",
                             other.identifier() + "_bg: Filename refers to a directory");
    other.setBackgroundName("plain.png");
    // With the target blocked the write fails and the earlier backgroundName stays. A null image
    // also returns false.
    QVERIFY(!other.setBackground(filled(10, 10, Qt::green)));
    QCOMPARE(other.backgroundName(), QString("plain.png"));
    QVERIFY(!other.setBackground(QImage()));
  }

  void thumbnails() {
    StoreFixture fixture;
    const auto [book, id] = bookWithPage();
    NotePage page(book.get(), id);
    QVERIFY(!page.thumbCached());
    QVERIFY(page.pageThumb().isNull());
    fixture.forget();
    // A 151x190 transparent image is stored as a JPEG named thumb_<id>, recorded as one change.
    QVERIFY(page.setPageThumb(filled(151, 190, QColor(0, 0, 0, 0))));
    QCOMPARE(fixture.fileChanges(), QStringList{"ADD thumb_" + id});
    QVERIFY(page.thumbCached());
    QImageReader reader(page.thumbImagePath());
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage thumb = page.pageThumb();
    // The thumbnail reads back at 302x380 pixels, with a device-independent size of 151x190.
    QCOMPARE(thumb.size(), QSize(302, 380));
    QCOMPARE(thumb.deviceIndependentSize(), QSizeF(151, 190));
    QVERIFY(qGray(thumb.pixel(5, 5)) > 240); // clear parts are white in a JPEG
    // A null image clears thumbCached and returns true, with no recorded file change.
    QVERIFY(page.setPageThumb(QImage()));
    QVERIFY(!page.thumbCached());
    QCOMPARE(fixture.fileChanges().size(), 1);
  }

  void sketchIsStoredAtScaleTwo_data() {
    QTest::addColumn<qreal>("scale");
    // Sources at scales 1, 2 and 1.5 must all lead to the same stored sketch.
    QTest::newRow("screen of scale 1") << 1.0;
    QTest::newRow("screen of scale 2") << 2.0;
    QTest::newRow("screen of scale 1.5") << 1.5;
  }
  void sketchIsStoredAtScaleTwo() {
    QFETCH(qreal, scale);
    StoreFixture fixture;
    const auto [book, id] = bookWithPage();
    NotePage page(book.get(), id);
    // The pixel size is the layer size times scale, so the source's device-independent size always
    // equals the layer.
    const QSize pixels = (NotePage::sketchLayerSize * scale).toSize();
    QImage sketch = filled(pixels.width(), pixels.height(), Qt::transparent, scale);
    sketch.setPixelColor(pixels.width() / 2, pixels.height() / 2, QColor(255, 0, 0, 128));
    page.setSketchImage(sketch);
    page.setSketched(true);
    QVERIFY(page.save());
    QImageReader reader(page.sketchImagePath());
    QCOMPARE(reader.format(), QByteArray("png"));
    QVERIFY(QFileInfo(page.sketchImagePath()).size() < 100000); // compressed, not raw pixels
    const QImage read = NotePage(book.get(), id).sketchImage();
    // Whatever the source scale, the sketch reads back at 1514x1820 pixels with a
    // device-independent size equal to the layer.
    QCOMPARE(read.size(), QSize(1514, 1820));
    QCOMPARE(read.deviceIndependentSize(), NotePage::sketchLayerSize);
    // The PNG keeps alpha: an untouched corner reads fully transparent.
    QVERIFY(read.hasAlphaChannel());
    QCOMPARE(read.pixelColor(0, 0).alpha(), 0);
  }

  void sketchesOfOtherScalesAreStretchedToTheLayer() {
    StoreFixture fixture;
    const auto [book, id] = bookWithPage();
    NotePage page(book.get(), id);
    // A 757x910 file still reads at the layer's device-independent size, but is flagged as a
    // misfit.
    filled(757, 910, Qt::black).save(page.sketchImagePath(), "png");
    QCOMPARE(page.sketchImage().deviceIndependentSize(), NotePage::sketchLayerSize);
    QVERIFY(page.storedSketchMisfits());
    // Earlier saves wrote sketches at twice their size: read at the layer's size, rewritten at the
    // next save.
    filled(3028, 3640, Qt::black).save(page.sketchImagePath(), "png");
    const QImage oversized = page.sketchImage();
    QCOMPARE(oversized.deviceIndependentSize(), NotePage::sketchLayerSize);
    QVERIFY(page.storedSketchMisfits());
    page.setSketchImage(oversized);
    page.setSketched(true);
    QVERIFY(page.save());
    // After the save the file is 1514x1820 and no longer flagged as a misfit.
    QCOMPARE(QImageReader(page.sketchImagePath()).size(), QSize(1514, 1820));
    QCOMPARE(NotePage(book.get(), id).sketchImage().size(), QSize(1514, 1820));
    QVERIFY(!page.storedSketchMisfits());
    // A file that is not an image logs the read error and reads as a null sketch.
    StoreFixture::writeText(page.sketchImagePath(), "not a picture");
    QuillTest::expectLogLine("picture: read",
                             page.sketchImagePath() + ": Unsupported image format");
    QVERIFY(page.sketchImage().isNull());
  }

  void unsafePageIdentifiersHaveNoFiles() {
    StoreFixture fixture;
    const auto [book, id] = bookWithPage();
    // An identifier starting with ../ gets no data or sketch path. Save logs and fails, and the
    // thumbnail and background writes fail as well.
    NotePage page(book.get(), "../" + id);
    QVERIFY(page.dataPath().isEmpty());
    QVERIFY(page.sketchImagePath().isEmpty());
    page.setPageEdited(true);
    QuillTest::expectLogLine("page save: no folder for the page", "../" + id);
    QVERIFY(!page.save());
    QVERIFY(!page.setPageThumb(filled(2, 2, Qt::red)));
    QVERIFY(!page.setBackground(filled(2, 2, Qt::red)));
  }
};

QUILL_TEST(NotePageTest)
#include "NotePageTest.moc"
