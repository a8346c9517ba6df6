/*
 * Checks what the editor shows against other outputs: the export of a tutorial page, and an
 * imported PDF page drawn as the page's background. shownPage renders the page's region of the
 * scene to an image at the export's scale. differingShare counts how many pixels visibly differ
 * between two such pictures.
 */
#include "QuillTest.h"

#include "EditorScreen.h"
#include "PdfFixture.h"
#include "editor/NotePageView.h"
#include "pdf/PageExport.h"
#include "pdf/PdfImport.h"
#include "store/NoteBook.h"

#include <QPainter>
#include <QTest>

namespace {
// The page view as the screen shows it, at the export's scale.
QImage shownPage(EditorScreen &screen) {
  QImage shot((QSizeF(757, 950) * PageExport::kScale).toSize(), QImage::Format_RGB32);
  // Filled first because a new QImage holds undefined pixels, and the scene may leave some of them
  // unpainted.
  shot.fill(Qt::white);
  QPainter painter(&shot);
  // Maps the page's scene rectangle onto the whole image, so the page is scaled to fill the shot.
  screen.scene.render(&painter, QRectF(QPointF(0, 0), shot.size()),
                      screen.page()->sceneBoundingRect());
  return shot;
}

// Share of the pixels of the handwriting layer's area that differ visibly.
double differingShare(const QImage &a, const QImage &b) {
  int differing = 0;
  // Only the top 1514 by 1800 pixels are compared, so both images must be at least that large.
  const int width = 757 * 2, height = 900 * 2;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      // A pixel counts if any channel differs by more than 48 of 255. For example, red 255 against
      // 200 differs by 55 and counts.
      differing += qAbs(qRed(p) - qRed(q)) > 48 || qAbs(qGreen(p) - qGreen(q)) > 48 ||
                   qAbs(qBlue(p) - qBlue(q)) > 48;
    }
  }
  // 1514 × 1800 = 2,725,200 pixels, so the 0.005 limit allows about 13,626 differing ones.
  return double(differing) / (width * height);
}
} // namespace

// Imported PDF pages and exported pages, seen in the editor as a person sees them.
class PdfPageShownTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void exportedPictureIsThePageAsShown_data() {
    QTest::addColumn<int>("pageIndex");
    QTest::newRow("title page") << 0;
    QTest::newRow("photo page") << 2;
  }

  void exportedPictureIsThePageAsShown() {
    QFETCH(int, pageIndex);
    PdfFixture fixture;
    fixture.installTutorial();
    EditorScreen screen(fixture.home(), QStringLiteral("com.morvel.notebook.tutorial"), 0,
                        pageIndex);
    const QImage shown = shownPage(screen);
    QString error;
    const QString output = fixture.path("page.png");
    QVERIFY2(PageExport::write(*screen.book, {pageIndex}, PageExport::Format::Png, output, &error),
             qPrintable(error));
    // Converted to RGB32 so its pixel() values compare like those of the shown image.
    const QImage exported = QImage(output).convertToFormat(QImage::Format_RGB32);
    QuillTest::keepSnapshot(shown, QStringLiteral("shown_page_%1").arg(pageIndex));
    QuillTest::keepSnapshot(exported, QStringLiteral("exported_page_%1").arg(pageIndex));
    QVERIFY2(differingShare(shown, exported) < 0.005,
             qPrintable(QString::number(differingShare(shown, exported))));
  }

  void pdfPageIsTheBackground() {
    PdfFixture fixture;
    QString error;
    const auto book = PdfImport::importFile(
        fixture.writePdf("slides.pdf", {QColor(220, 30, 30), QColor(30, 160, 60)}), &error);
    QVERIFY2(book, qPrintable(error));
    EditorScreen screen(fixture.home(), book->identifier(), 0, 1);
    // (378, 475) is about the centre of the 757 by 950 page in the page's own coordinates.
    const QPoint middle = screen.page()->mapToScene(QPointF(378, 475)).toPoint();
    // White at first; the second PDF page (green) once the loader's thread has rendered it.
    const auto shownColour = [&] { return QColor(screen.render().pixel(middle)); };
    // QTRY_VERIFY keeps rendering and retrying until the loader's thread has delivered the PDF
    // page.
    QTRY_VERIFY(shownColour().red() < 60 && shownColour().green() > 120);
    QuillTest::keepSnapshot(screen.render(), QStringLiteral("pdf_page_shown"));
  }
};

QUILL_TEST(PdfPageShownTest)
#include "PdfPageShownTest.moc"
