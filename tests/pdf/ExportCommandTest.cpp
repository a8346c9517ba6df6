/*
 * Tests ExportCommand::run, the command-line export of a notebook to PDF or PNG, through its
 * return value and what it writes to an error stream. Each case installs the tutorial notebook in
 * a fresh home through PdfFixture and runs the command against it. The cases then check the code,
 * the message, which files appeared in the output folder, and that the notes files are unchanged.
 * Going by the rows, code 0 is success, 2 is bad arguments, 3 is a missing home or notebook, 4 is
 * a missing page, and 5 is output that could not be written or lies inside the notes folder.
 */
#include "QuillTest.h"

#include "PdfFixture.h"
#include "pdf/ExportCommand.h"
#include "store/NoteBookManager.h"

#include <QPdfDocument>
#include <QTest>
#include <QTextStream>

class ExportCommandTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  // Arguments after "export", with HOME and OUT standing for the home folder and an output path.
  void exitCodes_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("written");
    // Selects the tutorial's first notebook, which the "no such notebook" row shows is the only
    // one on the shelf.
    const QStringList base{"--home", "HOME", "--notebook", "1"};
    QTest::newRow("whole notebook as pdf")
        << base + QStringList{"--format", "pdf", "--output", "OUT/t.pdf"} << 0 << QString()
        << QStringList{"t.pdf"};
    QTest::newRow("one page as png")
        << base + QStringList{"--page", "2", "--format", "png", "--output", "OUT/p.png"} << 0
        << QString() << QStringList{"p.png"};
    QTest::newRow("no format") << base + QStringList{"--output", "OUT/t.pdf"} << 2
                               << "--format must be pdf or png" << QStringList();
    QTest::newRow("unknown format")
        << base + QStringList{"--format", "svg", "--output", "OUT/t.svg"} << 2
        << "--format must be pdf or png" << QStringList();
    QTest::newRow("no output") << base + QStringList{"--format", "pdf"} << 2
                               << "--output are needed" << QStringList();
    QTest::newRow("unknown option")
        << base + QStringList{"--colour", "red", "--format", "pdf", "--output", "OUT/t.pdf"} << 2
        << "unknown option --colour" << QStringList();
    QTest::newRow("notebook not a number")
        << QStringList{"--home",   "HOME", "--notebook", "one",
                       "--format", "pdf",  "--output",   "OUT/t.pdf"}
        << 2 << "--notebook needs a value" << QStringList();
    QTest::newRow("option without value")
        << QStringList{"--home"} << 2 << "--home needs a value" << QStringList();
    // An output folder subpath that does not exist serves as a home that does not exist.
    QTest::newRow("no such home") << QStringList{"--home",   "OUT/none", "--notebook", "1",
                                                 "--format", "pdf",      "--output",   "OUT/t.pdf"}
                                  << 3 << "no readable notes folder" << QStringList();
    QTest::newRow("no such notebook")
        << QStringList{"--home",   "HOME", "--notebook", "7",
                       "--format", "pdf",  "--output",   "OUT/t.pdf"}
        << 3 << "there is no notebook 7 (the shelf has 1)" << QStringList();
    QTest::newRow("no such page") << base + QStringList{"--page", "9",        "--format",
                                                        "pdf",    "--output", "OUT/t.pdf"}
                                  << 4 << "notebook 1 has no page 9 (it has 5)" << QStringList();
    QTest::newRow("output folder missing")
        << base + QStringList{"--format", "pdf", "--output", "OUT/missing/t.pdf"} << 5
        << "Could not write" << QStringList();
    QTest::newRow("output in the notes folder")
        << base + QStringList{"--format", "png", "--output", "HOME/Library/Notes/p.png"} << 5
        << "may not be inside the notes folder" << QStringList();
  }

  void exitCodes() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(QStringList, written);
    PdfFixture fixture;
    fixture.installTutorial();
    QTemporaryDir out;
    // Replacement works on substrings, so "OUT/t.pdf" becomes the temporary folder's path followed
    // by "/t.pdf".
    arguments.replaceInStrings("HOME", fixture.home()).replaceInStrings("OUT", out.path());
    // A snapshot of the notes files, so that any export, including a failed one, can be checked to
    // leave them untouched.
    const QMap<QString, QByteArray> notes = fixture.notesFiles();
    // Only the "output folder missing" row logs an open failure.
    if (exitCode == ExportCommand::NotWritten && message == "Could not write")
      QuillTest::expectLogLine("open for writing");
    QString text;
    QTextStream err(&text);
    QCOMPARE(ExportCommand::run(arguments, err), exitCode);
    err.flush();
    // An empty expected message means the error stream must stay empty.
    QVERIFY2(message.isEmpty() ? text.isEmpty() : text.contains(message), qPrintable(text));
    // Only the expected files, listed in entryList's default name order, may appear in the output
    // folder.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), written);
    QCOMPARE(fixture.notesFiles(), notes);
  }

  void wholeNotebookPdfHasEveryPage() {
    PdfFixture fixture;
    fixture.installTutorial();
    QTemporaryDir out;
    QString text;
    QTextStream err(&text);
    QCOMPARE(ExportCommand::run({"--home", fixture.home(), "--notebook", "1", "--format", "pdf",
                                 "--output", out.filePath("all.pdf")},
                                err),
             0);
    QPdfDocument pdf;
    QCOMPARE(pdf.load(out.filePath("all.pdf")), QPdfDocument::Error::None);
    // The tutorial notebook has five pages, as the "no such page" message also states.
    QCOMPARE(pdf.pageCount(), 5);
  }
};

QUILL_TEST(ExportCommandTest)
#include "ExportCommandTest.moc"
