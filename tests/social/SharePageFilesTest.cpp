#include "EditorScreen.h"
#include "ManualAnimationDriver.h"
#include "QuillTest.h"

#include "common/FolderPaths.h"
#include "common/Localization.h"
#include "common/QNAlertCenter.h"
#include "common/QNAlertView.h"
#include "common/QNSwitch.h"
#include "editor/NotePageController.h"
#include "editor/NotePageView.h"
#include "pdf/PagePainter.h"
#include "pdf/PdfFile.h"
#include "social/ShareController.h"
#include "store/NoteBook.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {
constexpr int kSaveAsPicture = 6;
constexpr int kExportPdf = 7;

// The editor on a new notebook of two pages, made editable, the pen chosen; the pictures
// folder of the defaults lies in the test's home.
struct Screen {
  ManualAnimationDriver clock;
  QTemporaryDir home;
  EditorScreen s{home.path(), {}, 2};

  Screen() {
    QSettings defaults(libraryPathWithName(QStringLiteral("Preferences/Quill.ini")),
                       QSettings::IniFormat);
    defaults.setValue(QStringLiteral("picturesFolder"), picturesFolder());
    defaults.sync();
    s.choosePen();
    clock.advance(500);
  }
  QString picturesFolder() const { return home.filePath(QStringLiteral("Pictures")); }

  // A thick line across the page at height y, in the page's coordinates.
  void drawLine(qreal y) {
    QList<QPointF> points;
    for (qreal x = 150; x <= 550; x += 20)
      points.append(s.page()->mapToScene(QPointF(x, y)));
    s.input.stroke(points);
  }
  void chooseFromMenu(int row) {
    s.tap(s.editor->item(NotePageController::kShareTag));
    clock.advance(500);
    ShareController *menu = s.shown<ShareController>();
    QVERIFY(menu);
    QCOMPARE(menu->sources().value(row).title,
             localizedString(row == kExportPdf ? QStringLiteral("Export PDF")
                                               : QStringLiteral("Save as picture")));
    s.input.click(menu->mapToScene(menu->rowRect(row).center()));
    clock.advance(600);
  }
};

bool alertSays(const QString &key) {
  for (QNAlertView *alert : QNAlertCenter::sharedQNAlertCenter().alerts())
    if (alert->tip() == localizedString(key))
      return true;
  return false;
}

// Dark pixels along the page's column x from y - 20 to y + 20, on a picture of the page at
// scale.
int inkAcross(const QImage &picture, qreal scale, qreal x, qreal y) {
  int dark = 0;
  for (int row = int((y - 20) * scale); row <= int((y + 20) * scale); ++row)
    dark += qGray(picture.pixel(int(x * scale), row)) < 128;
  return dark;
}
} // namespace

// The share menu's page files: the page as a picture in the pictures folder, and the
// notebook as a PDF where the user says.
class SharePageFilesTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }
  void cleanup() { ShareController::setPdfPathChooser({}); }

  // "Save as picture" keeps the page as the user sees it, ink not yet saved included.
  void saveAsPictureKeepsThePage() {
    Screen screen;
    screen.drawLine(300);
    screen.chooseFromMenu(kSaveAsPicture);
    QVERIFY(QTest::qWaitFor([] { return alertSays(QStringLiteral("SAVED")); }));
    const QStringList saved =
        QDir(screen.picturesFolder()).entryList({QStringLiteral("*.png")}, QDir::Files);
    QCOMPARE(saved.size(), 1);
    QVERIFY(saved.first().startsWith(QStringLiteral("Quill ")));
    const QImage picture(QDir(screen.picturesFolder()).filePath(saved.first()));
    const qreal scale = picture.width() / screen.s.page()->boundingRect().width();
    QVERIFY(scale >= 1);
    QVERIFY(inkAcross(picture, scale, 350, 300) > 0);
    QCOMPARE(inkAcross(picture, scale, 350, 600), 0);
  }

  // "Export PDF" suggests the notebook's name in the home folder, stores the page being
  // edited, and writes every page of the notebook, the new ink on the first.
  void exportPdfWritesTheNotebook() {
    Screen screen;
    screen.drawLine(300);
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("notes.pdf"));
    QString suggested;
    ShareController::setPdfPathChooser([&](const QString &name) {
      suggested = name;
      return path;
    });
    screen.chooseFromMenu(kExportPdf);
    QCOMPARE(suggested, QDir::home().filePath(QStringLiteral("Journal.pdf")));
    QVERIFY(QTest::qWaitFor([] { return alertSays(QStringLiteral("PDF EXPORTED")); }, 20000));
    PdfFile pdf;
    QString error;
    QVERIFY2(pdf.open(path, &error), qPrintable(error));
    QCOMPARE(pdf.pageCount(), 2);
    const QImage first = pdf.render(0, PagePainter::pageSize, 1);
    const qreal scale = first.width() / PagePainter::pageSize.width();
    QVERIFY(inkAcross(first, scale, 350, 300) > 0);
    QCOMPARE(inkAcross(pdf.render(1, PagePainter::pageSize, 1), scale, 350, 300), 0);
  }

  // The suggested file is named after the notebook's title made into one file name, in the
  // home folder whatever the title holds.
  void exportPdfSuggestsAPlainName_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("suggested");
    QTest::newRow("separators") << "../trips/2026"
                                << "..-trips-2026.pdf";
    QTest::newRow("nul") << QString("a") + QChar(0) + "b"
                         << "a-b.pdf";
    QTest::newRow("dot dot") << ".." << localizedString("Untitled") + ".pdf";
    QTest::newRow("empty") << "" << localizedString("Untitled") + ".pdf";
  }
  void exportPdfSuggestsAPlainName() {
    QFETCH(QString, title);
    QFETCH(QString, suggested);
    Screen screen;
    screen.s.book->setName(title);
    QString asked;
    ShareController::setPdfPathChooser([&](const QString &name) {
      asked = name;
      return QString();
    });
    screen.chooseFromMenu(kExportPdf);
    QCOMPARE(asked, QDir::home().filePath(suggested));
  }

  // No name given writes nothing and says nothing; a place that cannot be written is told.
  void exportPdfRefusals() {
    Screen screen;
    ShareController::setPdfPathChooser([](const QString &) { return QString(); });
    screen.chooseFromMenu(kExportPdf);
    QTest::qWait(200);
    QVERIFY(QNAlertCenter::sharedQNAlertCenter().alerts().isEmpty());

    QTemporaryDir out;
    QFile blocker(out.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ShareController::setPdfPathChooser(
        [&](const QString &) { return out.filePath(QStringLiteral("file/notes.pdf")); });
    QuillTest::expectLogLine("open for writing", QStringLiteral("Not a directory"));
    QuillTest::expectLogLine("PDF export failed", QStringLiteral("file/notes.pdf."));
    screen.chooseFromMenu(kExportPdf);
    QVERIFY(QTest::qWaitFor([] { return alertSays(QStringLiteral("PDF NOT EXPORTED")); }, 20000));
    QVERIFY(!QFile::exists(out.filePath(QStringLiteral("file/notes.pdf"))));
  }
};

QUILL_TEST(SharePageFilesTest)
#include "SharePageFilesTest.moc"
