/*
 * Exercises MusicLibrary and MusicExporter on real files written into temporary folders.
 * initTestCase builds one shared music folder: a tagged speech recording in a subfolder, an
 * untagged tone at the top, and two files that are not songs. Most tests point a library at that
 * folder with setFolder and read songs(); tests that need other contents make their own
 * QTemporaryDir. init makes any warning not announced beforehand with expectLogLine fail the test,
 * so each test declares its expected log lines before the call that writes them.
 */
#include "QuillTest.h"
#include "SongFiles.h"
#include "SpeechSamples.h"

#include "common/FolderPaths.h"
#include "common/Identifiers.h"
#include "media/MusicExporter.h"
#include "media/MusicLibrary.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {} // namespace

class MusicLibraryTest : public QObject {
  Q_OBJECT
private:
  // Holds every shared file; QTemporaryDir deletes the folder when it is destroyed, so the files
  // last exactly as long as the test object.
  QTemporaryDir m_dir;
  QString m_music; // a tagged song of speech in a subfolder, an untagged tone
  // Expected duration of the tagged song. It is the sample count divided by 16000, the rate the
  // speech is written at; 24000 samples would give 1.5 seconds.
  double m_speechSeconds = 0;

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    const auto speech =
        spokenSamples(m_dir.path(), QStringLiteral("Good morning, this is a song."));
    QVERIFY(!speech.empty());
    // Must use the same rate as the wavBytes call below, or the duration check in the title test
    // would fail.
    m_speechSeconds = double(speech.size()) / 16000;
    m_music = m_dir.filePath(QStringLiteral("Music"));
    QVERIFY(QDir().mkpath(m_music + QStringLiteral("/Album")));
    const QString tagged = m_music + QStringLiteral("/Album/01 track.wav");
    QVERIFY(writeBytes(tagged, wavBytes(speech, 16000)));
    // The tag is set to differ from the file name, with a non-ASCII letter, so the title test can
    // tell a tag title from a file-name title.
    QVERIFY(setTitleTag(tagged, QStringLiteral("Café au lait")));
    // A tone of exactly 2.5 seconds at 22050 Hz; its duration is later compared with 2.5 with no
    // tolerance.
    QVERIFY(writeBytes(m_music + QStringLiteral("/Rain on the Roof.wav"),
                       wavBytes(toneSamples(2.5, 22050), 22050)));
    // This file and the text file in the subfolder are not songs, so songs() on this folder must
    // give exactly 2 items.
    QVERIFY(writeBytes(m_music + QStringLiteral("/cover.jpg"), QByteArray::fromHex("ffd8ffe0")));
    QVERIFY(writeBytes(m_music + QStringLiteral("/Album/notes.txt"), "track list"));
  }
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  // The defaults' "musicFolder" names the folder, else the desktop's music folder.
  void folderIsTheConfiguredOrTheMusicFolder_data() {
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QString>("folder");
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    QTest::addRow("not configured") << QString() << music;
    QTest::addRow("blank") << QStringLiteral("  ") << music;
    QTest::addRow("a path") << QStringLiteral("/srv/music") << QStringLiteral("/srv/music");
    QTest::addRow("in the home") << QStringLiteral("~/Music Box")
                                 << QDir::homePath() + QStringLiteral("/Music Box");
  }
  void folderIsTheConfiguredOrTheMusicFolder() {
    QFETCH(QString, configured);
    QFETCH(QString, folder);
    // Defaults are read from this ini file; each row writes it fresh before a library is made.
    const QString ini = libraryPathWithName(QStringLiteral("Preferences/Quill.ini"));
    {
      QSettings defaults(ini, QSettings::IniFormat);
      // Clearing drops whatever an earlier row wrote. The null "not configured" row then leaves
      // the key absent, while the "blank" row writes spaces that must still fall back to the
      // desktop music folder.
      defaults.clear();
      if (!configured.isNull())
        defaults.setValue(QStringLiteral("musicFolder"), configured);
    }
    MusicLibrary library;
    // Removed once the library exists, so no later test sees this setting; folder() must still
    // give the configured value.
    QFile::remove(ini);
    QCOMPARE(library.folder(), folder);
    // An explicit setFolder wins over both the setting and the default.
    library.setFolder(m_music);
    QCOMPARE(library.folder(), m_music);
  }

  void folderWithNoSongsListsNothing_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addRow("empty folder") << QStringList{};
    QTest::addRow("pictures and notes only") << QStringList{"cover.jpg", "sub/notes.txt"};
  }
  void folderWithNoSongsListsNothing() {
    QFETCH(QStringList, files);
    QTemporaryDir folder;
    for (const QString &file : files) {
      // For a bare name such as "cover.jpg" the parent path is ".", which already exists. For
      // "sub/notes.txt" this creates "sub", so the row also checks subfolders.
      QVERIFY(QDir(folder.path()).mkpath(QFileInfo(file).path()));
      // Both files get the same non-audio content, so neither can be listed whatever its name.
      QVERIFY(writeBytes(folder.filePath(file), "not a song"));
    }
    MusicLibrary library;
    library.setFolder(folder.path());
    QVERIFY(library.songs().isEmpty());
  }

  // A reading told to stop ends without reading on; one never told reads all.
  void stoppedReadingEndsEarly() {
    MusicLibrary library;
    library.setFolder(m_music);
    int asked = 0;
    // The callback counts its calls and answers true from the first one. Getting an empty list
    // after exactly one call shows the reading stops at the first true answer and does not ask
    // again.
    QVERIFY(library.songs([&asked] { return ++asked > 0; }).isEmpty());
    QCOMPARE(asked, 1);
    // A callback that always answers false lets the whole folder be read: both songs.
    QCOMPARE(library.songs([] { return false; }).size(), 2);
  }

  void missingFolderListsNothing() {
    MusicLibrary library;
    library.setFolder(m_dir.filePath(QStringLiteral("no such folder")));
    // A missing folder gives an empty list, and no warning is logged, since any unexpected warning
    // would fail the test.
    QVERIFY(library.songs().isEmpty());
  }

  void songsAreTitledByTagOrFileNameWithTheirDurations() {
    MusicLibrary library;
    library.setFolder(m_music);
    const QList<MusicItem> songs = library.songs();
    // The test relies on this order: the subfolder's song comes before the top-level one.
    QCOMPARE(songs.size(), 2);
    QCOMPARE(songs[0].path, m_music + QStringLiteral("/Album/01 track.wav"));
    QCOMPARE(songs[0].title, QStringLiteral("Café au lait"));
    // The speech duration may differ from samples / 16000 by under 2 milliseconds; the actual
    // value is printed on failure.
    QVERIFY2(std::abs(songs[0].seconds - m_speechSeconds) < 0.002,
             qPrintable(QString::number(songs[0].seconds)));
    QCOMPARE(songs[1].path, m_music + QStringLiteral("/Rain on the Roof.wav"));
    // Without a tag the title is the file name minus its extension.
    QCOMPARE(songs[1].title, QStringLiteral("Rain on the Roof"));
    QCOMPARE(songs[1].seconds, 2.5);
  }

  void songThatIsNotAudioIsLeftOutWithALogLine_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // Every row uses an audio extension, so only the content can get the file rejected.
    QTest::addRow("empty") << "empty.mp3" << QByteArray();
    QTest::addRow("text") << "lyrics.flac" << QByteArray("La la la, la la la.\n");
    // A valid header with zero samples.
    QTest::addRow("header without sound") << "silent.wav" << wavBytes({}, 16000);
    // The first 30 bytes of a one-second tone, so the file ends inside its header.
    QTest::addRow("cut in its header")
        << "cut.wav" << wavBytes(toneSamples(1, 8000), 8000).left(30);
  }
  void songThatIsNotAudioIsLeftOutWithALogLine() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QTemporaryDir folder;
    // A good file sits beside the bad one, to show that one bad file drops only itself and the
    // rest are still listed.
    QVERIFY(QFile::copy(m_music + QStringLiteral("/Rain on the Roof.wav"),
                        folder.filePath("good.wav")));
    QVERIFY(writeBytes(folder.filePath(name), bytes));
    // The log line has category "song" and names the rejected file.
    QuillTest::expectLogLine("song", name + QStringLiteral(": not readable as audio"));
    MusicLibrary library;
    library.setFolder(folder.path());
    const QList<MusicItem> songs = library.songs();
    QCOMPARE(songs.size(), 1);
    QCOMPARE(songs[0].title, QStringLiteral("good"));
  }

  void exportCopiesTheSongUnderANewNameWithItsExtension() {
    QTemporaryDir target;
    const QString song = m_music + QStringLiteral("/Album/01 track.wav");
    // The extension comes back without its dot.
    QCOMPARE(MusicExporter::fileExtension(song), QStringLiteral("wav"));
    const QString copy = MusicExporter::exportSong(song, target.path());
    // The copy goes directly into the target folder, not into a subfolder.
    QCOMPARE(QFileInfo(copy).absolutePath(), QFileInfo(target.path()).absoluteFilePath());
    // The new name is 32 lowercase hex digits, the length of an MD5 hex digest, followed by the
    // song's own extension.
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{32}\\.wav$"))
                 .match(QFileInfo(copy).fileName())
                 .hasMatch(),
             qPrintable(copy));
    QVERIFY(fileBytes(copy) == fileBytes(song));
    // Only the copy is left in the target, with no hidden or partial files.
    QCOMPARE(QDir(target.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QFileInfo(copy).fileName()});
  }

  // Copies made within one second, or over a file already named by this
  // second's digest, get files of their own: none replaces another.
  void copiesInOneSecondGetFilesOfTheirOwn() {
    QTemporaryDir target;
    const QString song = m_music + QStringLiteral("/Album/01 track.wav");
    // The current second's digest, computed as a copy made this second would be named. A file
    // planted under that name checks that export does not overwrite it.
    const QString now = md5StringOfString(QString::number(QDateTime::currentSecsSinceEpoch()));
    const QString earlier = target.filePath(now + QStringLiteral(".wav"));
    QVERIFY(writeBytes(earlier, "an earlier copy"));
    QSet<QString> copies;
    for (int i = 0; i < 3; ++i)
      copies.insert(MusicExporter::exportSong(song, target.path()));
    // Three exports in quick succession give three distinct paths.
    QCOMPARE(copies.size(), 3);
    QVERIFY(!copies.contains(earlier));
    for (const QString &copy : std::as_const(copies))
      QVERIFY(fileBytes(copy) == fileBytes(song));
    // The planted file keeps its content, so no export wrote over it.
    QCOMPARE(fileBytes(earlier), QByteArray("an earlier copy"));
  }

  void failedExportReportsFailureAndLeavesNothing_data() {
    QTest::addColumn<QString>("song");
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<QString>("details");
    // An empty details string: only the log category is checked for this row.
    QTest::addRow("target folder not writable") << "Rain on the Roof.wav" << false << "";
    // For a missing source, the details include the file name and the system's error text.
    QTest::addRow("song gone") << "Gone.wav" << true << "Gone.wav: No such file or directory";
  }
  void failedExportReportsFailureAndLeavesNothing() {
    QFETCH(QString, song);
    QFETCH(bool, folderWritable);
    QFETCH(QString, details);
    QTemporaryDir target;
    QString folder = target.path();
    if (!folderWritable) {
      // A file where the folder should be: no permission bits stop root.
      folder = target.filePath(QStringLiteral("not a folder"));
      QVERIFY(writeBytes(folder, "x"));
      // Writing into a path that is a file also logs an "open for writing" line, which must be
      // announced too.
      QuillTest::expectLogLine("open for writing");
    }
    QuillTest::expectLogLine("Error importing", details);
    // exportSong reports failure by returning an empty path.
    QVERIFY(MusicExporter::exportSong(m_music + u'/' + song, folder).isEmpty());
    const QStringList left = QDir(target.path()).entryList(QDir::Files | QDir::Hidden);
    // After a failure the target holds nothing new: empty, or just the planted file.
    QCOMPARE(left, folderWritable ? QStringList{} : QStringList{QStringLiteral("not a folder")});
  }
};

QUILL_TEST(MusicLibraryTest)
#include "MusicLibraryTest.moc"
