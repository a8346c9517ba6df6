/*
 * Tests PictureLibraryView, the file listing of MediaFolder, and ImagePickerController. They run
 * in a SceneHarness scene on pictures written into temporary folders. PictureFiles encodes
 * one-colour pictures with QImage and backdates each file's modification time, so every test
 * controls the newest-first order. A grid test sets a folder and waits for thumbnailsLoaded. It
 * then taps a tile at the scene point from tileRect and reads picked or pictureRefused through
 * QSignalSpy. render paints the scene into an image whose pixels line up with scene coordinates,
 * and near compares colours loosely.
 */
#include "QuillTest.h"
#include "SceneHarness.h"

#include "common/FolderPaths.h"
#include "common/QNButton.h"
#include "media/ImagePickerController.h"
#include "media/ImagePickerControllerDelegate.h"
#include "media/MediaFolder.h"
#include "media/PictureLibraryView.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A folder of files, each changed a given number of minutes ago.
struct PictureFiles {
  // Deleted along with every file in it when the PictureFiles object goes away.
  QTemporaryDir folder;

  PictureFiles() = default;
  // The template may contain XXXXXX, which QTemporaryDir replaces; the picker test uses it to
  // place the folder under the home folder.
  explicit PictureFiles(const QString &templatePath) : folder(templatePath) {}

  // Returns the written path, or an empty string if the file cannot be opened or not all bytes are
  // written.
  QString add(const QString &name, const QByteArray &bytes, int minutesAgo) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
      return {};
    // Written out first, so that closing the file changes its time no more.
    file.flush();
    // Backdates the file by minutesAgo · 60 seconds; for example, 300 minutes ago is 18000 seconds
    // before now.
    file.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo),
                     QFileDevice::FileModificationTime);
    return path;
  }
  QString addPicture(const QString &name, const QColor &colour, int minutesAgo,
                     const QSize &size = {120, 90}) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format comes from the name's suffix, so "old.png" is saved as png and "middle.bmp" as
    // bmp.
    picture.save(&buffer, QFileInfo(name).suffix().toLatin1().constData());
    return add(name, bytes, minutesAgo);
  }
  // A PPM header that claims 25000 by 25000 pixels, followed by a few.
  QString addHuge(const QString &name, int minutesAgo) {
    // Only the header claims a huge size; the file holds just 64 bytes after it.
    return add(name, QByteArray("P6\n25000 25000\n255\n") + QByteArray(64, '\x7f'), minutesAgo);
  }
};

// Reduces paths to bare names, so comparisons do not depend on where the temporary folder lives.
QStringList fileNames(const QStringList &paths) {
  QStringList names;
  for (const QString &path : paths)
    names << QFileInfo(path).fileName();
  return names;
}

// The source and target rectangles are the same, so each scene point maps to the image pixel with
// the same coordinates.
QImage render(SceneHarness &window) {
  QImage image(768, 1024, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  window.scene.render(&painter, QRectF(0, 0, 768, 1024), QRectF(0, 0, 768, 1024));
  return image;
}

// Alpha is ignored, and a difference of up to 39 per channel is allowed, which leaves room for the
// lossy JPEG picture.
bool near(const QColor &a, const QColor &b) {
  return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 &&
         qAbs(a.blue() - b.blue()) < 40;
}

// Records every pick and counts cancels, so tests can check what the picker reported to its
// delegate.
struct PickRecorder : ImagePickerControllerDelegate {
  QList<QVariantMap> picks;
  int cancels = 0;
  void imagePickerController(ImagePickerController *, const QVariantMap &info) override {
    picks << info;
  }
  void imagePickerControllerDidCancel(ImagePickerController *) override { ++cancels; }
};
} // namespace

class PictureLibraryViewTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Uses the resource folder set for this build.
  void initTestCase() { setResourceFolder(QStringLiteral(QUILL_RESOURCE_DIR)); }
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  // The grid lists the folder's pictures newest first, leaves out what is no
  // picture by its name (and hidden files and folders), and drops what does not
  // decode or claims too large a size.
  void listsPicturesNewestFirst() {
    PictureFiles files;
    files.addPicture("old.png", Qt::red, 300);
    files.addPicture("middle.bmp", Qt::blue, 100);
    files.addPicture("new.jpg", Qt::green, 10);
    // These two are dropped by name alone. broken.png and huge.ppm pass the name check but fail
    // when decoded, each logging one of the lines announced below.
    files.add("notes.txt", "not a picture", 1);
    files.add("song.mp3", QByteArray(200, 'x'), 2);
    files.add("broken.png", "a note named as a picture", 5);
    files.addHuge("huge.ppm", 20);
    // A subfolder with the newest picture of all: it must not be listed, so folders are not
    // searched.
    QDir(files.folder.path()).mkdir("inner");
    files.addPicture("inner/deeper.png", Qt::yellow, 0);
    // Neither a hidden picture nor a folder named as one is offered.
    files.addPicture(".hidden.png", Qt::yellow, 0);
    QDir(files.folder.path()).mkdir("album.png");
    QuillTest::expectLogLine("picture: not readable");
    QuillTest::expectLogLine("picture: too large", "huge.ppm: 25000 x 25000");

    SceneHarness window;
    auto *grid = new PictureLibraryView;
    grid->resize(320, 436);
    window.scene.addItem(grid);
    QSignalSpy loaded(grid, &PictureLibraryView::thumbnailsLoaded);
    grid->setFolder(files.folder.path());
    QVERIFY(loaded.wait(10000));
    // Newest first by modification time: 10, 100 and 300 minutes ago.
    QCOMPARE(fileNames(grid->paths()), (QStringList{"new.jpg", "middle.bmp", "old.png"}));
    // Each thumbnail is its picture's middle square, never enlarged: 120 by 90 pixels give 90.
    QCOMPARE(grid->thumbnailAt(0).size(), QSize(90, 90));
    // Only the newest are listed when there are more than the grid keeps.
    QCOMPARE(fileNames(MediaFolder(MediaFolder::Kind::Pictures, files.folder.path()).files(2)),
             (QStringList{"broken.png", "new.jpg"}));

    const QImage shown = render(window);
    // The colours are listed in the grid's newest-first order.
    const QList<QColor> colours{Qt::green, Qt::blue, Qt::red};
    for (int i = 0; i < colours.size(); ++i) {
      // Because render maps scene points one to one, the tile's centre in scene coordinates is
      // also its pixel in the image.
      const QPoint middle = grid->mapToScene(grid->tileRect(i).center()).toPoint();
      QVERIFY2(near(shown.pixelColor(middle), colours.at(i)), qPrintable(QString::number(i)));
    }
    // Kept as a reference image named "picture-library".
    QuillTest::keepSnapshot(shown, QStringLiteral("picture-library"));
  }

  // A tap on a tile hands over the whole picture, decoded no larger than the picker keeps.
  void tapPicksPicture_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("picked");
    QTest::newRow("small photo") << QSize(120, 90) << QSize(120, 90);
    // A 6000 by 1500 picture is picked at half size, 3000 by 750, keeping its 4 to 1 shape; the
    // small one is picked at full size.
    QTest::newRow("large photo") << QSize(6000, 1500) << QSize(3000, 750);
  }
  void tapPicksPicture() {
    QFETCH(QSize, size);
    QFETCH(QSize, picked);
    PictureFiles files;
    files.addPicture("first.png", Qt::red, 5);
    // Older than first.png, so it sits on tile 1.
    const QString chosen = files.addPicture("second.png", Qt::blue, 50, size);
    SceneHarness window;
    auto *grid = new PictureLibraryView;
    grid->resize(320, 436);
    window.scene.addItem(grid);
    QSignalSpy loaded(grid, &PictureLibraryView::thumbnailsLoaded);
    grid->setFolder(files.folder.path());
    QVERIFY(loaded.wait(10000));
    QSignalSpy picks(grid, &PictureLibraryView::picked);
    window.tap(grid->mapToScene(grid->tileRect(1).center()));
    QVERIFY(picks.wait(10000));
    // picked carries the decoded image first and the file path second.
    const QImage picture = picks.first().at(0).value<QImage>();
    QCOMPARE(picks.first().at(1).toString(), chosen);
    QCOMPARE(picture.size(), picked);
    // Checked at the centre, so a wrong crop or a wrong tile shows up as a wrong colour.
    QVERIFY(near(picture.pixelColor(picture.width() / 2, picture.height() / 2), Qt::blue));
  }

  // "Other Folder" opens the desktop's file dialog; the picture chosen there is picked.
  void otherFolderPicksThroughFileDialog() {
    PictureFiles shown;
    shown.addPicture("near.png", Qt::red, 5);
    PictureFiles elsewhere;
    const QString chosen = elsewhere.addPicture("far.png", Qt::green, 5);
    SceneHarness window;
    auto *grid = new PictureLibraryView;
    grid->resize(320, 436);
    window.scene.addItem(grid);
    QSignalSpy loaded(grid, &PictureLibraryView::thumbnailsLoaded);
    grid->setFolder(shown.folder.path());
    QVERIFY(loaded.wait(10000));
    QSignalSpy picks(grid, &PictureLibraryView::picked);
    QNButton *other = grid->otherFolderButton();
    window.tap(other->mapToScene(other->boundingRect().center()));
    // The dialog is created as a child of the view, so findChild can reach it.
    auto *dialog = window.view.findChild<QFileDialog *>();
    QVERIFY(dialog);
    // The dialog may only show after the event loop runs, so this check is retried until it passes
    // or times out.
    QTRY_VERIFY(dialog->isVisible());
    // The dialog opens in the folder the grid is showing.
    QCOMPARE(QDir(dialog->directory()).absolutePath(), QDir(shown.folder.path()).absolutePath());
    dialog->selectFile(chosen);
    // QFileDialog declares accept protected, so it is called through QDialog, where it is public;
    // the virtual call still runs the file dialog's own accept.
    static_cast<QDialog *>(dialog)->accept();
    QVERIFY(picks.wait(10000));
    QCOMPARE(picks.first().at(1).toString(), chosen);
    // Picking through the dialog goes through the same picked signal as a tap.
    QVERIFY(near(picks.first().at(0).value<QImage>().pixelColor(10, 10), Qt::green));
  }

  // What cannot be decoded safely is refused, without a pick.
  void refusesUnreadablePicture_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("label");
    QTest::newRow("not decodable")
        << QByteArray("GIF89a\x01") << "cut.gif" << QByteArray("picture: not readable");
    QTest::newRow("huge declared size")
        << (QByteArray("P6\n25000 25000\n255\n") + QByteArray(64, 'a')) << "huge.ppm"
        << QByteArray("picture: too large");
    // Empty bytes mark this row: the path is only named and no file is written.
    QTest::newRow("missing") << QByteArray() << "gone.png" << QByteArray("picture: not readable");
  }
  void refusesUnreadablePicture() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(QByteArray, label);
    PictureFiles files;
    // Only the missing row skips writing the file.
    const QString path = bytes.isEmpty() ? files.folder.filePath(name) : files.add(name, bytes, 1);
    QuillTest::expectLogLine(label.constData());
    PictureLibraryView grid;
    QSignalSpy picks(&grid, &PictureLibraryView::picked);
    QSignalSpy refused(&grid, &PictureLibraryView::pictureRefused);
    // pickPath is called directly, with no folder listed and no tap.
    grid.pickPath(path);
    QVERIFY(refused.wait(10000));
    // The refusal names the path it refused.
    QCOMPARE(refused.first().at(0).toString(), path);
    QCOMPARE(picks.count(), 0);
  }

  // The picker lists the defaults' "picturesFolder" and hands a tapped picture to its delegate.
  void pickerListsConfiguredFolder_data() {
    QTest::addColumn<bool>("fromHome");
    QTest::newRow("full path") << false;
    QTest::newRow("\"~/\" for the home") << true;
  }
  void pickerListsConfiguredFolder() {
    QFETCH(bool, fromHome);
    // The folder must lie inside the home folder so that a "~/" path can name it.
    PictureFiles files(QDir::homePath() + QStringLiteral("/Pictures-XXXXXX"));
    files.addPicture("only.png", Qt::blue, 5);
    QSettings defaults(libraryPathWithName(QStringLiteral("Preferences/Quill.ini")),
                       QSettings::IniFormat);
    // The home row also adds a leading space, so the setting must be trimmed and "~/" expanded
    // before it names the folder.
    const QString written =
        fromHome ? QStringLiteral(" ~/") + QDir::home().relativeFilePath(files.folder.path())
                 : files.folder.path();
    defaults.setValue(QStringLiteral("picturesFolder"), written);
    // Written to disk before the picker is made, since the picker reads the setting.
    defaults.sync();

    SceneHarness window;
    auto *picker = new ImagePickerController;
    PickRecorder owner;
    picker->setDelegate(&owner);
    window.scene.addItem(picker);
    PictureLibraryView *grid = picker->libraryView();
    // Both rows must resolve to the same full path.
    QCOMPARE(grid->folder(), files.folder.path());
    // Loading may already be done by now, and a spy made after thumbnailsLoaded fired would wait
    // forever, so the test only waits while loading.
    if (grid->isLoading()) {
      QSignalSpy loaded(grid, &PictureLibraryView::thumbnailsLoaded);
      QVERIFY(loaded.wait(10000));
    }
    QCOMPARE(fileNames(grid->paths()), QStringList{"only.png"});
    window.tap(grid->mapToScene(grid->tileRect(0).center()));
    QTRY_COMPARE_WITH_TIMEOUT(owner.picks.size(), 1, 10000);
    const QVariantMap info = owner.picks.first();
    // The picker reports a pick with these info keys: the media type and the decoded original
    // picture.
    QCOMPARE(info.value("UIImagePickerControllerMediaType").toString(),
             QStringLiteral("public.image"));
    // The original keeps the default 120 by 90 size given by addPicture.
    QCOMPARE(info.value("UIImagePickerControllerOriginalImage").value<QImage>().size(),
             QSize(120, 90));
    // Cancel on the first screen goes to the owner; on a pushed screen it goes back.
    auto *pushed = new QGraphicsWidget;
    // A second screen goes on top, so the left button now goes back.
    picker->pushViewController(pushed, QStringLiteral("Next"));
    QCOMPARE(picker->topViewController(), pushed);
    // The left button pops the pushed screen without telling the owner.
    window.tap(picker->leftButton()->mapToScene(picker->leftButton()->boundingRect().center()));
    QCOMPARE(picker->topViewController(), grid);
    QCOMPARE(owner.cancels, 0);
    // Back on the first screen, the same button cancels, and the owner is told once.
    window.tap(picker->leftButton()->mapToScene(picker->leftButton()->boundingRect().center()));
    QCOMPARE(owner.cancels, 1);
  }
};

QUILL_TEST(PictureLibraryViewTest)
#include "PictureLibraryViewTest.moc"
