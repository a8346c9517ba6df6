/*
 * Checks PdfImport::importFile end to end. A PDF drawn by PdfFixture becomes the first notebook,
 * named after the file, with one page per PDF page; the source is kept as document.pdf and each
 * page names it with a 1-based "#n". Backgrounds are read through PdfPageLoader as the editor gets
 * them, ink saved on such a page exports over the PDF, and unreadable, empty, truncated, encrypted
 * or missing files give a message while the catalogue and notes files stay unchanged.
 */
#include "QuillTest.h"

#include "PdfFixture.h"
#include "pdf/PageExport.h"
#include "pdf/PdfImport.h"
#include "pdf/PdfPageLoader.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/NotePage.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {
// One colour per page, each led by a different channel, so a page can be told by its block.
const QList<QColor> kColours{QColor(220, 30, 30), QColor(30, 160, 60), QColor(40, 60, 200)};

// Each channel within 11 either way; alpha is ignored.
bool near(QColor a, QColor b) {
  return qAbs(a.red() - b.red()) < 12 && qAbs(a.green() - b.green()) < 12 &&
         qAbs(a.blue() - b.blue()) < 12;
}

// The background the editor is handed for the page, from the loader's thread.
QImage loadedBackground(NotePage &page) {
  const std::optional<PdfBackground> pdf = page.pdfBackground();
  // No PDF background gives a null image, which then fails the size check instead of waiting.
  if (!pdf)
    return {};
  PdfPageLoader loader;
  QSignalSpy rendered(&loader, &PdfPageLoader::pageRendered);
  // Asks for the page at the same 757 by 950 point size the export uses.
  loader.request(
      {page.book()->resourcePath() + "/" + pdf->fileName, pdf->pageIndex, QSizeF(757, 950), 2});
  // Waits up to ten seconds for the loader's thread; a timeout also gives a null image.
  if (!rendered.wait(10000))
    return {};
  // The image is the second argument of the first pageRendered emission.
  return rendered.first().at(1).value<QImage>();
}

// Bytes of a one-page PDF whose standard security handler wants a password.
QByteArray encryptedPdf() {
  const QByteArray hash(32, 'A');
  // The fourth object is the encryption dictionary the trailer points to with /Encrypt; its /O and
  // /U entries are 32 bytes each, written in hex.
  const QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>",
                                  "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
                                  "<< /Filter /Standard /V 1 /R 2 /P -4 /O <" + hash.toHex() +
                                      "> /U <" + hash.toHex() + "> >>"};
  QByteArray pdf = "%PDF-1.4\n";
  QList<qsizetype> offsets;
  for (qsizetype i = 0; i < objects.size(); ++i) {
    // The offset is taken before appending, so it points at the object's "n 0 obj" line as the
    // xref table needs.
    offsets.append(pdf.size());
    pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const qsizetype xref = pdf.size();
  // Five entries: the free object 0, then objects 1 to 4, each offset zero-padded to ten digits.
  pdf += "xref\n0 5\n0000000000 65535 f \n";
  for (const qsizetype offset : offsets)
    pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
  // /Size 5 matches the xref table; startxref gives the table's own offset.
  pdf += "trailer\n<< /Size 5 /Root 1 0 R /Encrypt 4 0 R /ID [<00112233445566778899aabbccddeeff> "
         "<00112233445566778899aabbccddeeff>] >>\nstartxref\n" +
         QByteArray::number(xref) + "\n%%EOF\n";
  return pdf;
}
} // namespace

class PdfImportTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void pagesShowThePdfPages() {
    PdfFixture fixture;
    QString error;
    const auto book =
        PdfImport::importFile(fixture.writePdf("Lecture notes.pdf", kColours), &error);
    QVERIFY2(book, qPrintable(error));
    // An import goes to the front of the shelf.
    QCOMPARE(NoteBookManager::sharedNoteBookManager().bookAtIndex(0), book);
    QCOMPARE(book->name(), QStringLiteral("Lecture notes"));
    QCOMPARE(book->pageCount(), 3);
    QVERIFY(QFile::exists(book->resourcePath() + "/document.pdf"));
    for (int i = 0; i < 3; ++i) {
      const std::unique_ptr<NotePage> page = book->pageAtIndex(i);
      // Pages refer to the stored copy by 1-based page number.
      QCOMPARE(page->backgroundName(), QStringLiteral("document.pdf#%1").arg(i + 1));
      // No raster background is kept; the page is drawn from the PDF.
      QVERIFY(page->backgroundImage().isNull());
      const QImage shown = loadedBackground(*page);
      QCOMPARE(shown.deviceIndependentSize(), QSizeF(757, 950));
      // A4 fitted into the page: the coloured block in the middle, white beside the PDF page.
      QVERIFY2(near(shown.pixelColor(757, 950), kColours[i]), qPrintable(QString::number(i)));
      // Pixel probes are doubled: (757,950) is the centre of a 1514 by 1900 image. A4 fitted to
      // that height is about 1343 pixels wide, leaving some 85 pixels of white at each side, so x
      // 4 lies beside the PDF page; y 40 lies in the white band above the coloured block.
      QVERIFY(near(shown.pixelColor(757, 40), Qt::white));
      QVERIFY(near(shown.pixelColor(4, 950), Qt::white));
    }
  }

  void writtenOnAndSavedKeepsTheBackground() {
    PdfFixture fixture;
    QString error;
    const auto book = PdfImport::importFile(fixture.writePdf("three.pdf", kColours), &error);
    QVERIFY2(book, qPrintable(error));
    {
      const std::unique_ptr<NotePage> page = book->pageAtIndex(1);
      QImage ink(1514, 1820, QImage::Format_ARGB32_Premultiplied);
      ink.fill(Qt::transparent);
      // A black bar spanning x 600 to 899 and y 800 to 839.
      QPainter(&ink).fillRect(QRect(600, 800, 300, 40), Qt::black);
      page->setSketchImage(ink);
      page->setSketched(true);
      QVERIFY(page->save());
    }
    // Read afresh after save, to show saving kept the PDF background name.
    const std::unique_ptr<NotePage> reread = book->pageAtIndex(1);
    QCOMPARE(reread->backgroundName(), QStringLiteral("document.pdf#2"));
    const QString output = fixture.path("page.png");
    QVERIFY2(PageExport::write(*book, {1}, PageExport::Format::Png, output, &error),
             qPrintable(error));
    const QImage page(output);
    QCOMPARE(page.size(), QSize(1514, 1900));
    // Inside the bar the ink wins; lower down the second page's green block shows through.
    QVERIFY(near(page.pixelColor(750, 820), Qt::black));
    QVERIFY(near(page.pixelColor(750, 1200), kColours[1]));
  }

  void unreadableFilesMakeNoNotebook_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // A valid PDF is drawn here only so its first third can serve as a truncated file.
    PdfFixture fixture;
    QFile whole(fixture.writePdf("whole.pdf", kColours));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray good = whole.readAll();
    QTest::newRow("not a pdf") << QByteArray("Dear diary, today I wrote nothing.\n")
                               << "not a PDF, or it is damaged";
    QTest::newRow("empty") << QByteArray() << "not a PDF, or it is damaged";
    // Messages are matched as substrings of the error.
    QTest::newRow("truncated") << good.left(good.size() / 3) << "not a PDF, or it is damaged";
    QTest::newRow("encrypted") << encryptedPdf() << "protected by a password";
  }

  void unreadableFilesMakeNoNotebook() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    PdfFixture fixture;
    const QString file = fixture.path("bad.pdf");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    const int before = NoteBookManager::sharedNoteBookManager().count();
    // Taken before the failed import; both must match afterwards.
    const QMap<QString, QByteArray> notes = fixture.notesFiles();
    // Announces the log line the failed open writes, naming the file.
    QuillTest::expectLogLine("pdf: open", "bad.pdf");
    QString error;
    QVERIFY(!PdfImport::importFile(file, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
    QCOMPARE(NoteBookManager::sharedNoteBookManager().count(), before);
    QCOMPARE(fixture.notesFiles(), notes);
  }

  void missingFileIsNamedSo() {
    PdfFixture fixture;
    QuillTest::expectLogLine("pdf: open", "nothing.pdf");
    QString error;
    QVERIFY(!PdfImport::importFile(fixture.path("nothing.pdf"), &error));
    // A missing file gets its own message, not the damaged-file one.
    QCOMPARE(error, QStringLiteral("The file could not be found."));
  }
};

QUILL_TEST(PdfImportTest)
#include "PdfImportTest.moc"
