#include "QuillTest.h"
#include "ShelfFixture.h"

#include "common/DateHelpers.h"
#include "common/FolderPaths.h"
#include "common/QNButton.h"
#include "common/ZoomableImageView.h"
#include "media/CameraCaptureView.h"
#include "media/ImageFilterViewController.h"
#include "media/ImagePickerController.h"
#include "media/PictureLibraryView.h"
#include "media/VideoInputs.h"
#include "shelf/CoverCustomizeView.h"
#include "shelf/CoverPreviewView.h"
#include "shelf/MyNotesViewController.h"
#include "shelf/NewBookController.h"
#include "shelf/NoteBookCover.h"
#include "shelf/QNBookShelfView.h"
#include "shelf/QNPagingView.h"
#include "shell/QNNavigationController.h"
#include "store/BookTemplate.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/StoredPicture.h"

#include <QCameraDevice>
#include <QDateTime>
#include <QGraphicsTextItem>
#include <QMediaDevices>
#include <QPainter>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// How long the popover takes to fade in or out.
constexpr int kFadeMs = 300;
// Where the probes look, as fractions of a cover: clear of the spine on the
// left, of the buttons at the top right and of the name plate below.
constexpr QPointF kCorner(0.62, 0.12);
constexpr QPointF kMiddle(0.5, 0.5);

QPointF centreOf(const QGraphicsItem *item) {
  return item->mapToScene(item->boundingRect().center());
}

// A photo of the cover's shape: blue, with a red middle half each way.
QImage framedPhoto() {
  QImage photo(1212, 1516, QImage::Format_RGB32);
  photo.fill(Qt::blue);
  QPainter painter(&photo);
  painter.fillRect(QRect(303, 379, 606, 758), Qt::red);
  return photo;
}

bool reddish(const QColor &colour) {
  return colour.red() > 120 && colour.blue() < 90;
}
bool bluish(const QColor &colour) {
  return colour.blue() > 120 && colour.red() < 90;
}

QColor probe(const QImage &picture, const QPointF &fraction) {
  const QSizeF points = picture.deviceIndependentSize();
  const qreal scale = picture.devicePixelRatio();
  return picture.pixelColor(
      QPointF(points.width() * fraction.x() * scale, points.height() * fraction.y() * scale)
          .toPoint());
}

// The pictures folder of the defaults, holding one photo.
struct PicturesFolder {
  QTemporaryDir folder;
  PicturesFolder() {
    framedPhoto().save(folder.filePath(QStringLiteral("cover.png")));
    QSettings defaults(libraryPathWithName(QStringLiteral("Preferences/Quill.ini")),
                       QSettings::IniFormat);
    defaults.setValue(QStringLiteral("picturesFolder"), folder.path());
    defaults.sync();
  }
};

NewBookController *openNewBook(ShelfFixture &fixture) {
  fixture.input.click(centreOf(fixture.shelf->addButton()));
  if (!fixture.waitForTransition())
    return nullptr;
  return qobject_cast<NewBookController *>(fixture.navigation->currentController());
}

CoverPreviewView *previewOf(NewBookController *screen) {
  return screen ? qobject_cast<CoverPreviewView *>(screen->pager()->pageAtIndex(0)) : nullptr;
}

// The album button, the folder's photo, the filter screen's OK: the preview is then framing it.
void pickPhoto(ShelfFixture &fixture, CoverPreviewView *preview) {
  fixture.input.click(centreOf(preview->albumButton()));
  fixture.wait(kFadeMs);
  ImagePickerController *picker = preview->imagePicker();
  QVERIFY(picker);
  QCOMPARE(picker->sourceType(), ImagePickerController::SourceType::PhotoLibrary);
  PictureLibraryView *grid = picker->libraryView();
  if (grid->isLoading()) {
    QSignalSpy loaded(grid, &PictureLibraryView::thumbnailsLoaded);
    QVERIFY(loaded.wait(10000));
  }
  QCOMPARE(grid->paths().size(), 1);
  QuillTest::keepSnapshot(fixture.render(), QStringLiteral("cover-editor-picker"));
  fixture.input.click(grid->mapToScene(grid->tileRect(0).center()));
  QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<ImageFilterViewController *>(picker->topViewController()),
                           10000);
  QVERIFY(!preview->isFraming());
  QuillTest::keepSnapshot(fixture.render(), QStringLiteral("cover-editor-filter"));
  fixture.input.click(centreOf(picker->rightButton()));
  QVERIFY(preview->isFraming());
  fixture.wait(kFadeMs);
  QVERIFY(!preview->albumButton()->isVisible());
}
} // namespace

// The cover editor on the new-notebook screen: what it shows, the photo
// sources it offers, and a photo cover from the pictures folder to the shelf.
class CoverEditorTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() {
    QuillTest::failOnUnexpectedWarnings();
    VideoInputs::setProbe([] { return false; });
  }
  void cleanup() { VideoInputs::setProbe({}); }

  void previewShowsTitleYearAndDate() {
    ShelfFixture fixture(1);
    CoverPreviewView *preview = previewOf(openNewBook(fixture));
    QVERIFY(preview);
    const QDateTime now = QDateTime::currentDateTime();
    QCOMPARE(preview->yearText(), QString::number(now.date().year()));
    QCOMPARE(preview->dateText(), now.toString(QStringLiteral("MM.dd")));
    auto *screen = qobject_cast<NewBookController *>(fixture.navigation->currentController());
    fixture.input.click(centreOf(screen->titleField()));
    QTest::keyClicks(fixture.view.viewport(), "Summer");
    QCOMPARE(preview->title(), QStringLiteral("Summer"));
    for (int i = 0; i < 6; ++i)
      QTest::keyClick(fixture.view.viewport(), Qt::Key_Backspace);
    QCOMPARE(preview->title(), QString());
    QTest::keyClicks(fixture.view.viewport(), "Trip");
    QCOMPARE(preview->title(), QStringLiteral("Trip"));
    QuillTest::keepSnapshot(fixture.render(), QStringLiteral("cover-editor"));
  }

  // The camera is offered only when there is a video input; the album button
  // then sits under it, else at the top.
  void cameraOnlyWithVideoInput_data() {
    QTest::addColumn<bool>("camera");
    QTest::newRow("no video input") << false;
    QTest::newRow("video input") << true;
  }
  void cameraOnlyWithVideoInput() {
    QFETCH(bool, camera);
    VideoInputs::setProbe([camera] { return camera; });
    ShelfFixture fixture(1);
    CoverPreviewView *preview = previewOf(openNewBook(fixture));
    QVERIFY(preview);
    QCOMPARE(preview->cameraButton() != nullptr, camera);
    const qreal albumTop = preview->albumButton()->pos().y();
    if (camera) {
      QVERIFY(preview->cameraButton()->isVisible());
      QCOMPARE(preview->cameraButton()->pos().y(), 5.0);
      QCOMPARE(albumTop, 5.0 + preview->cameraButton()->size().height());
      // The camera button opens the picker on the camera's screen (this machine's
      // camera is only pretended: there is no device to start).
      if (QMediaDevices::defaultVideoInput().isNull())
        QuillTest::expectLogLine("camera: start", "no video input");
      fixture.input.click(centreOf(preview->cameraButton()));
      fixture.wait(kFadeMs);
      ImagePickerController *picker = preview->imagePicker();
      QVERIFY(picker);
      QCOMPARE(picker->sourceType(), ImagePickerController::SourceType::Camera);
      QCOMPARE(picker->topViewController(), picker->cameraView());
      QVERIFY(picker->cameraView()->isVisible());
    } else {
      QCOMPARE(albumTop, 5.0);
      // Nothing at the camera's place opens a camera.
      QVERIFY(!preview->imagePicker());
    }
    const QRectF album =
        preview->albumButton()->mapRectToParent(preview->albumButton()->boundingRect());
    QCOMPARE(album.right(), preview->size().width() - 5);
  }

  // A photo zoomed into its middle and confirmed becomes the cover: on the
  // preview, in the notebook's "cover" file and on the shelf.
  void framedPhotoBecomesShelfCover() {
    ShelfFixture fixture(1);
    PicturesFolder pictures;
    NewBookController *screen = openNewBook(fixture);
    CoverPreviewView *preview = previewOf(screen);
    QVERIFY(preview);
    const QImage templateCover = preview->cover();
    pickPhoto(fixture, preview);
    if (QTest::currentTestFailed())
      return;
    CoverCustomizeView *framing = preview->coverCustomizeView();
    ZoomableImageView *photo = framing->photoView();
    // The photo has the frame's shape: it fills it at once, red in the middle, blue round it.
    QVERIFY(bluish(probe(framing->cover(), kCorner)));
    QVERIFY(reddish(probe(framing->cover(), kMiddle)));
    fixture.input.pinch(centreOf(photo), 80, 160);
    fixture.wait(ZoomableImageView::kBounceMs + 50);
    QCOMPARE(photo->zoomScale(), 2.0);
    QuillTest::keepSnapshot(fixture.render(), QStringLiteral("cover-editor-framing"));
    fixture.input.click(centreOf(framing->confirmButton()));

    QVERIFY(!preview->isFraming());
    QVERIFY(preview->albumButton()->isVisible());
    const QImage made = preview->cover();
    QCOMPARE(made.deviceIndependentSize(), preview->size());
    QVERIFY(reddish(probe(made, kCorner)));
    // The composed cover shows the photo where the buttons were.
    for (const QNButton *button : {framing->confirmButton(), framing->cancelButton()}) {
      const QPointF at = button->mapToParent(button->boundingRect().center());
      QVERIFY(reddish(probe(made, QPointF(at.x() / made.deviceIndependentSize().width(),
                                          at.y() / made.deviceIndependentSize().height()))));
    }
    QVERIFY(made.cacheKey() != templateCover.cacheKey());
    QCOMPARE(screen->selectedTemplate()->bookCover().cacheKey(), made.cacheKey());

    fixture.input.click(centreOf(screen->doneButton()));
    QVERIFY(fixture.waitForTransition());
    const NoteBookPtr book = NoteBookManager::sharedNoteBookManager().bookAtIndex(0);
    QVERIFY(book->coverPath().endsWith(QStringLiteral("/src/cover")));
    QVERIFY(reddish(probe(StoredPicture::read(book->coverPath()), kCorner)));
    auto *cover = static_cast<NoteBookCover *>(fixture.shelf->bookShelf()->coverAtIndex(0));
    QCOMPARE(cover->book(), book);
    const QImage shelf = fixture.render();
    const QPointF corner = cover->mapToScene(NoteBookCover::kSize.width() * kCorner.x(),
                                             NoteBookCover::kSize.height() * kCorner.y());
    QVERIFY(reddish(shelf.pixelColor((corner * 2).toPoint())));
    QuillTest::keepSnapshot(shelf, QStringLiteral("cover-editor-shelf"));
  }

  // Cancelling the framing keeps the template's cover, on the preview and on the shelf.
  void cancelKeepsTemplateCover() {
    ShelfFixture fixture(1);
    PicturesFolder pictures;
    NewBookController *screen = openNewBook(fixture);
    CoverPreviewView *preview = previewOf(screen);
    QVERIFY(preview);
    const QImage templateCover = preview->cover();
    QVERIFY(!templateCover.isNull());
    pickPhoto(fixture, preview);
    if (QTest::currentTestFailed())
      return;
    fixture.input.click(centreOf(preview->coverCustomizeView()->cancelButton()));
    QVERIFY(!preview->isFraming());
    QVERIFY(preview->albumButton()->isVisible());
    QCOMPARE(preview->cover().cacheKey(), templateCover.cacheKey());

    fixture.input.click(centreOf(screen->doneButton()));
    QVERIFY(fixture.waitForTransition());
    const NoteBookPtr book = NoteBookManager::sharedNoteBookManager().bookAtIndex(0);
    const QImage stored = StoredPicture::read(book->coverPath());
    QCOMPARE(stored.size(), templateCover.size());
    for (const QPointF &at : {kCorner, kMiddle})
      QCOMPARE(probe(stored, at), probe(templateCover, at));
  }
};

QUILL_TEST(CoverEditorTest)
#include "CoverEditorTest.moc"
