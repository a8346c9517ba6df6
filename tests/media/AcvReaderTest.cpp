/*
 * Tests the tone-curve file reader against fixture files and hand-built byte strings: it checks
 * the raw points, the 256-entry tables built from them, the refusal of malformed data, and the
 * neutral filter given when a named curve file is broken, missing or outside the filter folder.
 * The expected table values come from masterCurveAt, a spline worked out independently of the
 * reader. The file-based test swaps the global resource folder and clears the shared
 * FilterResources cache around each row, so rows don't see each other's cached tables.
 */
#include "QuillTest.h"

#include "common/FolderPaths.h"
#include "media/AcvReader.h"
#include "media/ChannelTableFilter.h"
#include "media/FilterResources.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {
QByteArray fixture(const QString &name) {
  // QUILL_TEST_DATA_DIR is a string literal, so it joins "/" at compile time; a fixture that can't
  // be opened comes back empty, which the malformed-data rows then treat as bad input.
  QFile file(QStringLiteral(QUILL_TEST_DATA_DIR "/") + name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The natural cubic spline through (0, 0), (100, 150), (255, 255), worked out
// by hand: with both end curvatures zero, the middle one follows from one
// continuity equation.
double masterCurveAt(double x) {
  const double h0 = 100, h1 = 155;
  // m1 is the second derivative at x = 100: 6 * (105/155 - 150/100) / 510 ≈ -0.00968, negative
  // because the curve bends down after its steep first span.
  const double m1 = 6.0 * ((255.0 - 150.0) / h1 - 150.0 / h0) / (2.0 * (h0 + h1));
  if (x <= 100) {
    const double t = x / h0;
    // Left span, where the end curvature is zero: at x = 50, t = 0.5 gives 75 + 1666.7 * (-0.375)
    // * (-0.00968) ≈ 81.05, which rounds to 81.
    return t * 150.0 + h0 * h0 / 6.0 * (t * t * t - t) * m1;
  }
  const double t = (x - 100) / h1;
  const double u = 1 - t;
  // Right span from (100, 150) to (255, 255); the term with m1 vanishes at both ends (u = 0 or 1),
  // so the curve meets both points exactly.
  return u * 150.0 + t * 255.0 + h1 * h1 / 6.0 * (u * u * u - u) * m1;
}
int rounded(double v) {
  // std::lround rounds halves away from zero, which the reader's tables are expected to match.
  return int(std::lround(v));
}
} // namespace

class AcvReaderTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }
  void readsThePointsOfEveryCurve() {
    const auto curves = AcvReader::curves(fixture("three-points.acv"));
    QVERIFY(curves);
    QCOMPARE(curves->size(), size_t(4));
    QCOMPARE(curves->at(0).size(), size_t(3));
    QCOMPARE(curves->at(0).at(1), QPointF(100, 150)); // stored as (output, input)
    QCOMPARE(curves->at(3).at(0), QPointF(0, 50));
  }

  void masterCurveIsASmoothSplineThroughThePoints_data() {
    QTest::addColumn<int>("input");
    // The rows include the three control points themselves and values between and beyond them.
    for (int x : {0, 25, 50, 100, 140, 200, 255})
      QTest::addRow("%d", x) << x;
  }
  void masterCurveIsASmoothSplineThroughThePoints() {
    QFETCH(int, input);
    const auto tables = AcvReader::tables(fixture("three-points.acv"));
    QVERIFY(tables);
    // Red is straight, so red shows the master curve alone.
    QCOMPARE(int(tables->red[input]), rounded(masterCurveAt(input)));
  }

  void channelCurvesComeBeforeTheMaster() {
    const auto tables = AcvReader::tables(fixture("three-points.acv"));
    QVERIFY(tables);
    // Green is inverted, then the master curve follows.
    QCOMPARE(int(tables->green[0]), 255);
    // Input 155 is inverted to 100 by the green curve, and the master curve then maps 100 to 150.
    QCOMPARE(int(tables->green[155]), 150);
    QCOMPARE(int(tables->green[255]), 0);
    // Blue runs straight from 50 to 200.
    QCOMPARE(int(tables->blue[0]), rounded(masterCurveAt(50)));
    QCOMPARE(int(tables->blue[255]), rounded(masterCurveAt(200)));
  }

  void valuesOutsideThePointsHoldTheEnds() {
    // Two points give a straight line between them: at 115, halfway from 30 to 200, the value is
    // halfway from 40 to 220, that is 130.
    const ChannelTables::Table table = AcvReader::splineTable({{30, 40}, {200, 220}});
    QCOMPARE(int(table[0]), 40);
    QCOMPARE(int(table[30]), 40);
    QCOMPARE(int(table[115]), 130);
    QCOMPARE(int(table[255]), 220);
  }

  void malformedDataIsRefused_data() {
    QTest::addColumn<QByteArray>("data");
    const QByteArray good = fixture("three-points.acv");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("truncated") << fixture("truncated.acv");
    // Keeps the rest of a valid file and replaces only the leading two-byte version with 7.
    QTest::newRow("bad version") << QByteArray("\x00\x07", 2) + good.mid(2);
    // Version 1 with a curve count of zero.
    QTest::newRow("no curves") << QByteArray("\x00\x01\x00\x00", 4);
    // One curve holding a single point, which cannot define a curve.
    QTest::newRow("one point") << QByteArray("\x00\x01\x00\x01\x00\x01\x00\x10\x00\x10", 10);
    QTest::newRow("inputs falling")
        << QByteArray("\x00\x01\x00\x01\x00\x02\x00\x10\x00\x80\x00\x20\x00\x40", 14);
    QTest::newRow("value above 255")
        << QByteArray("\x00\x01\x00\x01\x00\x02\x00\x10\x00\x00\x01\x20\x00\x40", 14);
  }
  void malformedDataIsRefused() {
    QFETCH(QByteArray, data);
    QVERIFY(!AcvReader::curves(data));
    QVERIFY(!AcvReader::tables(data));
  }

  void brokenOrMissingCurveFilesFilterNeutrally_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("logged");
    QTest::newRow("truncated") << "truncated.acv"
                               << "tone curve: read";
    QTest::newRow("missing") << "missing.acv"
                             << "filter resource: open";
    // The copy of three-points.acv one level up exists, so this row fails on the name check and
    // not on opening.
    QTest::newRow("outside the folder") << "../three-points.acv"
                                        << "filter resource: name";
  }
  void brokenOrMissingCurveFilesFilterNeutrally() {
    QFETCH(QString, fileName);
    QFETCH(QString, logged);
    QTemporaryDir resources;
    // The filter folder holds only truncated.acv; three-points.acv sits beside it, in the resource
    // root.
    QVERIFY(QDir(resources.path()).mkdir("filter"));
    QVERIFY(QFile::copy(QUILL_TEST_DATA_DIR "/truncated.acv",
                        resources.filePath("filter/truncated.acv")));
    QVERIFY(QFile::copy(QUILL_TEST_DATA_DIR "/three-points.acv",
                        resources.filePath("three-points.acv")));
    const QString before = resourceFolder();
    setResourceFolder(resources.path());
    // Clears cached curve tables, so the lookup reaches the file and logs its warning instead of
    // reusing an earlier row's result.
    FilterResources::shared().clear();
    // The expected text is escaped, so it matches literally as part of the warning;
    // failOnUnexpectedWarnings would otherwise fail the test.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(logged)));
    const auto filter = ChannelTableFilter::toneCurve(fileName);
    // The folder and cache are restored before the check, so a failing QVERIFY still leaves the
    // global state as it was.
    setResourceFolder(before);
    FilterResources::shared().clear();
    QVERIFY(filter->channelTables()->isIdentity());
  }
};

QUILL_TEST(AcvReaderTest)
#include "AcvReaderTest.moc"
