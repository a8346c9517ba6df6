#include "QuillTest.h"

#include "StoreFixture.h"
#include "sketch/DrawMarkStroke.h"
#include "sketch/DrawPath.h"
#include "sketch/DrawPathGroup.h"
#include "store/JournalWriter.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/NotePage.h"
#include "store/PageJournal.h"
#include "store/PageRecovery.h"
#include "store/PageSaveJob.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTest>

namespace {
struct Page {
  NoteBookPtr book;
  QString id;
  std::unique_ptr<NotePage> open() const { return book->pageWithIdentifer(id); }
};

Page newPage() {
  NoteBookManager &catalogue = NoteBookManager::sharedNoteBookManager();
  auto book = std::make_shared<NoteBook>(catalogue.newNoteBookIdentifier());
  catalogue.addNoteBook(book);
  const QString id = book->newPageIdentifier();
  book->addPage(NotePage(book.get(), id));
  return {book, id};
}

// A pen stroke from one point to another, in the layer's points.
DrawablePtr stroke(QPointF from, QPointF to, QColor color = Qt::black) {
  QPainterPath path(from);
  path.lineTo(to);
  return std::make_shared<const DrawPathGroup>(
      std::vector<DrawPathPtr>{DrawPath::pathWithPath(path, color, 6, false)});
}

DrawablePtr marker(QPointF from, QPointF to) {
  QPainterPath path(from);
  path.lineTo(to);
  return std::make_shared<const DrawMarkStroke>(
      std::vector<DrawPathPtr>{DrawPath::pathWithPath(path, Qt::red, 16, false)}, 0.5);
}

// The alpha of the stored sketch at a point of the layer (0 without a sketch).
int inkAt(const NotePage &page, QPointF point) {
  const QImage sketch = page.sketchImage();
  return sketch.isNull() ? 0 : qAlpha(sketch.pixel((point * 2).toPoint()));
}

// A journal's path in a fresh home, and two strokes to write into it.
struct TwoStrokes {
  StoreFixture fixture;
  QString path = fixture.home() + "/p.journal";
  DrawablePtr a = stroke({10, 10}, {20, 20}), b = stroke({30, 30}, {40, 40});
};

QList<QRectF> framesOf(const PageJournal::Replay &replay) {
  QList<QRectF> frames;
  for (const DrawablePtr &item : replay.strokes)
    frames.append(item->frame());
  return frames;
}
} // namespace

// The page journal: what a writer appends is what a replay reads, minus the
// generations a save covered; a tail cut short reads as the entries before
// it; the start-up recovery draws the strokes onto the stored sketch, puts
// the records back, saves, and never draws a stroke twice.
class PageJournalTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void replayFollowsAddsUndoesAndRedoes() {
    const TwoStrokes t;
    const QString &path = t.path;
    const DrawablePtr &a = t.a, &b = t.b;
    {
      JournalWriter writer(path);
      writer.append(1, PageJournal::strokeAdded(1, *a));
      writer.append(1, PageJournal::strokeAdded(2, *b));
      writer.append(1, PageJournal::strokeRemoved(1));   // undo
      writer.append(1, PageJournal::strokeAdded(1, *a)); // redo: on top again
    }
    const PageJournal::Replay replay = PageJournal::replay(path, 0);
    QCOMPARE(framesOf(replay), (QList<QRectF>{b->frame(), a->frame()}));
    QCOMPARE(replay.lastGeneration, quint64(1));
    QVERIFY(!replay.records);
  }

  // Generations a save covered are skipped; compacting drops them from the
  // file, and removes it when nothing is left.
  void coveredGenerationsLeave() {
    const TwoStrokes t;
    const QString &path = t.path;
    const DrawablePtr &a = t.a, &b = t.b;
    JournalWriter writer(path);
    writer.append(1, PageJournal::strokeAdded(1, *a));
    writer.append(2, PageJournal::strokeAdded(2, *b));
    writer.append(2, PageJournal::records({{"{\"a\":1}"}, {{"t.plist", "bytes"}}}));
    writer.waitForWritten();
    QCOMPARE(framesOf(PageJournal::replay(path, 0)), (QList<QRectF>{a->frame(), b->frame()}));
    QCOMPARE(framesOf(PageJournal::replay(path, 1)), QList<QRectF>{b->frame()});
    QVERIFY(PageJournal::replay(path, 2).isEmpty());

    writer.compact(1);
    writer.waitForWritten();
    const PageJournal::Replay rest = PageJournal::replay(path, 0);
    QCOMPARE(framesOf(rest), QList<QRectF>{b->frame()});
    QCOMPARE(rest.records->texts, QList<QByteArray>{"{\"a\":1}"});
    QCOMPARE(rest.records->files.value(0).second, QByteArray("bytes"));
    writer.append(3, PageJournal::strokeAdded(3, *a)); // appended to the rewritten file
    writer.waitForWritten();
    QCOMPARE(PageJournal::replay(path, 0).strokes.size(), size_t(2));
    writer.compact(3);
    writer.waitForWritten();
    QVERIFY(!QFileInfo::exists(path));
  }

  // A crash may cut the last append anywhere, or leave junk after it.
  void brokenTailReadsAsTheEntriesBefore_data() {
    QTest::addColumn<int>("cut"); // bytes taken off the end, or -1: last byte changed
    QTest::addColumn<QString>("logged");
    QTest::newRow("inside the length") << -3 << "journal: cut short";
    QTest::newRow("inside the entry") << 5 << "journal: cut short";
    QTest::newRow("a changed byte") << -1 << "journal: broken entry";
  }
  void brokenTailReadsAsTheEntriesBefore() {
    QFETCH(int, cut);
    QFETCH(QString, logged);
    const TwoStrokes t;
    const QString &path = t.path;
    const DrawablePtr &a = t.a, &b = t.b;
    {
      JournalWriter writer(path);
      writer.append(1, PageJournal::strokeAdded(1, *a));
      writer.append(1, PageJournal::strokeAdded(2, *b));
    }
    QByteArray bytes = StoreFixture::readBytes(path);
    const qsizetype lastEntry = PageJournal::frame(PageJournal::strokeAdded(2, *b)).size();
    if (cut == -1)
      bytes.back() = char(bytes.back() ^ 0x10);
    else if (cut < 0)
      bytes.chop(lastEntry + cut); // leaves part of the length field
    else
      bytes.chop(cut);
    StoreFixture::writeText(path, bytes);
    QuillTest::expectLogLine(qPrintable(logged), path);
    QCOMPARE(framesOf(PageJournal::replay(path, 0)), QList<QRectF>{a->frame()});
  }

  void recoveryDrawsStrokesAndPutsRecordsBack() {
    StoreFixture fixture;
    const Page page = newPage();
    const QString journal = page.open()->journalPath();
    const QByteArray record =
        R"({"center":"{100, 100}","className":"TextWidgetData","text":"kept","textName":"t1"})";
    {
      JournalWriter writer(journal);
      writer.append(1, PageJournal::strokeAdded(1, *stroke({100, 100}, {200, 100})));
      writer.append(1, PageJournal::strokeAdded(2, *stroke({100, 300}, {200, 300})));
      writer.append(1, PageJournal::strokeRemoved(2));
      writer.append(1, PageJournal::records({{record}, {{"t1.plist", "styled"}}}));
    }
    const QList<PageRecovery::Recovered> recovered = PageRecovery::recoverAll();
    QCOMPARE(recovered.size(), 1);
    QCOMPARE(recovered[0].page, page.id);
    const std::unique_ptr<NotePage> stored = page.open();
    QCOMPARE(inkAt(*stored, {150, 100}), 255);
    QCOMPARE(inkAt(*stored, {150, 300}), 0);
    QCOMPARE(stored->recordTexts(), QList<QByteArray>{record});
    QCOMPARE(StoreFixture::readBytes(page.book->resourcePath() + "/t1.plist"),
             QByteArray("styled"));
    QVERIFY(!QFileInfo::exists(journal));
    QCOMPARE(StoreFixture::readBytes(stored->journalMarkPath()), QByteArray("1\n"));
    QVERIFY(PageRecovery::recoverAll().isEmpty());
  }

  // A run killed after a save stored the page and before the journal was
  // cleaned: the save's mark says so, and the stroke is not drawn again (a
  // translucent marker drawn twice would be darker).
  void recoveryAfterASaveDrawsNothingTwice() {
    StoreFixture fixture;
    const Page page = newPage();
    const QString journal = page.open()->journalPath();
    {
      JournalWriter writer(journal);
      writer.append(1, PageJournal::strokeAdded(1, *marker({100, 100}, {200, 100})));
    }
    const QByteArray left = StoreFixture::readBytes(journal);
    QVERIFY(PageRecovery::recoverPage(*page.book, page.id));
    const int once = inkAt(*page.open(), {150, 100});
    QVERIFY(once > 100 && once < 255);
    StoreFixture::writeText(journal, left);
    QVERIFY(!PageRecovery::recoverPage(*page.book, page.id));
    QCOMPARE(inkAt(*page.open(), {150, 100}), once);
    QVERIFY(!QFileInfo::exists(journal));
  }

  // Undoing a stroke already stored is journaled as the picture after it.
  void aPictureEntryReplacesTheStoredSketch() {
    StoreFixture fixture;
    const Page page = newPage();
    {
      const std::unique_ptr<NotePage> first = page.open();
      QImage inked(1514, 1820, QImage::Format_ARGB32_Premultiplied);
      inked.fill(Qt::black);
      inked.setDevicePixelRatio(2);
      first->setSketchImage(inked);
      first->setSketched(true);
      QVERIFY(first->save());
    }
    QImage blank(1514, 1820, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    {
      JournalWriter writer(page.open()->journalPath());
      writer.append(1, [blank] { return PageJournal::sketchPicture(blank); });
      writer.append(1, PageJournal::strokeAdded(1, *stroke({10, 10}, {60, 10})));
    }
    QVERIFY(PageRecovery::recoverPage(*page.book, page.id));
    const std::unique_ptr<NotePage> stored = page.open();
    QCOMPARE(inkAt(*stored, {30, 10}), 255);
    QCOMPARE(inkAt(*stored, {300, 300}), 0);
  }

  // A journal beside a page that left the notebook goes with its mark; a
  // record's file name that would leave the resource folder is refused.
  void strayJournalsAndNamesAreRefused() {
    StoreFixture fixture;
    const Page page = newPage();
    const QString home = page.book->homePath();
    StoreFixture::writeText(home + "/gone.journal", PageJournal::header(1));
    StoreFixture::writeText(home + "/gone.journaled", "3\n");
    {
      JournalWriter writer(page.open()->journalPath());
      writer.append(1, PageJournal::records({{}, {{"../../escape", "x"}}}));
    }
    QuillTest::expectLogLine("journal: widget file name refused", "../../escape");
    QCOMPARE(PageRecovery::recoverAll().size(), 1);
    QVERIFY(!QFileInfo::exists(home + "/gone.journal"));
    QVERIFY(!QFileInfo::exists(home + "/gone.journaled"));
    QVERIFY(!QFileInfo::exists(fixture.home() + "/escape"));
    QVERIFY(!QFileInfo::exists(page.book->homePath() + "/../escape"));
  }
};

QUILL_TEST(PageJournalTest)
#include "PageJournalTest.moc"
