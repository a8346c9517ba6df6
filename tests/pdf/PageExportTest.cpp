/*
 * Checks PageExport::write on the tutorial notebook and on a two-page notebook built in the test.
 * Each test makes a fresh PdfFixture, exports chosen page indices as PDF or PNG, then reads the
 * output back: QPdfDocument for page count, size and text, QImage for PNG files. The checks cover
 * that the notes files are byte-for-byte unchanged after export, that PDF pixels match PNG pixels
 * within JPEG tolerance, that PNG export makes one numbered file per page, and that an
 * out-of-range index fails with a message and writes nothing.
 */
#include "QuillTest.h"

#include "PdfFixture.h"
#include "pdf/PageExport.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/NotePage.h"
#include "store/TextWidgetData.h"

#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QRegularExpression>
#include <QTest>

namespace {
// Strips every whitespace character, so comparisons ignore how PDF text extraction breaks lines or
// spaces words; the text is taken by value because remove changes the string in place.
QString withoutSpace(QString text) {
  return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// Whether two colours differ by at most what JPEG leaves on flat areas.
bool alike(const QColor &a, const QColor &b) {
  // Each channel may differ by up to 24 and alpha is ignored: (200,30,30) against (185,40,22)
  // passes, against (170,30,30) fails.
  return qAbs(a.red() - b.red()) <= 24 && qAbs(a.green() - b.green()) <= 24 &&
         qAbs(a.blue() - b.blue()) <= 24;
}
} // namespace

class PageExportTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void pdfHasOnePagePerPageWithTheTextBoxesText() {
    PdfFixture fixture;
    fixture.installTutorial();
    const auto book = NoteBookManager::sharedNoteBookManager().bookAtIndex(0);
    // More than one page is needed so the per-page loop checks past the first page.
    QVERIFY(book && book->pageCount() > 1);
    QList<int> all;
    for (int i = 0; i < book->pageCount(); ++i)
      all.append(i);
    // Snapshot of every notes file and its bytes before export, compared afterwards to show export
    // writes nothing into the notebook store.
    const QMap<QString, QByteArray> notes = fixture.notesFiles();
    const QString output = fixture.path("tutorial.pdf");
    QString error;
    QVERIFY2(PageExport::write(*book, all, PageExport::Format::Pdf, output, &error),
             qPrintable(error));
    QCOMPARE(fixture.notesFiles(), notes);
    QPdfDocument pdf;
    QCOMPARE(pdf.load(output), QPdfDocument::Error::None);
    QCOMPARE(pdf.pageCount(), book->pageCount());
    for (int i = 0; i < book->pageCount(); ++i) {
      // Every page has the same 757 by 950 point size.
      QCOMPARE(pdf.pagePointSize(i).toSize(), QSize(757, 950));
      const QString text = withoutSpace(pdf.getAllText(i).text());
      int boxes = 0;
      // Only text boxes count; each box's stripped text must occur as one run in the page's
      // stripped text, whatever the order of boxes.
      for (const auto &record : book->pageAtIndex(i)->widgets()) {
        if (const auto *box = dynamic_cast<const TextWidgetData *>(record.get())) {
          ++boxes;
          QVERIFY2(text.contains(withoutSpace(box->text())), qPrintable(box->text()));
        }
      }
      // Only the first page must hold a text box; later pages without one pass with nothing
      // checked.
      QVERIFY(i > 0 || boxes > 0);
    }
  }

  // A handwritten page reads in the PDF as in the PNG: the ink where it was
  // drawn (only the inked part of the sketch is embedded) over the paper.
  void pdfShowsTheInkWhereThePngDoes() {
    PdfFixture fixture;
    NoteBookManager &manager = NoteBookManager::sharedNoteBookManager();
    // A new empty notebook registered with the shared manager, so pages saved under it have a
    // home.
    auto book = std::make_shared<NoteBook>(manager.newNoteBookIdentifier());
    QVERIFY(manager.addNoteBook(book));
    QStringList identifiers;
    // The first page gets a red bar spanning x 601 to 800 and y 803 to 842; the second gets an
    // empty rectangle, so its sketch stays fully transparent.
    for (const QRect &ink : {QRect(601, 803, 200, 40), QRect()}) {
      NotePage page(book.get(), book->newPageIdentifier());
      QImage sketch((NotePage::sketchLayerSize * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
      sketch.fill(Qt::transparent);
      QPainter(&sketch).fillRect(ink, QColor(200, 30, 30));
      page.setSketchImage(sketch);
      page.setSketched(true);
      page.setPageEdited(true);
      QVERIFY(page.save());
      identifiers.append(page.identifier());
    }
    // Pages are saved first and then added by identifier in order, so index 0 is the inked page.
    QVERIFY(book->addPages(identifiers));
    QString error;
    QVERIFY2(
        PageExport::write(*book, {0, 1}, PageExport::Format::Pdf, fixture.path("ink.pdf"), &error),
        qPrintable(error));
    QVERIFY2(
        PageExport::write(*book, {0, 1}, PageExport::Format::Png, fixture.path("ink.png"), &error),
        qPrintable(error));
    QPdfDocument pdf;
    QCOMPARE(pdf.load(fixture.path("ink.pdf")), QPdfDocument::Error::None);
    for (int page = 0; page < 2; ++page) {
      // Rendered at 1514 by 1900, the PNG's size, so a probe point hits the same spot in both
      // images.
      const QImage shown =
          pdf.render(page, QSize(1514, 1900)).convertToFormat(QImage::Format_RGB32);
      const QImage png(fixture.path(QStringLiteral("ink-%1.png").arg(page + 1)));
      QuillTest::keepSnapshot(shown, QStringLiteral("export_ink_pdf_%1").arg(page + 1));
      // Probes: the bar's centre, two points just inside its corners, points just left, right,
      // above and below it, and one far out on the paper; on the second page every probe must show
      // paper.
      for (const QPoint probe :
           {QPoint(700, 823), QPoint(612, 810), QPoint(790, 836), QPoint(590, 823),
            QPoint(812, 823), QPoint(700, 795), QPoint(700, 852), QPoint(200, 300)}) {
        QVERIFY2(
            alike(shown.pixelColor(probe), png.pixelColor(probe)),
            qPrintable(QStringLiteral("page %1 at %2,%3: %4 in the PDF, %5 in the PNG")
                           .arg(page + 1)
                           .arg(probe.x())
                           .arg(probe.y())
                           .arg(shown.pixelColor(probe).name(), png.pixelColor(probe).name())));
      }
    }
    // The exact colour in the lossless PNG proves the probes really land on the ink, not merely on
    // paper both images agree on.
    QCOMPARE(QImage(fixture.path("ink-1.png")).pixelColor(700, 823), QColor(200, 30, 30));
  }

  void pngIsOneFilePerPage() {
    PdfFixture fixture;
    fixture.installTutorial();
    const auto book = NoteBookManager::sharedNoteBookManager().bookAtIndex(0);
    const QString output = fixture.path("out/tutorial.png");
    // Made beforehand so the listing below sees the exported files and nothing else.
    QDir().mkpath(fixture.path("out"));
    QString error;
    // Pages 0 and 2 are exported; files are numbered by position in the list, so tutorial-2.png
    // holds the notebook's third page.
    QVERIFY2(PageExport::write(*book, {0, 2}, PageExport::Format::Png, output, &error),
             qPrintable(error));
    QCOMPARE(QDir(fixture.path("out")).entryList(QDir::Files),
             QStringList({"tutorial-1.png", "tutorial-2.png"}));
    const QImage third(fixture.path("out/tutorial-2.png"));
    // Twice the PDF page's 757 by 950 points.
    QCOMPARE(third.size(), QSize(1514, 1900));
    QuillTest::keepSnapshot(third, "export_tutorial_page3");
  }

  void missingPageIsRefused() {
    PdfFixture fixture;
    fixture.installTutorial();
    const auto book = NoteBookManager::sharedNoteBookManager().bookAtIndex(0);
    QString error;
    QVERIFY(
        !PageExport::write(*book, {0, 99}, PageExport::Format::Pdf, fixture.path("x.pdf"), &error));
    QCOMPARE(error, QStringLiteral("The notebook has no page 100."));
    QVERIFY(!QFile::exists(fixture.path("x.pdf")));
  }
};

QUILL_TEST(PageExportTest)
#include "PageExportTest.moc"
