/*
 * Drives the editor screen through simulated taps and a hand-advanced animation clock to check the
 * insert popover's rows, where each row leads, the save menu and the notebook settings panel. Each
 * test builds an Editor fixture, which gives a temporary home, sets the camera probe, sends usage
 * events to a JSON-lines log and taps the mode switch. Helpers open the menu, click a row by its
 * key, read back the logged "insert" labels and gather the photo and video widgets on the page.
 * After each tap the clock is advanced so that popover animations finish before the next check.
 */
#include "EditorScreen.h"
#include "ManualAnimationDriver.h"
#include "QuillTest.h"
#include "SceneInput.h"
#include "VideoClip.h"

#include "common/FolderPaths.h"
#include "common/Localization.h"
#include "common/QNAlertCenter.h"
#include "common/QNAlertView.h"
#include "common/QNButton.h"
#include "common/QNSwitch.h"
#include "common/UsageAnalytics.h"
#include "editor/BackgroundPreviewCell.h"
#include "editor/InsertController.h"
#include "editor/NotePageController.h"
#include "editor/NotePageView.h"
#include "editor/PhotoWidget.h"
#include "editor/SaveController.h"
#include "editor/SetupController.h"
#include "editor/TemplateController.h"
#include "editor/VideoWidget.h"
#include "media/CameraCaptureView.h"
#include "media/ImageFilterViewController.h"
#include "media/ImagePickerController.h"
#include "media/LocalMusicController.h"
#include "media/PictureLibraryView.h"
#include "media/RecordViewController.h"
#include "media/VideoInputs.h"
#include "sketch/PopoverItem.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/NotePage.h"
#include "store/TemplateManager.h"

#include <QCameraDevice>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMediaDevices>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

namespace {
// A home folder and an animation clock of the test's own, made before the
// editor.
struct OwnHome {
  QTemporaryDir home;
  // Tests call advance on it after each tap, so popovers finish animating without real waiting.
  ManualAnimationDriver clock;
};

// The editor, editable, on the one page of a new notebook named "Journal",
// with or without a camera. Usage events go to a log in the home folder.
struct Editor : OwnHome, EditorScreen {
  // OwnHome comes first among the bases, so home already exists when home.path() is handed to
  // EditorScreen; with the bases in the other order the editor would get an unconstructed
  // directory.
  explicit Editor(bool camera) : EditorScreen(home.path()) {
    // The menu tests show that TAKE PICTURE and RECORD VIDEO appear only when this probe returns
    // true.
    VideoInputs::setProbe([camera] { return camera; });
    // The analytics log lives at Caches/a.jsonl, so its folder is made before the log file is set.
    QDir().mkpath(libraryPathWithName(QStringLiteral("Caches")));
    UsageAnalytics::shared().setLogFile(analyticsPath());
    // Loads the built-in background list that the SELECT BACKGROUND tests count rows against.
    TemplateManager::sharedTemplateManager().initData();
    tap(editor->modeSwitchView());
  }
  // The analytics log target, the camera probe and the clipboard are process-wide and outlive the
  // fixture, so they are reset here; otherwise one test's camera or pasted picture would change
  // the next test's menu.
  ~Editor() {
    UsageAnalytics::shared().setLogFile(QString());
    VideoInputs::setProbe({});
    QGuiApplication::clipboard()->clear();
  }

  // One JSON object per line, read back by insertEvents.
  QString analyticsPath() const { return libraryPathWithName(QStringLiteral("Caches/a.jsonl")); }
  // Taps the insert button, lets 500 ms of animation run and returns the InsertController then on
  // screen, or null if none is shown, which callers check with QVERIFY.
  InsertController *openInsertMenu() {
    tap(editor->item(NotePageController::kInsertTag));
    clock.advance(500);
    return shown<InsertController>();
  }
  void choose(InsertController *menu, const QString &key) {
    // Rows are found by key rather than by position because the order shifts with camera and
    // clipboard; for example INSERT PICTURE is row 1 without a camera and row 2 with one.
    const int row = menu->methodKeys().indexOf(key);
    // QVERIFY2 returns only from this helper, so the caller carries on after the failure has been
    // recorded.
    QVERIFY2(row >= 0, qPrintable(key));
    // rowRect is in the menu's own coordinates, so its centre is mapped to the scene before the
    // click.
    input.click(menu->mapToScene(menu->rowRect(row).center()));
    clock.advance(500);
  }
  // The labels of the "insert" usage events logged so far.
  QStringList insertEvents() const {
    QStringList labels;
    QFile log(analyticsPath());
    // Before any event has been written there is no log to open, and an empty list is returned.
    if (!log.open(QIODevice::ReadOnly))
      return labels;
    // Any empty piece, such as one after a final newline, and any line that does not parse give an
    // empty object, which fails the name check below and is skipped.
    for (const QByteArray &line : log.readAll().split('\n')) {
      const QJsonObject record = QJsonDocument::fromJson(line).object();
      // Only records named "insert" count; the label sits under attributes.label, so
      // {"name":"insert","attributes":{"label":"X"}} yields "X".
      if (record.value(QStringLiteral("name")).toString() == QLatin1String("insert"))
        labels.append(record.value(QStringLiteral("attributes"))
                          .toObject()
                          .value(QStringLiteral("label"))
                          .toString());
    }
    return labels;
  }
  QList<VideoWidget *> videos() const {
    QList<VideoWidget *> found;
    // Keeps page order; qobject_cast returns null for any other widget kind, so those are passed
    // over.
    for (NoteBookWidget *widget : page()->widgets()) {
      if (auto *video = qobject_cast<VideoWidget *>(widget))
        found.append(video);
    }
    return found;
  }
  QList<PhotoWidget *> photos() const {
    QList<PhotoWidget *> found;
    // Same filter as videos, for photo widgets.
    for (NoteBookWidget *widget : page()->widgets()) {
      if (auto *photo = qobject_cast<PhotoWidget *>(widget))
        found.append(photo);
    }
    return found;
  }
};

QImage sampleImage() {
  // A single-colour picture, so any copy scaled from it looks the same at every probed spot.
  QImage picture(120, 80, QImage::Format_RGB32);
  picture.fill(QColor(30, 120, 200));
  return picture;
}

// Empty when shown is source at another scale: same shape and colours at a few spots.
QString sameLook(const QImage &shownImage, const QImage &sourceImage) {
  // A null image on either side is reported at once instead of being compared.
  if (shownImage.isNull() || sourceImage.isNull())
    return QStringLiteral("no picture");
  // Both sides are converted to one format so that pixelColor reads them alike.
  const QImage shown = shownImage.convertToFormat(QImage::Format_RGB32);
  const QImage source = sourceImage.convertToFormat(QImage::Format_RGB32);
  // Cross-multiplying compares aspect ratios without division: 240 by 160 against 120 by 80 gives
  // 240·80 = 120·160 = 19200, the same shape.
  if (shown.width() * source.height() != source.width() * shown.height())
    return QStringLiteral("other shape");
  // Spots are fractions of width and height, so they land on matching places at any scale; (0.5,
  // 0.5) is pixel (60, 40) in a 120 by 80 picture and (120, 80) in a 240 by 160 one.
  for (const QPointF &at : {QPointF(0.1, 0.1), QPointF(0.5, 0.5), QPointF(0.8, 0.3)}) {
    const QColor a = shown.pixelColor(int(at.x() * shown.width()), int(at.y() * shown.height()));
    const QColor b = source.pixelColor(int(at.x() * source.width()), int(at.y() * source.height()));
    // Colours count as the same while the summed channel differences stay under 30; otherwise both
    // colour names are returned for the failure message.
    if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
            std::abs(a.blue() - b.blue()) >=
        30)
      return a.name() + QLatin1Char(' ') + b.name();
  }
  // An empty string means every spot matched.
  return {};
}

NoteBookPtr storedBook(const QString &identifier) {
  // initData is called on the shared manager before the lookup; the tests compare the book this
  // returns with the editor's own book.
  NoteBookManager &manager = NoteBookManager::sharedNoteBookManager();
  manager.initData();
  return manager.bookWithIdentifier(identifier);
}
} // namespace

// The editor's insert and settings buttons: the insert menu with what it
// leads to, the save menu and the notebook's settings panel.
class InsertMenuTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Runs before each test; a test that expects a log line announces it with expectLogLine before
  // the action that writes it.
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  // A camera adds TAKE PICTURE after SELECT BACKGROUND and RECORD VIDEO after INSERT PICTURE; a
  // picture on the clipboard adds PASTE at the end.
  void menuRowsFollowCameraAndClipboard_data() {
    QTest::addColumn<bool>("camera");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<QStringList>("keys");
    const QString bg = QStringLiteral("SELECT BACKGROUND"), take = QStringLiteral("TAKE PICTURE"),
                  pick = QStringLiteral("INSERT PICTURE"), film = QStringLiteral("RECORD VIDEO"),
                  movie = QStringLiteral("INSERT LOCAL VIDEO"),
                  rec = QStringLiteral("INSERT RECORD"), music = QStringLiteral("INSERT MUSIC"),
                  paste = QStringLiteral("PASTE");
    QTest::newRow("bare") << false << false << QStringList{bg, pick, movie, rec, music};
    QTest::newRow("camera") << true << false
                            << QStringList{bg, take, pick, film, movie, rec, music};
    QTest::newRow("clipboard") << false << true << QStringList{bg, pick, movie, rec, music, paste};
    QTest::newRow("both") << true << true
                          << QStringList{bg, take, pick, film, movie, rec, music, paste};
  }
  // The rows, their texts, the popover's size and the bottom row's pictures.
  void menuRowsFollowCameraAndClipboard() {
    QFETCH(bool, camera);
    QFETCH(bool, picture);
    QFETCH(QStringList, keys);
    Editor e(camera);
    if (picture)
      QGuiApplication::clipboard()->setImage(sampleImage());
    InsertController *menu = e.openInsertMenu();
    QVERIFY(menu);
    QCOMPARE(menu->title(), localizedString(QStringLiteral("INSERT")));
    // Keys are compared in order, so a row in the wrong place fails as well.
    QCOMPARE(menu->methodKeys(), keys);
    QStringList texts;
    for (const QString &key : keys)
      texts.append(localizedString(key));
    // The shown texts are the localized forms of the keys, row by row.
    QCOMPARE(menu->methods(), texts);
    // Height is 45 per row plus 40: the bare menu's 5 rows give 265, and the 8 rows with camera
    // and clipboard give 400; the width stays 250.
    QCOMPARE(menu->contentSizeForViewInPopover(), QSizeF(250, keys.size() * 45 + 40));
    // The last row takes the bottom plate, and with the second argument true the variant ending in
    // "s".
    QCOMPARE(menu->rowPictureName(int(keys.size()) - 1, false), QStringLiteral("cell_bg_bottom"));
    QCOMPARE(menu->rowPictureName(int(keys.size()) - 1, true), QStringLiteral("cell_bg_bottoms"));
    QCOMPARE(menu->rowPictureName(0, false), QStringLiteral("cell_bg_top"));
    // Only the fullest menu, with all eight rows, is kept as a snapshot.
    if (camera && picture)
      QuillTest::keepSnapshot(e.render(), QStringLiteral("editor-insert-menu"));
  }

  // INSERT RECORD closes the menu and pops up the recording panel; the
  // choice is counted.
  void insertRecordShowsTheRecorder() {
    Editor e(false);
    InsertController *menu = e.openInsertMenu();
    QVERIFY(menu);
    e.choose(menu, QStringLiteral("INSERT RECORD"));
    QVERIFY(e.shown<RecordViewController>());
    QVERIFY(!e.shown<InsertController>());
    // Exactly one event, labelled with the localized text rather than the key.
    QCOMPARE(e.insertEvents(), QStringList{localizedString(QStringLiteral("INSERT RECORD"))});
    // Closes the recorder before the fixture goes out of scope.
    e.shown<RecordViewController>()->dismiss(false);
  }

  // INSERT PICTURE opens the picture picker from the insert button; a picked
  // picture goes through the filter screen and lands on the page as the
  // active photo, and the popover closes.
  void pickedPictureReachesThePage() {
    // The picture gets a folder of its own, so the library lists exactly one file.
    QTemporaryDir pictures;
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(QColor(200, 60, 40));
    QVERIFY(picture.save(pictures.filePath(QStringLiteral("red.png"))));
    Editor e(false);
    e.choose(e.openInsertMenu(), QStringLiteral("INSERT PICTURE"));
    QVERIFY(!e.shown<InsertController>());
    ImagePickerController *picker = e.shown<ImagePickerController>();
    QVERIFY(picker);
    QCOMPARE(picker->sourceType(), ImagePickerController::SourceType::PhotoLibrary);
    PictureLibraryView *library = picker->libraryView();
    library->setFolder(pictures.path());
    // Polls until the single file is listed and loading has stopped; the tile cannot be clicked
    // before then.
    QTRY_VERIFY(library->paths().size() == 1 && !library->isLoading());
    e.input.click(library->mapToScene(library->tileRect(0).center()));
    // Picking a tile pushes the filter screen as the picker's second controller.
    QTRY_COMPARE(picker->viewControllerCount(), 2);
    QVERIFY(qobject_cast<ImageFilterViewController *>(picker->topViewController()));
    // The right button of the filter screen, followed by 500 ms of animation, places the photo and
    // closes the picker, as the next checks show.
    e.tap(picker->rightButton());
    e.clock.advance(500);
    QCOMPARE(e.photos().size(), 1);
    // The new photo is also the page's active widget.
    QCOMPARE(e.page()->activeWidget(), static_cast<NoteBookWidget *>(e.photos().first()));
    QVERIFY(!e.shown<ImagePickerController>());
    QCOMPARE(e.insertEvents(), QStringList{localizedString(QStringLiteral("INSERT PICTURE"))});
  }

  // TAKE PICTURE opens the same picker on the camera's screen.
  void takePictureOpensTheCamera() {
    Editor e(true);
    // This machine's camera is only pretended: there is no device to start.
    if (QMediaDevices::defaultVideoInput().isNull())
      QuillTest::expectLogLine("camera: start", "no video input");
    e.choose(e.openInsertMenu(), QStringLiteral("TAKE PICTURE"));
    ImagePickerController *picker = e.shown<ImagePickerController>();
    QVERIFY(picker);
    // Same picker class as INSERT PICTURE, told apart only by its source type.
    QCOMPARE(picker->sourceType(), ImagePickerController::SourceType::Camera);
    // The camera view, not the library, is on top.
    QCOMPARE(picker->topViewController(), picker->cameraView());
    QCOMPARE(e.insertEvents(), QStringList{localizedString(QStringLiteral("TAKE PICTURE"))});
  }

  // INSERT LOCAL VIDEO opens the movie picker on the videos folder of the
  // settings; a picked movie lands as the active video widget of 385 by 296
  // points centred at (384, 512), and the popover closes.
  void pickedMovieReachesThePage() {
    QTemporaryDir videos;
    // The test stops early if the movie file could not be written.
    QVERIFY(VideoClip::make(videos.filePath(QStringLiteral("trip.mp4"))));
    Editor e(false);
    // The folder is written to the preferences file after the editor exists but before the menu
    // opens; the picker then shows that folder, as checked below.
    QSettings defaults(libraryPathWithName(QStringLiteral("Preferences/Quill.ini")),
                       QSettings::IniFormat);
    defaults.setValue(QStringLiteral("videosFolder"), videos.path());
    defaults.sync();
    e.choose(e.openInsertMenu(), QStringLiteral("INSERT LOCAL VIDEO"));
    ImagePickerController *picker = e.shown<ImagePickerController>();
    QVERIFY(picker);
    QCOMPARE(picker->mediaKind(), MediaFolder::Kind::Movies);
    QCOMPARE(picker->title(), localizedString(QStringLiteral("Videos")));
    PictureLibraryView *library = picker->libraryView();
    QCOMPARE(library->folder(), videos.path());
    QTRY_VERIFY(library->paths().size() == 1 && !library->isLoading());
    // The listed movie must give a thumbnail that is not null.
    QVERIFY(!library->thumbnailAt(0).isNull());
    QuillTest::keepSnapshot(e.render(), QStringLiteral("editor-movie-picker"));
    e.input.click(library->mapToScene(library->tileRect(0).center()));
    // The video widget appears some time after the click, so the count is polled.
    QTRY_COMPARE(e.videos().size(), 1);
    e.clock.advance(500);
    VideoWidget *video = e.videos().first();
    QCOMPARE(video->size(), QSizeF(385, 296));
    QCOMPARE(video->center(), QPointF(384, 512));
    QCOMPARE(e.page()->activeWidget(), static_cast<NoteBookWidget *>(video));
    // Only the end of the name is checked, so any folder prefix is accepted.
    QVERIFY(video->videoName().endsWith(QLatin1String("trip.mp4")));
    // Inserting leaves the source movie where it was.
    QVERIFY(QFile::exists(videos.filePath(QStringLiteral("trip.mp4"))));
    QVERIFY(!e.shown<ImagePickerController>());
    QuillTest::keepSnapshot(e.render(), QStringLiteral("editor-video-widget"));
    QCOMPARE(e.insertEvents(), QStringList{localizedString(QStringLiteral("INSERT LOCAL VIDEO"))});
  }

  // A file picked elsewhere that is no picture, or no movie, gives a notice and places nothing.
  void pickedFileOfTheWrongKind_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("logged");
    QTest::addColumn<QString>("notice");
    // A picture name holding no picture.
    QTest::newRow("no picture") << "INSERT PICTURE"
                                << "fake.png" << QByteArray("picture: not readable")
                                << "NOT A PICTURE";
    // A movie name holding no movie.
    QTest::newRow("no movie") << "INSERT LOCAL VIDEO"
                              << "fake.mp4" << QByteArray("movie: not readable") << "NOT A MOVIE";
  }
  void pickedFileOfTheWrongKind() {
    QFETCH(QString, item);
    QFETCH(QString, file);
    QFETCH(QByteArray, logged);
    QFETCH(QString, notice);
    QTemporaryDir elsewhere;
    const QString fake = elsewhere.filePath(file);
    QFile written(fake);
    // Plain text under a picture or movie extension, so only the content is wrong.
    QVERIFY(written.open(QIODevice::WriteOnly) && written.write("just words") > 0);
    written.close();
    Editor e(false);
    e.choose(e.openInsertMenu(), item);
    ImagePickerController *picker = e.shown<ImagePickerController>();
    QVERIFY(picker);
    // Announced before pickPath, which is what writes the line.
    QuillTest::expectLogLine(logged.constData());
    // The path lies outside the library's folder, as a file picked elsewhere would.
    picker->libraryView()->pickPath(fake);
    // The notice arrives later, so its count is polled.
    QTRY_COMPARE(QNAlertCenter::sharedQNAlertCenter().alerts().size(), 1);
    QCOMPARE(QNAlertCenter::sharedQNAlertCenter().alerts().first()->title(),
             localizedString(notice));
    QVERIFY(e.videos().isEmpty());
    QVERIFY(e.photos().isEmpty());
    // The picker stays open with only its first controller; no filter screen is pushed.
    QCOMPARE(e.shown<ImagePickerController>(), picker);
    QCOMPARE(picker->viewControllerCount(), 1);
  }

  // RECORD VIDEO opens the movie picker on the camera, which records movies.
  void recordVideoOpensTheCamera() {
    Editor e(true);
    // As in takePictureOpensTheCamera, the log line is expected only when the machine has no real
    // video input.
    if (QMediaDevices::defaultVideoInput().isNull())
      QuillTest::expectLogLine("camera: start", "no video input");
    e.choose(e.openInsertMenu(), QStringLiteral("RECORD VIDEO"));
    ImagePickerController *picker = e.shown<ImagePickerController>();
    QVERIFY(picker);
    QCOMPARE(picker->mediaKind(), MediaFolder::Kind::Movies);
    QCOMPARE(picker->sourceType(), ImagePickerController::SourceType::Camera);
    // Unlike TAKE PICTURE, the camera view here is set to record movies.
    QVERIFY(picker->cameraView()->recordsMovies());
    QCOMPARE(e.insertEvents(), QStringList{localizedString(QStringLiteral("RECORD VIDEO"))});
  }

  // INSERT MUSIC shows the music list in the popover.
  void insertMusicShowsTheList() {
    Editor e(false);
    e.choose(e.openInsertMenu(), QStringLiteral("INSERT MUSIC"));
    // The insert menu gives way to the music list.
    QVERIFY(!e.shown<InsertController>());
    QVERIFY(e.shown<LocalMusicController>());
  }

  // PASTE puts the clipboard's picture on the page as the active photo; a
  // clipboard emptied after the menu opened only closes it.
  void pastePlacesThePicture() {
    Editor e(false);
    QGuiApplication::clipboard()->setImage(sampleImage());
    InsertController *menu = e.openInsertMenu();
    QVERIFY(menu);
    e.choose(menu, QStringLiteral("PASTE"));
    QCOMPARE(e.photos().size(), 1);
    QCOMPARE(e.page()->activeWidget(), static_cast<NoteBookWidget *>(e.photos().first()));
    // The pasted photo is centred on the page.
    QCOMPARE(e.photos().first()->center(), e.page()->boundingRect().center());

    // Second round: the menu opens while the picture is still on the clipboard, so the PASTE row
    // exists; the clipboard is then emptied before it is chosen.
    menu = e.openInsertMenu();
    QVERIFY(menu);
    QGuiApplication::clipboard()->clear();
    e.choose(menu, QStringLiteral("PASTE"));
    QVERIFY(!e.shown<InsertController>());
    QCOMPARE(e.photos().size(), 1);
    // Both choices are logged, including the paste that placed nothing.
    QCOMPARE(e.insertEvents().size(), 2);
  }

  // SELECT BACKGROUND opens the background list, which scrolls with a drag;
  // a tapped row becomes the page's background and the list stays open.
  void chosenBackgroundBecomesThePages() {
    Editor e(false);
    InsertController *menu = e.openInsertMenu();
    QVERIFY(menu);
    e.choose(menu, QStringLiteral("SELECT BACKGROUND"));
    TemplateController *list = e.shown<TemplateController>();
    QVERIFY(list);
    QCOMPARE(list->rowCount(),
             TemplateManager::sharedTemplateManager().builtInBackgrounds().size());
    QVERIFY(list->rowCount() >= 2);
    QVERIFY(!list->cell(0)->thumb().isNull());
    QuillTest::keepSnapshot(e.render(), QStringLiteral("editor-background-list"));
    // A pixel of the current background, to tell later whether it changed.
    const QColor before = e.page()->notePage()->backgroundImage().pixelColor(20, 20);
    // table(y) is the scene point at (125, 25 + y) in the list's coordinates.
    const auto table = [list](qreal y) { return list->mapToScene(QPointF(25 + 100, 25 + y)); };

    // A drag scrolls the rows and chooses nothing.
    e.input.drag(table(600), table(400), 8);
    const qreal offset = list->scrollOffset();
    // With the offset under 250 the tap below still lands in the second row and stays within the
    // list.
    QVERIFY(offset > 0 && offset < 250);
    QCOMPARE(e.page()->notePage()->backgroundImage().pixelColor(20, 20), before);
    QVERIFY(!e.page()->pageEdited());

    // A tap just below the second row's top, as scrolled, chooses the second background.
    e.input.click(table(250 - offset + 20));
    // For example, with an offset of 120 the tap goes to table(150), which after scrolling is 270
    // in the rows, 20 below the second row's top at 250.
    const QString mismatch =
        sameLook(e.page()->notePage()->backgroundImage(), QImage(list->backgroundPath(1)));
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // Besides matching the chosen file, the background must differ from before.
    QVERIFY(e.page()->notePage()->backgroundImage().pixelColor(20, 20) != before);
    QVERIFY(e.page()->pageEdited());
    // Choosing keeps the same list on screen.
    QCOMPARE(e.shown<TemplateController>(), list);
  }

  // A title pasted with separators, a NUL and a line break: the field keeps one line of text
  // without the control characters, DONE stores it as the title, and it names no file or
  // folder of the home.
  void settingsTitleIsOnlyText() {
    Editor e(false);
    // The book's folder is noted before renaming, to check later that it did not move.
    const QString folder = e.book->homePath();
    e.tap(e.editor->item(NotePageController::kSettingsTag));
    e.clock.advance(500);
    e.tap(e.shown<SaveController>()->settingsButton());
    SetupController *panel = e.shown<SetupController>();
    QVERIFY(panel);
    // Waits out the panel's pop animation before touching the field.
    e.clock.advance(SetupController::kPopMs);
    e.tap(panel->titleField());
    QTextCursor cursor = panel->titleField()->textCursor();
    cursor.select(QTextCursor::Document);
    panel->titleField()->setTextCursor(cursor);
    // The text holds separators, a NUL and a line break; dropping the NUL and "\n" from
    // "../Trips/" + NUL + "2026\n.." gives the "../Trips/2026.." expected below.
    QGuiApplication::clipboard()->setText(QStringLiteral("../Trips/") + QChar(0) +
                                          QStringLiteral("2026\n.."));
    QTest::keyClick(e.view.viewport(), Qt::Key_V, Qt::ControlModifier);
    const QString title = QStringLiteral("../Trips/2026..");
    QCOMPARE(panel->titleField()->toPlainText(), title);
    e.tap(panel->doneButton());
    // Fade time plus a 50 ms margin, so the panel has closed.
    e.clock.advance(SetupController::kFadeMs + 50);
    QCOMPARE(e.book->name(), title);
    NoteBookPtr again = storedBook(e.book->identifier());
    QVERIFY(again);
    QCOMPARE(again->name(), title);
    // Renaming leaves the notebook in the same folder.
    QCOMPARE(again->homePath(), folder);
    QVERIFY(QFileInfo(folder).isDir());
    // Walks the whole home, hidden entries included, so that no file or folder name has taken the
    // "Trips" part of the title.
    QDirIterator all(e.home.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                     QDirIterator::Subdirectories);
    while (all.hasNext()) {
      const QString name = QFileInfo(all.next()).fileName();
      QVERIFY2(!name.contains(QLatin1String("Trips")), qPrintable(all.filePath()));
    }
  }

  // An unreadable background list opens as an empty list; a thumbnail that does not decode
  // leaves its row empty, and the row still gives its background.
  void unreadableBackgroundsShowEmpty_data() {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QList<bool>>("thumbShown");
    // A JSON fragment, cut short, that is not a property list.
    QTest::newRow("list not a property list") << QByteArray("{\"bgs\": [") << QList<bool>{};
    // Two backgrounds; the second one's thumbnail is broken_thumb.jpg, which is written below as
    // plain text.
    QTest::newRow("thumbnail not a picture")
        << QByteArray("<plist version=\"1.0\"><dict><key>bgs</key><array>"
                      "<string>bg_lined.jpg</string><string>bg_grid.jpg</string></array>"
                      "<key>bg_thumbs</key><array><string>bg_lined_thumb.jpg</string>"
                      "<string>broken_thumb.jpg</string></array></dict></plist>")
        << QList<bool>{true, false};
  }
  void unreadableBackgroundsShowEmpty() {
    QFETCH(QByteArray, list);
    QFETCH(QList<bool>, thumbShown);
    // The shipped resources, but for the background list and one broken thumbnail.
    QTemporaryDir resources;
    const QDir shipped(QStringLiteral(QUILL_RESOURCE_DIR));
    for (const QString &entry : shipped.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
      // Every shipped entry but the list and the template folder is linked in; the template folder
      // is rebuilt below so that one file can be added.
      if (entry != QLatin1String("BuildIn_BG.plist") && entry != QLatin1String("template"))
        QVERIFY(QFile::link(shipped.filePath(entry), resources.filePath(entry)));
    }
    const QDir templates(shipped.filePath(QStringLiteral("template")));
    QVERIFY(QDir(resources.path()).mkdir(QStringLiteral("template")));
    for (const QString &entry : templates.entryList(QDir::Files))
      QVERIFY(QFile::link(templates.filePath(entry), resources.filePath("template/" + entry)));
    QFile broken(resources.filePath(QStringLiteral("template/broken_thumb.jpg")));
    QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write("just words, no picture") > 0);
    broken.close();
    QFile written(resources.filePath(QStringLiteral("BuildIn_BG.plist")));
    // Writes this row's list in place of the shipped one and checks that every byte was written.
    QVERIFY(written.open(QIODevice::WriteOnly) && written.write(list) == list.size());
    written.close();

    Editor e(false);
    // The Editor constructor loaded the shipped list; after the folder switch, initData below
    // reloads from the temporary one.
    setResourceFolder(resources.path());
    // Only the list that does not parse logs a parse message.
    if (thumbShown.isEmpty())
      QuillTest::expectLogLine("property list: parse", "not a property list");
    TemplateManager::sharedTemplateManager().initData();
    e.choose(e.openInsertMenu(), QStringLiteral("SELECT BACKGROUND"));
    TemplateController *shown = e.shown<TemplateController>();
    QVERIFY(shown);
    QCOMPARE(shown->rowCount(), int(thumbShown.size()));
    // For {true, false}, row 0 shows its thumbnail and row 1, whose thumbnail does not decode,
    // shows none.
    for (int row = 0; row < thumbShown.size(); ++row)
      QCOMPARE(!shown->cell(row)->thumb().isNull(), thumbShown.at(row));
    if (thumbShown.isEmpty()) {
      // A tap in the empty list chooses nothing.
      e.input.click(shown->mapToScene(QPointF(125, 100)));
      QVERIFY(!e.page()->pageEdited());
    } else {
      QuillTest::keepSnapshot(e.render(), QStringLiteral("editor-background-list-broken-thumb"));
      // At y 25 + 250 + 100, 100 below the second row's top, the same spot table(350) reaches in
      // chosenBackgroundBecomesThePages; that row's background is bg_grid.jpg, which still applies
      // despite its broken thumbnail.
      e.input.click(shown->mapToScene(QPointF(125, 25 + 250 + 100)));
      const QString mismatch = sameLook(e.page()->notePage()->backgroundImage(),
                                        QImage(resources.filePath("template/bg_grid.jpg")));
      QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
    // The resource folder is process-wide, and the temporary one is removed on return, so the
    // shipped folder and its list are restored for the Editor constructors of later tests.
    PopoverItem::sharedPopover()->dismiss(false);
    setResourceFolder(QStringLiteral(QUILL_RESOURCE_DIR));
    TemplateManager::sharedTemplateManager().initData();
  }

  // SAVE closes the menu and saves the page under the "SAVING" notice.
  void saveRunsUnderTheNotice() {
    Editor e(false);
    QGuiApplication::clipboard()->setImage(sampleImage());
    e.choose(e.openInsertMenu(), QStringLiteral("PASTE"));
    // The paste leaves the page needing a save, so SAVE has work to do.
    QVERIFY(e.page()->needSave());
    e.tap(e.editor->item(NotePageController::kSettingsTag));
    e.clock.advance(500);
    SaveController *menu = e.shown<SaveController>();
    QVERIFY(menu);
    const QImage shot = e.render();
    QuillTest::keepSnapshot(shot, QStringLiteral("editor-save-menu"));
    // Both titles stand out in grey on their light plates.
    for (const QNButton *button : {menu->saveButton(), menu->settingsButton()}) {
      // The 20 by 10 inset keeps the count inside the button, away from its edges.
      const QRect plate = button->sceneBoundingRect().toRect().adjusted(20, 10, -20, -10);
      int dark = 0;
      for (int y = plate.top(); y <= plate.bottom(); ++y) {
        for (int x = plate.left(); x <= plate.right(); ++x)
          dark += shot.pixelColor(x, y).lightness() < 140;
      }
      QVERIFY2(dark > 40, qPrintable(QString::number(dark)));
    }
    // The spy exists before the tap, so the signal cannot be missed.
    QSignalSpy finished(e.editor, &NotePageController::saveFinished);
    e.tap(menu->saveButton());
    QVERIFY(!e.shown<SaveController>());
    // Right after the tap the save is still running, and the SAVING notice is the only alert.
    QVERIFY(e.editor->isSaving());
    const QList<QNAlertView *> alerts = QNAlertCenter::sharedQNAlertCenter().alerts();
    QCOMPARE(alerts.size(), 1);
    QCOMPARE(alerts.first()->title(), localizedString(QStringLiteral("SAVING")));
    // QSignalSpy::wait gives up after its default timeout, failing the test.
    QVERIFY(finished.wait());
    // The signal's first argument is true.
    QCOMPARE(finished.first().first().toBool(), true);
    QVERIFY(!e.page()->needSave());
    const QString identifier = e.page()->notePage()->identifier();
    NoteBookPtr again = storedBook(e.book->identifier());
    QVERIFY(again);
    // The stored book's first page is the page just saved.
    QCOMPARE(again->pageIdentifierAtIndex(0), identifier);
  }

  void settingsPanel_data() {
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // DONE with a new name renames the notebook.
    QTest::newRow("done renames") << true << QStringLiteral("Trips") << QStringLiteral("Trips");
    // DONE with an emptied title stores the empty title.
    QTest::newRow("empty title is kept") << true << QString() << QString();
    // CANCEL leaves "Journal" in place.
    QTest::newRow("cancel keeps the name")
        << false << QStringLiteral("Trips") << QStringLiteral("Journal");
  }
  // SETTINGS opens the panel with the title and page count; DONE renames the
  // notebook on disk and in the title bar, CANCEL keeps the old name.
  void settingsPanel() {
    QFETCH(bool, done);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Editor e(false);
    // A second page, so the count shown below reads 2.
    e.book->addPage(NotePage(e.book.get(), e.book->newPageIdentifier()));
    e.tap(e.editor->item(NotePageController::kSettingsTag));
    e.clock.advance(500);
    SaveController *menu = e.shown<SaveController>();
    QVERIFY(menu);
    e.tap(menu->settingsButton());
    QVERIFY(!e.shown<SaveController>());
    SetupController *panel = e.shown<SetupController>();
    QVERIFY(panel);
    e.clock.advance(SetupController::kPopMs);
    QCOMPARE(panel->titleField()->toPlainText(), QStringLiteral("Journal"));
    QCOMPARE(panel->pageCountText(),
             localizedString(QStringLiteral("%iPAGES")).replace(QLatin1String("%i"), "2"));
    // Adding half of the 315 by 220 panel to its position gives (384, 512), so the panel is
    // centred on that point.
    QCOMPARE(panel->scenePos() + QPointF(315, 220) / 2, QPointF(384, 512));
    if (!done || panel == e.shown<SetupController>())
      QuillTest::keepSnapshot(e.render(), QStringLiteral("editor-settings-panel"));

    // The editor under the backdrop takes no touch.
    e.tap(e.editor->item(NotePageController::kInsertTag));
    e.clock.advance(500);
    // No insert menu opens while the panel is up.
    QVERIFY(!e.shown<InsertController>());

    // Select all the title and type over it.
    e.tap(panel->titleField());
    QTextCursor cursor = panel->titleField()->textCursor();
    cursor.select(QTextCursor::Document);
    panel->titleField()->setTextCursor(cursor);
    if (typed.isEmpty())
      QTest::keyClick(e.view.viewport(), Qt::Key_Backspace);
    else
      QTest::keyClicks(e.view.viewport(), typed);
    // The title stays one line.
    QTest::keyClick(e.view.viewport(), Qt::Key_Return);
    // Return adds no line, so the field holds exactly what was typed.
    QCOMPARE(panel->titleField()->toPlainText(), typed);

    // The QPointer turns null once the panel is deleted, which the test waits for below.
    const QPointer<SetupController> closed(panel);
    QSignalSpy doneSpy(panel, &SetupController::doneWithBook);
    QSignalSpy cancelSpy(panel, &SetupController::cancelSetBook);
    e.tap(done ? panel->doneButton() : panel->cancelButton());
    e.clock.advance(SetupController::kFadeMs + 50);
    // Each button emits exactly one of the two outcome signals.
    QCOMPARE(doneSpy.size(), done ? 1 : 0);
    QCOMPARE(cancelSpy.size(), done ? 0 : 1);
    QVERIFY(!e.shown<SetupController>());
    // Once it has told the outcome, the panel goes.
    QTRY_VERIFY(!closed);
    // With the panel gone, the insert button works again.
    e.tap(e.editor->item(NotePageController::kInsertTag));
    e.clock.advance(500);
    QVERIFY(e.shown<InsertController>());
    // The book, the editor's title bar and the stored copy all agree.
    QCOMPARE(e.book->name(), stored);
    QCOMPARE(e.editor->title(), stored);
    NoteBookPtr again = storedBook(e.book->identifier());
    QVERIFY(again);
    QCOMPARE(again->name(), stored);
  }
};

QUILL_TEST(InsertMenuTest)
#include "InsertMenuTest.moc"
