/*
 * Checks the folder-path helpers: names joined under a settable home folder, confirmFileAtPath
 * turning an entry of the wrong kind into the kind asked for, and the two file-name rules that
 * keep a name to one entry inside its folder. The tests share no state except the home folder,
 * which the one test that changes it puts back before it returns.
 */
#include "QuillTest.h"

#include "common/FolderPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

class FolderPathsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }
  void pathsLieInsideTheHomeFolder() {
    // Names only; the test's own home comes back for the tests that write.
    const auto restore = qScopeGuard([home = homeFolder()] { setHomeFolder(home); });
    setHomeFolder("/h/q");
    // Only the returned strings are compared, so /h/q need not exist on the machine running the
    // test.
    QCOMPARE(libraryPathWithName("Notes"), QString("/h/q/Library/Notes"));
    QCOMPARE(temporaryPathWithName("123"), QString("/h/q/tmp/123"));
    QCOMPARE(documentPathWithName("bookmark.plist"), QString("/h/q/Documents/bookmark.plist"));
  }

  void confirmReplacesTheWrongKind() {
    QTemporaryDir dir;
    const QString path = dir.filePath("x");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // A plain file at path, asked for as a folder (true), becomes a folder and the same path comes
    // back. Asked for again as a file (false), the folder gives way to a file.
    QCOMPARE(confirmFileAtPath(path, true), path);
    QVERIFY(QFileInfo(path).isDir());
    QCOMPARE(confirmFileAtPath(path, false), path);
    QVERIFY(QFileInfo(path).isFile());
    // The parent folder "no" does not exist, and the answer for that case is an empty string.
    QCOMPARE(confirmFileAtPath(dir.filePath("no/parent"), true), QString());
  }

  void plainFileNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    QTest::newRow("plain") << "1370000000" << true;
    QTest::newRow("dotted") << "a.plist" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("slash") << "../etc" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    // The NUL is added as a QChar because a char literal would end at it.
    QTest::newRow("nul") << QString("a") + QChar(0) + "b" << false;
  }
  void plainFileNames() {
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QCOMPARE(isPlainFileName(name), plain);
  }

  void fileNamesFromText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "Journal 2026"
                           << "Journal 2026";
    // Both the slash and the backslash become a dash, giving "..-trips-2026-a". That name is plain
    // because it is not exactly "..".
    QTest::newRow("separators") << "../trips/2026\\a"
                                << "..-trips-2026-a";
    QTest::newRow("absolute") << "/etc/passwd"
                              << "-etc-passwd";
    // The NUL and the line feed each become a single dash.
    QTest::newRow("nul and line break") << QString("a") + QChar(0) + "b\nc"
                                        << "a-b-c";
    QTest::newRow("spaces around") << "  Trips "
                                   << "Trips";
    // Texts that are empty, blank, "." or ".." after trimming fall back to the given default. For
    // example, " . " trims to ".", which gives "Untitled".
    QTest::newRow("empty") << ""
                           << "Untitled";
    QTest::newRow("blank") << " \t "
                           << "Untitled";
    QTest::newRow("dot dot") << ".."
                             << "Untitled";
    QTest::newRow("dot") << " . "
                         << "Untitled";
  }
  // Whatever the text, the name stays one file name inside its folder.
  void fileNamesFromText() {
    QFETCH(QString, text);
    QFETCH(QString, name);
    QCOMPARE(fileNameFromText(text, QStringLiteral("Untitled")), name);
    // Each expected name must also pass isPlainFileName, which ties the two helpers together.
    QVERIFY(isPlainFileName(name));
  }
};

QUILL_TEST(FolderPathsTest)
#include "FolderPathsTest.moc"
