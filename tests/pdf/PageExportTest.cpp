#include "QuillTest.h"

#include "PdfFixture.h"
#include "pdf/PageExport.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/NotePage.h"
#include "store/TextWidgetData.h"

#include <QPdfDocument>
#include <QPdfSelection>
#include <QRegularExpression>
#include <QTest>

namespace {
QString withoutSpace(QString text) {
  return text.remove(QRegularExpression(QStringLiteral("\\s")));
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
    QVERIFY(book && book->pageCount() > 1);
    QList<int> all;
    for (int i = 0; i < book->pageCount(); ++i)
      all.append(i);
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
      QCOMPARE(pdf.pagePointSize(i).toSize(), QSize(757, 950));
      const QString text = withoutSpace(pdf.getAllText(i).text());
      int boxes = 0;
      for (const auto &record : book->pageAtIndex(i)->widgets()) {
        if (const auto *box = dynamic_cast<const TextWidgetData *>(record.get())) {
          ++boxes;
          QVERIFY2(text.contains(withoutSpace(box->text())), qPrintable(box->text()));
        }
      }
      QVERIFY(i > 0 || boxes > 0);
    }
  }

  void pngIsOneFilePerPage() {
    PdfFixture fixture;
    fixture.installTutorial();
    const auto book = NoteBookManager::sharedNoteBookManager().bookAtIndex(0);
    const QString output = fixture.path("out/tutorial.png");
    QDir().mkpath(fixture.path("out"));
    QString error;
    QVERIFY2(PageExport::write(*book, {0, 2}, PageExport::Format::Png, output, &error),
             qPrintable(error));
    QCOMPARE(QDir(fixture.path("out")).entryList(QDir::Files),
             QStringList({"tutorial-1.png", "tutorial-2.png"}));
    const QImage third(fixture.path("out/tutorial-2.png"));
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
