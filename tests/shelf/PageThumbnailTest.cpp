#include "QuillTest.h"

#include "PdfFixture.h"
#include "pdf/PdfImport.h"
#include "shelf/PageThumbnailCache.h"
#include "store/NoteBook.h"
#include "store/NotePage.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// The thumbnail the page list shows for the page, as its cache draws it for a
// page without a stored thumbnail.
QImage shownThumbnail(const std::shared_ptr<NoteBook> &book, const QString &identifier) {
  PageThumbnailCache cache;
  cache.setNoteBook(book);
  cache.setDrawsMissing(true);
  QSignalSpy loaded(&cache, &PageThumbnailCache::thumbnailLoaded);
  if (!cache.thumbnail(identifier).isNull() || !loaded.wait(5000))
    return {};
  return cache.heldThumbnail(identifier);
}

QColor centreOf(const QImage &picture) {
  return picture.pixelColor(picture.width() / 2, picture.height() / 2);
}
} // namespace

// Thumbnails of the pages of an imported PDF, drawn from their files: each
// shows its PDF page, before and after the page is first saved.
class PageThumbnailTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void importedPagesShowTheirPdfPage_data() {
    QTest::addColumn<bool>("saved");
    QTest::newRow("never saved") << false;
    QTest::newRow("saved with ink") << true;
  }
  void importedPagesShowTheirPdfPage() {
    QFETCH(bool, saved);
    PdfFixture files;
    const auto book =
        PdfImport::importFile(files.writePdf("Lecture.pdf", {Qt::red, Qt::blue}), nullptr);
    QVERIFY(book);
    const QString second = book->pageIdentifierAtIndex(1);
    if (saved) {
      auto page = book->pageAtIndex(1);
      QImage sketch(NotePage::sketchLayerSize.toSize() * 2, QImage::Format_ARGB32_Premultiplied);
      sketch.fill(Qt::transparent);
      sketch.setPixelColor(10, 10, Qt::black); // ink far from the centre
      page->setSketchImage(sketch);
      page->setSketched(true);
      QVERIFY(page->save());
      QVERIFY(page->setPageThumb({}));
    }
    const QImage thumb = shownThumbnail(book, second);
    QVERIFY(!thumb.isNull());
    QuillTest::keepSnapshot(thumb, QStringLiteral("pdf-thumbnail-%1").arg(saved));
    const QColor centre = centreOf(thumb);
    QVERIFY2(centre.blue() > 200 && centre.red() < 60 && centre.green() < 60,
             qPrintable(centre.name()));
    // The PDF page is fitted in the page's width, white at its sides.
    QCOMPARE(thumb.pixelColor(1, thumb.height() / 2), QColor(Qt::white));
  }
};

QUILL_TEST(PageThumbnailTest)
#include "PageThumbnailTest.moc"
