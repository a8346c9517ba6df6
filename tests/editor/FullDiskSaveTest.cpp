#include "EditorFixture.h"
#include "QuillTest.h"

#include "common/AtomicFile.h"
#include "common/FolderPaths.h"
#include "common/PropertyList.h"
#include "editor/NotePageView.h"
#include "editor/PageJournalRecorder.h"
#include "editor/PhotoWidget.h"
#include "editor/TextWidget.h"
#include "sketch/PenTool.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/NotePage.h"
#include "store/PhotoWidgetData.h"
#include "store/StoredPicture.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {
// A stored widget with one file of its own in the resource folder, as a photo has.
class FileWidget : public NoteBookWidget {
public:
  FileWidget(const QRectF &frame, const QString &name) : NoteBookWidget(frame), name(name) {}
  WidgetDataPtr data() const override {
    auto record = std::make_shared<PhotoWidgetData>();
    record->setFrame(frame());
    record->setPhotoName(name);
    return record;
  }
  QStringList dataToClean() const override {
    return {resourcePath() + "/" + name, temporaryPathWithName(name)};
  }
  QString name;
};

QByteArray bytes(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The disk is full for one atomic write, the n-th from now on (0 is the next).
struct DiskFullAt {
  explicit DiskFullAt(int n) {
    setAtomicWriteHooks({[this, n](const QString &path) {
                           attempted.append(path);
                           return attempted.size() != n + 1;
                         },
                         {}});
  }
  ~DiskFullAt() { setAtomicWriteHooks({}); }
  QStringList attempted;
};

// A page with a stored photo, then a stroke, a new text box and the photo
// removed: what the save writes.
struct ChangedPage {
  ChangedPage() {
    page = f.showNewPage();
    QFile file(photoPath());
    if (file.open(QIODevice::WriteOnly))
      file.write("picture");
    file.close();
    f.page->addWidget(new FileWidget(QRectF(50, 50, 100, 100), "1000.png"));
    stored = f.page->savePageData();
    oldPage = bytes(page->dataPath());
    oldSketch = bytes(page->sketchImagePath());
    f.setCurrentTool(PenTool::sharedPenTool());
    f.drag(QPointF(100, 400), QPointF(500, 600));
    f.setCurrentTool(nullptr);
    auto *box = new TextWidget(QRectF(100, 700, 300, 80));
    box->setText(QStringLiteral("kept through a full disk"));
    f.page->addWidget(box);
    f.page->removeWidget(f.page->widgets().first());
    // The journal's own writes are done before a test counts the save's.
    f.page->journal()->waitForWritten();
  }
  QString photoPath() const { return f.resourcePath() + "/1000.png"; }

  EditorFixture f;
  NotePage *page = nullptr;
  bool stored = false;
  QByteArray oldPage, oldSketch;
};

// Which file an attempted write was for.
QString kindOf(const QString &path, const NotePage &page) {
  const QString name = QFileInfo(path).fileName();
  if (name.endsWith(".commit"))
    return QStringLiteral("commit marker");
  if (path == page.journalMarkPath() + ".staged")
    return QStringLiteral("journal mark");
  if (path == page.sketchImagePath() + ".staged")
    return QStringLiteral("sketch");
  if (path == page.dataPath() + ".staged")
    return QStringLiteral("page file");
  if (path == NoteBookManager::cataloguePath())
    return QStringLiteral("catalogue");
  if (path == page.thumbImagePath())
    return QStringLiteral("thumbnail");
  return name.endsWith(".plist") ? QStringLiteral("widget file") : path;
}
} // namespace

// Saves into a disk that fills up at each write of the save in turn: the
// stored page stays whole (old or new, never a mix), the files it lists stay,
// the page still needs saving, and once there is room again the save goes
// through.
class FullDiskSaveTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void pageSaveWritesInThisOrder() {
    ChangedPage c;
    QVERIFY(c.stored);
    DiskFullAt never(-1);
    QVERIFY(c.f.page->savePageData());
    QStringList kinds;
    for (const QString &path : std::as_const(never.attempted))
      kinds.append(kindOf(path, *c.page));
    QCOMPARE(kinds, (QStringList{"widget file", "sketch", "page file", "journal mark",
                                 "commit marker", "catalogue", "thumbnail"}));
  }

  void pageSaveSurvivesAFullDisk_data() {
    QTest::addColumn<int>("fullAt");
    QTest::addColumn<bool>("pageStored"); // the new page is in place after the failure
    QTest::addColumn<bool>("needsSave");  // the page still asks to be saved
    QTest::newRow("widget file") << 0 << false << true;
    QTest::newRow("sketch") << 1 << false << true;
    QTest::newRow("page file") << 2 << false << true;
    QTest::newRow("journal mark") << 3 << false << true;
    QTest::newRow("commit marker") << 4 << false << true;
    // The catalogue is written again with the next save of any page.
    QTest::newRow("catalogue") << 5 << true << false;
    QTest::newRow("thumbnail") << 6 << true << true;
  }
  void pageSaveSurvivesAFullDisk() {
    QFETCH(int, fullAt);
    QFETCH(bool, pageStored);
    QFETCH(bool, needsSave);
    ChangedPage c;
    QVERIFY(c.stored);
    const QByteArray oldCatalogue = bytes(NoteBookManager::cataloguePath());
    {
      DiskFullAt disk(fullAt);
      QuillTest::expectLogLine("write", "No space left on device");
      QVERIFY(!c.f.page->savePageData());
    }
    QCOMPARE(c.f.page->needSave(), needsSave);
    // The page file and its sketch change together, and only when all else
    // they need is in place.
    QCOMPARE(bytes(c.page->dataPath()) != c.oldPage, pageStored);
    QCOMPARE(bytes(c.page->sketchImagePath()) != c.oldSketch, pageStored);
    // The photo goes only with a page that no longer lists it.
    QCOMPARE(QFile::exists(c.photoPath()), !pageStored);
    QVERIFY(QDir(c.f.resourcePath()).entryList({"*.staged"}).isEmpty());
    QVERIFY(QDir(c.f.book->homePath()).entryList({"*.staged", "*.commit"}).isEmpty());
    if (fullAt == 5)
      QCOMPARE(bytes(NoteBookManager::cataloguePath()), oldCatalogue);

    // Room again: the same page saves whole.
    QVERIFY(c.f.page->savePageData());
    QVERIFY(!c.f.page->needSave());
    QVERIFY(!QFile::exists(c.photoPath()));
    QVERIFY(bytes(c.page->sketchImagePath()) != c.oldSketch);
    const std::unique_ptr<NotePage> stored = c.f.reread(c.page->identifier());
    QCOMPARE(stored->widgets().size(), size_t(1));
    QVERIFY(QFile::exists(c.page->thumbImagePath()));
  }

  // An edited photo that finds no room in the temporary folder is saved as
  // shown, never as the older picture still waiting there.
  void photoEditedOnAFullDiskIsSavedAsShown() {
    EditorFixture f;
    NotePage *page = f.showNewPage();
    QImage first(40, 30, QImage::Format_ARGB32_Premultiplied);
    first.fill(Qt::red);
    auto *photo = new PhotoWidget(first);
    f.page->addWidget(photo);
    QImage edited = first;
    edited.fill(Qt::blue);
    photo->setNewImage(first);
    {
      DiskFullAt disk(0);
      QuillTest::expectLogLine("write", "No space left on device");
      photo->setNewImage(edited);
    }
    QVERIFY(f.page->savePageData());
    const QImage stored = StoredPicture::read(f.resourcePath() + "/" + photo->imageFile())
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(stored.pixelColor(20, 15), QColor(Qt::blue));
    QVERIFY(page->thumbCached());
  }
};

QUILL_TEST(FullDiskSaveTest)
#include "FullDiskSaveTest.moc"
