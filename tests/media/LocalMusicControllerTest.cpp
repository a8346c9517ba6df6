/*
 * Tests a list that reads the songs of the folder named by the preferences' "musicFolder" key,
 * shows their titles and lengths, and on a tap copies the song into the temporary folder under a
 * waiting alert before handing the copy over through recordingReady and importFinished. MusicList
 * is the fixture: its constructor writes the folder into the preferences and points the alert
 * centre at its own scene, addSong fills the folder, and show() then creates the list so it reads
 * what is already there. Tests advance the clock by hand to let the alert go, and cleanup deletes
 * every copy so each test starts with none.
 */
#include "ManualAnimationDriver.h"
#include "QuillTest.h"
#include "SceneHarness.h"
#include "SongFiles.h"
#include "SpeechSamples.h"

#include "common/FolderPaths.h"
#include "common/Localization.h"
#include "common/QNAlertCenter.h"
#include "common/QNAlertView.h"
#include "media/LocalMusicController.h"
#include "store/RecordWidgetData.h"

#include <QDir>
#include <QPainter>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A music folder named by the defaults' "musicFolder" key, and the list on a
// window's scene.
struct MusicList {
  // Advanced by hand in the tests; 400 ms after a copy ends, the waiting alert and its mask are
  // gone.
  ManualAnimationDriver clock;
  // Removed with the fixture; the "missing" case removes it early so the configured path names no
  // folder.
  QTemporaryDir music;
  SceneHarness window;
  // Null until show(); after addItem the scene holds it, though one test deletes it directly.
  LocalMusicController *list = nullptr;
  QList<RecordWidgetData> placed;
  // Appended together with placed by the recordingReady handler, so index n of both belongs to one
  // song.
  QStringList placedFiles;
  // Counts importFinished, which also comes when a copy fails and nothing is placed.
  int finished = 0;

  MusicList() {
    // sync() writes the key at once, so the list created later in show() reads this folder.
    QSettings defaults(libraryPathWithName(QStringLiteral("Preferences/Quill.ini")),
                       QSettings::IniFormat);
    defaults.setValue(QStringLiteral("musicFolder"), music.path());
    defaults.sync();
    // The destructor body runs before window is destroyed, so resetting the scene there leaves the
    // shared centre with no pointer to a dead scene.
    QNAlertCenter::sharedQNAlertCenter().setScene(&window.scene);
  }
  ~MusicList() { QNAlertCenter::sharedQNAlertCenter().setScene(nullptr); }

  QString addSong(const QString &name, double seconds, const QString &title = {}) {
    const QString path = music.filePath(name);
    // Writes a tone of the given length at 22050 samples a second; any failed write or tag gives
    // an empty path, which callers check with QVERIFY.
    if (!writeBytes(path, wavBytes(toneSamples(seconds, 22050), 22050)) ||
        (!title.isEmpty() && !setTitleTag(path, title)))
      return {};
    return path;
  }
  // Shows the list, as a popover would, once it has read the folder.
  void show() {
    list = new LocalMusicController;
    list->setPos(200, 100);
    window.scene.addItem(list);
    QObject::connect(list, &LocalMusicController::recordingReady,
                     [this](const RecordWidgetData &data, const QString &file) {
                       placed.append(data);
                       placedFiles.append(file);
                     });
    QObject::connect(list, &LocalMusicController::importFinished, [this] { ++finished; });
    // Waits until the folder is read, so taps and checks see the full list.
    QTRY_VERIFY(!list->isLoading());
  }
  void tapRow(int row) { window.tap(list->mapToScene(list->rowRect(row).center())); }
  QStringList titles() const {
    QStringList shown;
    for (const MusicItem &song : list->musicArray())
      shown << song.title;
    return shown;
  }
  // Copies land in the temporary folder, so its file names are the copies made so far.
  static QStringList copies() {
    return QDir(temporaryPathWithName(QString())).entryList(QDir::Files);
  }
  QImage picture() {
    // Only the list's own rectangle is rendered, onto a transparent image of its size.
    QImage image(list->boundingRect().size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    window.scene.render(&painter, QRectF(), list->mapRectToScene(list->boundingRect()));
    return image;
  }
};
} // namespace

class LocalMusicControllerTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { setResourceFolder(QUILL_RESOURCE_DIR); }
  void init() { QuillTest::failOnUnexpectedWarnings(); }
  void cleanup() {
    for (const QString &copy : MusicList::copies())
      QFile::remove(temporaryPathWithName(copy));
  }

  void listsTheSongsOfTheConfiguredFolder() {
    MusicList m;
    QVERIFY(!m.addSong(QStringLiteral("b.wav"), 1.5, QStringLiteral("Café au lait")).isEmpty());
    QVERIFY(!m.addSong(QStringLiteral("a rainy day.wav"), 2).isEmpty());
    m.show();
    // The untitled file shows its name without ".wav", the tagged one its title tag.
    QCOMPARE(m.titles(), (QStringList{"a rainy day", "Café au lait"}));
    const QImage picture = m.picture();
    QuillTest::keepSnapshot(picture, QStringLiteral("music-list"));
    // Rows below the songs stay white; the songs' rows carry their lengths at the right.
    QCOMPARE(picture.pixelColor(160, int(m.list->rowRect(3).center().y())), QColor(Qt::white));
    const auto inkAtRight = [&](int row) {
      const QRectF rect = m.list->rowRect(row);
      // Scans the 60 pixels at the row's right end, 4 pixels in from top and bottom, for anything
      // darker than lightness 200: the length text in rows 0 and 1, none in the empty row 2.
      for (int x = int(rect.right()) - 60; x < int(rect.right()); ++x)
        for (int y = int(rect.top()) + 4; y < int(rect.bottom()) - 4; ++y)
          if (picture.pixelColor(x, y).lightness() < 200)
            return true;
      return false;
    };
    QVERIFY(inkAtRight(0));
    QVERIFY(inkAtRight(1));
    QVERIFY(!inkAtRight(2));
  }

  void durationText_data() {
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    QTest::addRow("under a second") << 0.6 << "0:00";
    QTest::addRow("truncated") << 2.5 << "0:02";
    QTest::addRow("minutes") << 75.4 << "1:15";
    // 3725 s is 1 h, 2 min, 5 s; past an hour the minutes take two digits.
    QTest::addRow("an hour on") << 3725.0 << "1:02:05";
  }
  void durationText() {
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(LocalMusicController::durationText(seconds), text);
  }

  // An empty music folder, or none at all, gives an empty list that ignores taps.
  void emptyFolderGivesAnEmptyList_data() {
    QTest::addColumn<bool>("folderExists");
    QTest::addRow("empty") << true;
    QTest::addRow("missing") << false;
  }
  void emptyFolderGivesAnEmptyList() {
    QFETCH(bool, folderExists);
    MusicList m;
    if (!folderExists)
      QVERIFY(m.music.remove());
    m.show();
    QVERIFY(m.list->musicArray().isEmpty());
    m.tapRow(0);
    QVERIFY(QNAlertCenter::sharedQNAlertCenter().alerts().isEmpty());
    QCOMPARE(m.finished, 0);
  }

  // Tapping a song copies it under a waiting alert and hands the copy over.
  void choosingASongHandsOverItsCopy() {
    MusicList m;
    m.addSong(QStringLiteral("first.wav"), 1);
    const QString song = m.addSong(QStringLiteral("second.wav"), 2.5, QStringLiteral("Moonlight"));
    m.show();
    m.tapRow(1);
    const QList<QNAlertView *> alerts = QNAlertCenter::sharedQNAlertCenter().alerts();
    QCOMPARE(alerts.size(), 1);
    QCOMPARE(alerts.first()->title(), localizedString("COPING"));
    QCOMPARE(alerts.first()->type(), int(QNAlertTypeWaiting));
    // The list stays disabled while the copy runs.
    QVERIFY(!m.list->isEnabled());

    QTRY_COMPARE(m.finished, 1);
    QCOMPARE(m.placed.size(), 1);
    const RecordWidgetData &data = m.placed.first();
    const QString copy = m.placedFiles.first();
    QCOMPARE(QFileInfo(copy).absolutePath(),
             QFileInfo(temporaryPathWithName(QString())).absoluteFilePath());
    // The record holds only the copy's file name; the full path comes with the signal.
    QCOMPARE(data.recordPath(), QFileInfo(copy).fileName());
    QVERIFY(copy.endsWith(QStringLiteral(".wav")));
    QCOMPARE(fileBytes(copy), fileBytes(song));
    QCOMPARE(data.title(), QStringLiteral("Moonlight"));
    // Seconds travel as text with six decimals: 2.5 gives "2.500000".
    QCOMPARE(data.seconds(), QStringLiteral("2.500000"));
    m.clock.advance(400);
    QVERIFY(QNAlertCenter::sharedQNAlertCenter().alerts().isEmpty());
    QVERIFY(!QNAlertCenter::sharedQNAlertCenter().maskView());
  }

  // Songs chosen one after the other, within a second, keep copies of their own.
  void songsChosenInOneSecondKeepTheirOwnCopies() {
    MusicList m;
    const QString first = m.addSong(QStringLiteral("first.wav"), 1);
    const QString second = m.addSong(QStringLiteral("second.wav"), 2);
    m.show();
    m.tapRow(0);
    QTRY_COMPARE(m.finished, 1);
    // Lets the first alert go before the second tap.
    m.clock.advance(400);
    m.tapRow(1);
    QTRY_COMPARE(m.finished, 2);
    QCOMPARE(m.placedFiles.size(), 2);
    QVERIFY(m.placedFiles[0] != m.placedFiles[1]);
    QCOMPARE(fileBytes(m.placedFiles[0]), fileBytes(first));
    QCOMPARE(fileBytes(m.placedFiles[1]), fileBytes(second));
  }

  // A list closed while it copies takes its waiting alert with it.
  void closingWhileCopyingLeavesNoAlert() {
    MusicList m;
    m.addSong(QStringLiteral("song.wav"), 1);
    m.show();
    m.tapRow(0);
    QCOMPARE(QNAlertCenter::sharedQNAlertCenter().alerts().size(), 1);
    // The list goes while its copy is still running.
    delete m.list;
    m.clock.advance(400);
    QVERIFY(QNAlertCenter::sharedQNAlertCenter().alerts().isEmpty());
    QVERIFY(!QNAlertCenter::sharedQNAlertCenter().maskView());
    // The copy still ends, under its own name, in the temporary folder.
    const QRegularExpression copyName(QStringLiteral("^[0-9a-f]{32}\\.wav$"));
    // QTRY because the copy goes on after the list is gone and finishes on its own.
    QTRY_COMPARE(MusicList::copies().filter(copyName).size(), 1);
  }

  // A song that can no longer be copied places nothing and leaves no alert.
  void songThatFailsToCopyPlacesNothing() {
    MusicList m;
    const QString song = m.addSong(QStringLiteral("gone.wav"), 1, QStringLiteral("Gone"));
    m.show();
    // The list has already read the song, so it still shows the row, but the copy must fail.
    QVERIFY(QFile::remove(song));
    QuillTest::expectLogLine("Error importing");
    m.tapRow(0);
    QTRY_COMPARE(m.finished, 1);
    QVERIFY(m.placed.isEmpty());
    m.clock.advance(400);
    QVERIFY(QNAlertCenter::sharedQNAlertCenter().alerts().isEmpty());
    QVERIFY(!QNAlertCenter::sharedQNAlertCenter().maskView());
    // A failed copy leaves no partial file, and the list is enabled again.
    QCOMPARE(MusicList::copies(), QStringList());
    QVERIFY(m.list->isEnabled());
  }

  // A long list scrolls under a drag; a tap then chooses the row under it.
  void longListScrolls() {
    MusicList m;
    for (int i = 0; i < 20; ++i)
      m.addSong(QStringLiteral("song %1.wav").arg(i, 2, 10, QLatin1Char('0')), 0.5);
    m.show();
    const QPointF middle = m.list->mapToScene(QPointF(160, 300));
    m.window.drag(middle, middle - QPointF(0, 5 * LocalMusicController::kRowHeight));
    // A drag scrolls by exactly its length and fires no tap.
    QCOMPARE(m.list->scrollOffset(), 5 * LocalMusicController::kRowHeight);
    QCOMPARE(m.finished, 0);
    m.window.drag(middle, middle - QPointF(0, 20 * LocalMusicController::kRowHeight));
    // A drag past the end stops where the last row meets the bottom: 20 rows less the visible
    // height, the popover's height less the bar.
    const qreal bottom =
        20 * LocalMusicController::kRowHeight -
        (LocalMusicController::popoverSize().height() - LocalMusicController::kBarHeight);
    QCOMPARE(m.list->scrollOffset(), bottom);
    m.tapRow(19);
    QTRY_COMPARE(m.finished, 1);
    QCOMPARE(m.placed.size(), 1);
    QCOMPARE(m.placed.first().title(), QStringLiteral("song 19"));
  }
};

QUILL_TEST(LocalMusicControllerTest)
#include "LocalMusicControllerTest.moc"
