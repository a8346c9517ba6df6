/*
 * Tests the notes installer, each case in a fresh home folder. The cases cover the first-run copy
 * of the shipped notes folder, its refusal to copy over existing notes, a missing shipped folder,
 * and the upgrade that replaces the tutorial notebook and lists it last in the catalogue.
 * installOldVersion builds an older installed state, which each upgrade test then runs the
 * installer over. Every log line a case causes must be announced with expectLogLine, because init
 * makes any other warning fail the test.
 */
#include "QuillTest.h"

#include "common/FolderPaths.h"
#include "common/PropertyList.h"
#include "shell/NotesInstaller.h"
#include "shell/ShellFolders.h"
#include "shell/UserDefaults.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString tutorial = QStringLiteral("com.morvel.notebook.tutorial");

// A catalogue entry with the keys the tests compare; the page count is always 2.
QVariantMap entry(const QString &identifier, const QString &name) {
  return {{"identifier_key", identifier}, {"notename_key", name}, {"pagecount_key", qint64(2)}};
}
QString notes(const QString &name) {
  return libraryPathWithName("Notes/" + name);
}
// Returns the identifiers in catalogue order, so comparisons check the order too; a missing
// catalogue yields an empty list.
QStringList listedIdentifiers() {
  QStringList identifiers;
  const QVariantMap catalogue = PropertyList::read(notes("NoteBooks.plist")).toMap();
  for (const QVariant &book : catalogue.value("notebooks").toList())
    identifiers.append(book.toMap().value("identifier_key").toString());
  return identifiers;
}
} // namespace

// The first-run copy and the tutorial upgrade, against a small shipped notes
// folder whose tutorial is named "Tutorial, new edition".
class NotesInstallerTest : public QObject {
  Q_OBJECT
  QTemporaryDir home;

  // An installed notes folder of an older version: the tutorial first (moved
  // there by the user), two notebooks of the user, an extra top-level key, and
  // a page the user wrote into the old tutorial.
  void installOldVersion(float version) {
    UserDefaults defaults;
    // A real install comes first, so the catalogue and the tutorial folder exist to be rewritten.
    NotesInstaller(defaults).installForVersion(version);
    QVariantMap catalogue = PropertyList::read(notes("NoteBooks.plist")).toMap();
    // The tutorial is listed first so the upgrade tests can see it moved to the end.
    catalogue.insert("notebooks",
                     QVariantList{entry(tutorial, "Tutorial"), entry("com.quill.a", "Travel"),
                                  entry("com.quill.b", "Work")});
    catalogue.insert("shelfStyle", "wood");
    QVERIFY(PropertyList::write(notes("NoteBooks.plist"), catalogue));
    // Opening for writing creates an empty file; whether it survives shows whether the old
    // tutorial folder was kept or replaced.
    QFile page(notes(tutorial + "/old-page.json"));
    QVERIFY(page.open(QIODevice::WriteOnly));
  }

private Q_SLOTS:
  void init() {
    QuillTest::failOnUnexpectedWarnings();
    QVERIFY(home.isValid());
    // Each test function and data row gets its own home folder inside the one temporary directory,
    // so the rows do not see each other's files.
    QVERIFY(prepareHomeFolder(home.path() + "/" + QTest::currentTestFunction() + "-" +
                              QTest::currentDataTag()));
    // Points at the test resources, whose tutorial is the new edition; some tests point elsewhere
    // afterwards.
    setResourceFolder(QUILL_TEST_DATA_DIR "/resources");
  }

  void firstLaunchInstallsNotes() {
    UserDefaults defaults;
    NotesInstaller(defaults).installForVersion(1.3f);
    QCOMPARE(listedIdentifiers(), QStringList{tutorial});
    QVERIFY(QFile::exists(notes(tutorial + "/info.plist")));
    UserDefaults stored; // read back from the file
    QCOMPARE(stored.boolForKey("appInited"), true);
    QCOMPARE(stored.floatForKey("bundleVersion"), 1.3f);
  }

  void firstRunOverAnEmptyNotesFolderInstalls() {
    // An empty notes folder does not block the first-run copy, unlike the folder with contents in
    // the next test.
    QVERIFY(QDir().mkpath(notes("")));
    UserDefaults defaults;
    NotesInstaller(defaults).installForVersion(1.3f);
    QCOMPARE(listedIdentifiers(), QStringList{tutorial});
    QCOMPARE(UserDefaults().boolForKey("appInited"), true);
  }

  void firstRunCopyOverExistingNotesFails() {
    QVERIFY(QDir().mkpath(notes("mine")));
    QuillTest::expectLogLine("folder copy: target", "/Library/Notes already exists");
    UserDefaults defaults;
    NotesInstaller(defaults).installForVersion(1.3f);
    // The refused copy leaves no half-done work: the app is not marked as inited, the user's
    // folder stays, no catalogue is written and no partial folder remains.
    QCOMPARE(UserDefaults().boolForKey("appInited"), false);
    QVERIFY(QFileInfo(notes("mine")).isDir());
    QVERIFY(!QFile::exists(notes("NoteBooks.plist")));
    QVERIFY(!QFile::exists(libraryPathWithName(".Notes.partial")));
  }

  void missingShippedNotesLeavesAppNotInited() {
    setResourceFolder(home.path() + "/no-resources");
    QuillTest::expectLogLine("folder copy: source", "/no-resources/Notes_EN is not a folder");
    UserDefaults defaults;
    // initApp reports the failure itself and creates no notes folder.
    QVERIFY(!NotesInstaller(defaults).initApp());
    QCOMPARE(defaults.boolForKey("appInited"), false);
    QVERIFY(!QFile::exists(notes("")));
  }

  void upgradeReplacesTutorialAndMovesItLast() {
    installOldVersion(1.0f);
    UserDefaults defaults;
    NotesInstaller(defaults).installForVersion(1.1f);
    // The user's notebooks keep their relative order, the tutorial moves to the end, and other
    // top-level keys survive the rewrite.
    QCOMPARE(listedIdentifiers(), (QStringList{"com.quill.a", "com.quill.b", tutorial}));
    const QVariantMap catalogue = PropertyList::read(notes("NoteBooks.plist")).toMap();
    QCOMPARE(catalogue.value("shelfStyle").toString(), QString("wood"));
    QCOMPARE(catalogue.value("notebooks").toList().last().toMap().value("notename_key").toString(),
             QString("Tutorial, new edition"));
    // The user's page is gone, so the tutorial folder was replaced as a whole, not merged.
    QVERIFY(!QFile::exists(notes(tutorial + "/old-page.json")));
    QVERIFY(QFile::exists(notes(tutorial + "/info.plist")));
    QCOMPARE(UserDefaults().floatForKey("bundleVersion"), 1.1f);
  }

  void sameOrLowerVersionChangesNothing_data() {
    QTest::addColumn<float>("version");
    QTest::newRow("same") << 1.2f;
    QTest::newRow("lower") << 1.1f;
  }
  void sameOrLowerVersionChangesNothing() {
    QFETCH(float, version);
    // The install is at 1.2, so the rows run the installer at the same version and at a lower one,
    // and the stored version must stay 1.2.
    installOldVersion(1.2f);
    QFile catalogue(notes("NoteBooks.plist"));
    QVERIFY(catalogue.open(QIODevice::ReadOnly));
    const QByteArray before = catalogue.readAll();
    catalogue.close();
    UserDefaults defaults;
    NotesInstaller(defaults).installForVersion(version);
    QVERIFY(catalogue.open(QIODevice::ReadOnly));
    // A byte-for-byte comparison, so even a rewrite with equal content would fail.
    QCOMPARE(catalogue.readAll(), before);
    QVERIFY(QFile::exists(notes(tutorial + "/old-page.json")));
    QCOMPARE(UserDefaults().floatForKey("bundleVersion"), 1.2f);
  }

  void upgradeLeavesUnreadableCatalogueAlone() {
    installOldVersion(1.0f);
    QFile catalogue(notes("NoteBooks.plist"));
    QVERIFY(catalogue.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A plist cut off inside its dict, which cannot be parsed.
    catalogue.write("<?xml version=\"1.0\"?><plist><dict><key>notebooks</key>");
    catalogue.close();
    QuillTest::expectLogLine("property list: parse",
                             "/NoteBooks.plist is empty or not a property list");
    QuillTest::expectLogLine("tutorial upgrade: catalogue",
                             "/NoteBooks.plist is unreadable; left as it is");
    UserDefaults defaults;
    NotesInstaller(defaults).installForVersion(2.0f);
    QVERIFY(catalogue.open(QIODevice::ReadOnly));
    // The file still ends with the cut-off content, so the upgrade did not write to it.
    QVERIFY(catalogue.readAll().endsWith("<key>notebooks</key>"));
  }

  void failedTutorialCopyKeepsTheOldTutorial() {
    installOldVersion(1.0f);
    // A shipped folder with the catalogue but no tutorial folder, so copying the tutorial fails.
    const QString shipped = home.path() + "/shipped-without-tutorial";
    QVERIFY(QDir().mkpath(shipped + "/Notes_EN"));
    QVERIFY(QFile::copy(QUILL_TEST_DATA_DIR "/resources/Notes_EN/NoteBooks.plist",
                        shipped + "/Notes_EN/NoteBooks.plist"));
    setResourceFolder(shipped);
    QuillTest::expectLogLine("folder copy: source", "/Notes_EN/" + tutorial + " is not a folder");
    UserDefaults defaults;
    NotesInstaller(defaults).installForVersion(1.1f);
    QVERIFY(QFile::exists(notes(tutorial + "/old-page.json")));
    // The copy failed, yet the catalogue still lists the tutorial last, and the old tutorial's
    // files remain.
    QCOMPARE(listedIdentifiers(), (QStringList{"com.quill.a", "com.quill.b", tutorial}));
  }
};

QUILL_TEST(NotesInstallerTest)
#include "NotesInstallerTest.moc"
