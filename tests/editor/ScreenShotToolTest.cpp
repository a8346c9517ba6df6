#include "EditorScreen.h"
#include "ManualAnimationDriver.h"
#include "QuillTest.h"

#include "common/FolderPaths.h"
#include "common/Localization.h"
#include "common/NotificationCenter.h"
#include "common/QNAlertCenter.h"
#include "common/QNAlertView.h"
#include "common/QNButton.h"
#include "common/ViewHelpers.h"
#include "editor/EditMenuBar.h"
#include "editor/EditorBar.h"
#include "editor/NotePageController.h"
#include "editor/NotePageView.h"
#include "editor/PhotoWidget.h"
#include "editor/ScreenShotMask.h"
#include "editor/ScreenShotTool.h"
#include "editor/ScreenShotView.h"
#include "sketch/UndoManager.h"
#include "social/TwitterShareViewController.h"
#include "store/NoteBook.h"
#include "store/NotePage.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {
constexpr QRgb kProbe = 0xff1040e0;

ScreenShotTool *tool() {
  return ScreenShotTool::sharedScreenShotTool();
}

// The editor, editable, with a solid photo in the middle of its page and the screenshot tool on.
struct ShotScreen {
  explicit ShotScreen(const QString &home) : screen(home) {
    screen.page()->setReadOnly(false);
    QImage solid(200, 200, QImage::Format_RGB32);
    solid.fill(kProbe);
    photo = new PhotoWidget(solid);
    screen.page()->addWidget(photo);
    photo->setCenter(screen.page()->boundingRect().center());
    screen.tap(screen.editor->item(EditorBar::kScreenshotTag));
  }
  // A point of the editor (the tool's coordinates) in the scene.
  QPointF at(const QPointF &point) const { return screen.editor->mapToScene(point); }
  void drag(const QPointF &from, const QPointF &to) { screen.input.drag(at(from), at(to)); }
  QPointF photoCenter() const {
    return photo->mapToItem(screen.editor, photo->boundingRect().center());
  }
  // What the editor shows inside rect (its coordinates), at the tool's scale 2.
  QImage shown(const QRectF &rect) const {
    return imageFromView(screen.editor)
        .copy(QRectF(rect.topLeft() * 2, rect.size() * 2).toAlignedRect())
        .convertToFormat(QImage::Format_RGB32);
  }
  void tapMenu(const char *key) {
    EditMenuBar *menu = EditMenuBar::sharedMenu();
    const int index = menu->titles().indexOf(localizedString(QLatin1String(key)));
    QVERIFY(index >= 0);
    screen.input.click(menu->itemSceneRect(index).center());
  }

  EditorScreen screen;
  PhotoWidget *photo = nullptr;
};

bool samePixels(QImage a, QImage b) {
  a.setDevicePixelRatio(1);
  b.setDevicePixelRatio(1);
  return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

QString onlyAlertText() {
  const QList<QNAlertView *> alerts = QNAlertCenter::sharedQNAlertCenter().alerts();
  return alerts.size() == 1 ? alerts.first()->tip() : QString();
}
} // namespace

class ScreenShotToolTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() {
    QuillTest::failOnUnexpectedWarnings();
    QVERIFY(home.isValid());
  }

  // A drag of more than 10 points makes the rectangle between its ends, whichever way it goes,
  // and the release shows the four commands over it; the rectangle takes no touches itself.
  void aDragMakesTheRectangleAndItsMenu_data() {
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::newRow("down and right") << QPointF(200, 300) << QPointF(420, 520);
    QTest::newRow("up and left") << QPointF(420, 520) << QPointF(200, 300);
  }
  void aDragMakesTheRectangleAndItsMenu() {
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    ShotScreen shot(home.path());
    QVERIFY(shot.screen.editor->currentTool() == tool());
    QVERIFY(shot.screen.editor->selectedItem() ==
            shot.screen.editor->item(EditorBar::kScreenshotTag));
    QVERIFY(shot.screen.page()->isScreenShoting());
    shot.drag(from, to);
    QVERIFY(tool()->isRectangleShown());
    QCOMPARE(tool()->screenShotView()->frame(), QRectF(200, 300, 220, 220));
    QVERIFY(tool()->screenShotView()->acceptedMouseButtons() == Qt::NoButton);
    EditMenuBar *menu = EditMenuBar::sharedMenu();
    QVERIFY(menu->isMenuVisible());
    QCOMPARE(menu->titles(), (QStringList{localizedString("EXTRACT"), localizedString("SAVE"),
                                          localizedString("COPY"), localizedString("SHARE")}));
    QuillTest::keepSnapshot(shot.screen.render(), "screenshot-tool-rectangle");
  }

  // A drag of 10 points or less makes no rectangle, and so no menu.
  void aShortDragMakesNothing() {
    ShotScreen shot(home.path());
    shot.drag(QPointF(300, 300), QPointF(306, 308));
    QVERIFY(!tool()->isRectangleShown());
    QVERIFY(!EditMenuBar::sharedMenu()->isMenuVisible());
  }

  // A drag from inside moves the rectangle; one from its bottom-right 20 by 20 points resizes it
  // with its origin kept; a second finger during a drag changes nothing.
  void dragsInsideMoveOrResizeIt() {
    ShotScreen shot(home.path());
    shot.drag(QPointF(200, 300), QPointF(420, 520));
    shot.drag(QPointF(300, 400), QPointF(350, 430));
    QCOMPARE(tool()->screenShotView()->frame(), QRectF(250, 330, 220, 220));
    shot.drag(QPointF(460, 540), QPointF(500, 560));
    QCOMPARE(tool()->screenShotView()->frame(), QRectF(250, 330, 260, 240));
    SceneInput &input = shot.screen.input;
    input.touchPress(0, shot.at(QPointF(300, 400)));
    input.touchPress(1, shot.at(QPointF(600, 800)));
    input.touchMove(1, shot.at(QPointF(650, 900)));
    input.touchMove(0, shot.at(QPointF(310, 410)));
    input.touchRelease(1, shot.at(QPointF(650, 900)));
    input.touchRelease(0, shot.at(QPointF(310, 410)));
    QCOMPARE(tool()->screenShotView()->frame(), QRectF(260, 340, 260, 240));
    QVERIFY(shot.screen.editor->currentTool() == tool());
  }

  // SAVE writes the rectangle's pixels, without the selection's veil or border, as a new PNG in
  // the pictures folder of the defaults, says so, and shows the menu again; a second save
  // keeps the first file.
  void saveWritesThePictureIntoThePicturesFolder() {
    QTemporaryDir pictures;
    setPicturesFolder(pictures.path() + "/Pictures");
    ShotScreen shot(home.path());
    const QRectF rect(200, 300, 220, 220);
    const QImage expected = shot.shown(rect);
    shot.drag(rect.topLeft(), rect.bottomRight());
    shot.tapMenu("SAVE");
    QTRY_COMPARE(onlyAlertText(), localizedString("SAVED"));
    QVERIFY(EditMenuBar::sharedMenu()->isMenuVisible());
    QDir folder(pictures.path() + "/Pictures");
    const QStringList saved = folder.entryList({"*.png"}, QDir::Files);
    QCOMPARE(saved.size(), 1);
    const QImage written(folder.filePath(saved.first()));
    QCOMPARE(written.size(), QSize(440, 440));
    QVERIFY(samePixels(written, expected));
    const QPointF probe = (shot.photoCenter() - rect.topLeft()) * 2;
    QCOMPARE(written.pixel(probe.toPoint()), kProbe);
    QVERIFY(written.pixel(2, 2) != kProbe);
    animations.advance(1500); // the notice goes
    shot.tapMenu("SAVE");
    QTRY_COMPARE(folder.entryList({"*.png"}, QDir::Files).size(), 2);
    QVERIFY(QFile::exists(folder.filePath(saved.first())));
    // The notice follows the file; let it come and go so it cannot land in the next test.
    QTRY_COMPARE(onlyAlertText(), localizedString("SAVED"));
    animations.advance(1500);
    QTRY_VERIFY(QNAlertCenter::sharedQNAlertCenter().alerts().isEmpty());
  }

  // A pictures folder that cannot be made is reported as a failed save, never as saved.
  void aFailedSaveIsReported() {
    QTemporaryDir pictures;
    QFile blocker(pictures.filePath("file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    setPicturesFolder(pictures.filePath("file/Pictures"));
    ShotScreen shot(home.path());
    shot.drag(QPointF(200, 300), QPointF(420, 520));
    QuillTest::expectLogLine("album: the pictures folder could not be made", "file/Pictures");
    shot.tapMenu("SAVE");
    QTRY_COMPARE(onlyAlertText(), localizedString("PICTURE NOT SAVED"));
  }

  // COPY puts the rectangle's pixels on the clipboard and shows the menu again.
  void copyPutsThePictureOnTheClipboard() {
    QGuiApplication::clipboard()->clear();
    ShotScreen shot(home.path());
    const QRectF rect(200, 300, 220, 220);
    const QImage expected = shot.shown(rect);
    shot.drag(rect.topLeft(), rect.bottomRight());
    shot.tapMenu("COPY");
    QVERIFY(samePixels(QGuiApplication::clipboard()->image(), expected));
    QVERIFY(EditMenuBar::sharedMenu()->isMenuVisible());
    QVERIFY(shot.screen.editor->currentTool() == tool());
  }

  // EXTRACT switches the tool off and flies the picture onto the page, where it lands as a
  // photo with those pixels; undo takes it off again.
  void extractClipsThePictureOntoThePageUndoably() {
    ShotScreen shot(home.path());
    const QRectF rect(200, 300, 220, 220);
    const QImage expected = shot.shown(rect);
    shot.drag(rect.topLeft(), rect.bottomRight());
    NotePageView *page = shot.screen.page();
    const int before = page->widgets().size();
    shot.tapMenu("EXTRACT");
    QVERIFY(shot.screen.editor->currentTool() != tool());
    QVERIFY(!tool()->isRectangleShown());
    QVERIFY(!shot.screen.page()->isScreenShoting());
    animations.advance(1000);
    QCOMPARE(page->widgets().size(), before + 1);
    auto *clip = qobject_cast<PhotoWidget *>(page->widgets().last());
    QVERIFY(clip);
    QVERIFY(samePixels(clip->image(), expected));
    QCOMPARE(clip->size(), rect.size());
    QVERIFY(page->undoManager()->undo());
    QCOMPARE(page->widgets().size(), before);
  }

  // SHARE opens the Twitter composer with the picture.
  void shareOpensTheTwitterComposerWithThePicture() {
    ShotScreen shot(home.path());
    const QRectF rect(200, 300, 220, 220);
    const QImage expected = shot.shown(rect);
    shot.drag(rect.topLeft(), rect.bottomRight());
    shot.tapMenu("SHARE");
    auto *composer = shot.screen.shown<TwitterShareViewController>();
    QVERIFY(composer);
    QVERIFY(samePixels(composer->shareImage(), expected));
  }

  // A touch outside the rectangle posts the cancel notice, and the editor switches the tool off:
  // the rectangle and the mask go, and the button is no longer chosen.
  void aTouchOutsideCancelsTheTool() {
    ShotScreen shot(home.path());
    shot.drag(QPointF(200, 300), QPointF(420, 520));
    int cancels = 0;
    NotificationObservation heard(kScreenShotToolCanceledNotification, tool(),
                                  [&](const Notification &) { ++cancels; });
    shot.screen.input.click(shot.at(QPointF(600, 800)));
    QCOMPARE(cancels, 1);
    QVERIFY(shot.screen.editor->currentTool() == nullptr);
    QVERIFY(shot.screen.editor->selectedItem() == nullptr);
    QVERIFY(!tool()->isRectangleShown());
    QVERIFY(!tool()->mask());
    QVERIFY(!EditMenuBar::sharedMenu()->isMenuVisible());
  }

  // The button turns the tool off again; turning the page keeps the tool but drops the rectangle.
  void theButtonTogglesAndATurnClears() {
    ShotScreen shot(home.path());
    shot.drag(QPointF(200, 300), QPointF(420, 520));
    std::shared_ptr<NoteBook> book = shot.screen.book;
    QVERIFY(book->addPage(NotePage(book.get(), book->newPageIdentifier())));
    shot.screen.editor->setNoteBook(book, 1);
    QVERIFY(shot.screen.editor->currentTool() == tool());
    QVERIFY(!tool()->isRectangleShown());
    shot.screen.tap(shot.screen.editor->item(EditorBar::kScreenshotTag));
    QVERIFY(shot.screen.editor->currentTool() == nullptr);
    QVERIFY(!tool()->mask());
  }

private:
  void setPicturesFolder(const QString &folder) {
    setHomeFolder(home.path());
    QSettings defaults(libraryPathWithName(QStringLiteral("Preferences/Quill.ini")),
                       QSettings::IniFormat);
    defaults.setValue(QStringLiteral("picturesFolder"), folder);
    defaults.sync();
  }

  QTemporaryDir home;
  ManualAnimationDriver animations;
};

QUILL_TEST(ScreenShotToolTest)
#include "ScreenShotToolTest.moc"
