/*
 * Checks, by reading files back, that TakeEncoder turns 16 kHz mono samples into AAC in a CAF file
 * whose packet table matches what was recorded. initTestCase speaks one sentence with espeak-ng
 * into a temporary folder, and every test reuses those samples. Most tests encode them through
 * encodeTake, then inspect the result with AudioDecoder and cafPacketTable. The checks cover frame
 * accounting, the sound lining up after priming, identical bytes however the samples are split,
 * empty takes, cancel removing the file, a take that cannot be opened, and how new takes are
 * named.
 */
#include "CafLayout.h"
#include "QuillTest.h"
#include "SpeechSamples.h"

#include "media/AudioDecoder.h"
#include "media/TakeEncoder.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <numeric>

namespace {
// initTestCase requires the spoken form of this to last more than one second of samples.
const QString sentence =
    QStringLiteral("The quick brown fox jumps over the lazy dog near the river bank.");

// An unreadable file gives an empty array, so a comparison fails rather than the test stopping.
QByteArray fileBytes(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each piece length is cut from the front of what remains, and a final write sends the rest, so an
// empty list feeds everything at once. For example, {1000, 7777} writes 1000, then 7777, then size
// − 8777. A failed write returns false at once, without finish().
bool encodeTake(const QString &path, const std::vector<qint16> &samples, QList<int> pieces) {
  TakeEncoder encoder(path);
  std::span<const qint16> rest(samples);
  for (int piece : pieces) {
    if (!encoder.write(rest.first(size_t(piece))))
      return false;
    rest = rest.subspan(size_t(piece));
  }
  return encoder.write(rest) && encoder.finish();
}

// The lag (in samples) at which decoded lines up best with input.
size_t bestLag(const std::vector<qint16> &input, const std::vector<float> &decoded, size_t most) {
  // Ties keep the smaller lag because the comparison is strict, and the very low start lets lag 0
  // win even when every sum is negative.
  size_t best = 0;
  double bestSum = -1e300;
  // Every lag from 0 to most, inclusive, is tried.
  for (size_t lag = 0; lag <= most; ++lag) {
    double sum = 0;
    // Only every fourth sample is summed, which cuts the cost to a quarter while still locating
    // the peak.
    for (size_t i = 0; i < input.size() && i + lag < decoded.size(); i += 4)
      sum += input[i] * double(decoded[i + lag]);
    if (sum > bestSum) {
      bestSum = sum;
      best = lag;
    }
  }
  return best;
}
} // namespace

class TakeEncoderTest : public QObject {
  Q_OBJECT
private:
  // Holds speech.wav and every take for the whole test case.
  QTemporaryDir m_dir;
  // Spoken once and shared by all tests. It is read-only after initTestCase.
  std::vector<qint16> m_speech;

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    m_speech = spokenSamples(m_dir.path(), sentence);
    // Requires more than TakeEncoder::sampleRate samples, that is, over one second of speech.
    QVERIFY2(m_speech.size() > size_t(TakeEncoder::sampleRate), "espeak-ng made no speech");
  }
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void takeReadsBackAsAacInCafWithTheSameSound() {
    const QString path = m_dir.filePath(QStringLiteral("whole.caf"));
    QVERIFY(encodeTake(path, m_speech, {}));

    const auto info = AudioDecoder::probe(path);
    QVERIFY(info);
    QCOMPARE(info->formatName, QStringLiteral("caf"));
    QCOMPARE(info->codecName, QStringLiteral("aac"));
    QCOMPARE(info->sampleRate, 16000);
    QCOMPARE(info->channels, 1);

    // The packet table declares the recorded length exactly and accounts for
    // every frame FFmpeg reads (it plays priming and padding too).
    const CafPacketTable table = cafPacketTable(fileBytes(path));
    // The valid count is the exact number of samples written, not rounded up to whole encoder
    // frames.
    QCOMPARE(table.validFrames, qint64(m_speech.size()));
    const qint64 allFrames = table.validFrames + table.primingFrames + table.remainderFrames;
    // The decoder's duration includes priming and padding, so it must equal the sum of all three
    // counts.
    QCOMPARE(qRound64(info->seconds * TakeEncoder::sampleRate), allFrames);
    // The padding after the last sample is less than one 1024-sample AAC frame.
    QVERIFY(table.remainderFrames >= 0 && table.remainderFrames < 1024);
    QCOMPARE(table.sizes.size(), table.packets);
    const qint64 packetBytes = std::accumulate(table.sizes.begin(), table.sizes.end(), qint64(0));
    // Packets are taken to fill the end of the file. The four bytes just before them, the data
    // chunk's edit count, must be zero.
    QCOMPARE(fileBytes(path).right(packetBytes + 4).left(4), QByteArray(4, 0)); // edit count

    // The sound starts where the table says the priming ends.
    const auto decoded = AudioDecoder::decodeFloat(path, TakeEncoder::sampleRate, 1);
    QCOMPARE(qint64(decoded.size()), allFrames);
    // Lags up to 2048 samples are searched, and the found start may differ from the declared
    // priming by at most 16 samples.
    const size_t lag = bestLag(m_speech, decoded, 2048);
    QVERIFY2(
        std::abs(qint64(lag) - table.primingFrames) <= 16,
        qPrintable(
            QStringLiteral("sound starts at %1, priming %2").arg(lag).arg(table.primingFrames)));
    // 16000 / 50 = 320 samples per window. windows rounds down, so a partial last window is left
    // out.
    const size_t window = TakeEncoder::sampleRate / 50; // 20 ms
    const size_t windows = m_speech.size() / window;
    const auto heard = rmsEnvelope(decoded, lag, window, windows, 1.0);
    // The scale brings the int16 speech into the same range as the float decoded signal.
    const auto spoken = rmsEnvelope(m_speech, 0, window, windows, 1.0 / 32768);
    const double match = correlation(heard, spoken);
    QVERIFY2(match > 0.98, qPrintable(QStringLiteral("envelope correlation %1").arg(match)));

    // The signal-to-noise ratio compares speech energy with the energy of the difference at the
    // found lag. A value over 15 dB means the difference carries less than about 1/31.6 of the
    // energy.
    double signal = 0, noise = 0;
    for (size_t i = 0; i < m_speech.size() && i + lag < decoded.size(); ++i) {
      const double s = m_speech[i] / 32768.0;
      signal += s * s;
      noise += (decoded[i + lag] - s) * (decoded[i + lag] - s);
    }
    const double snr = 10 * std::log10(signal / noise);
    QVERIFY2(snr > 15, qPrintable(QStringLiteral("SNR %1 dB").arg(snr)));
  }

  // Each list is followed by the remainder, so {1000, 7777} makes three writes. Zero entries
  // exercise empty writes.
  void takeFedInPiecesEqualsOneFedAtOnce_data() {
    QTest::addColumn<QList<int>>("pieces");
    QTest::addRow("three uneven pieces") << QList<int>{1000, 7777};
    QTest::addRow("one sample, then the rest") << QList<int>{1};
    // 1024 and 2048 split exactly on 1024-sample frame boundaries.
    QTest::addRow("whole encoder frames") << QList<int>{1024, 2048};
    QTest::addRow("empty pieces between") << QList<int>{0, 5000, 0, 0, 300};
  }
  void takeFedInPiecesEqualsOneFedAtOnce() {
    QFETCH(QList<int>, pieces);
    const QString whole = m_dir.filePath(QStringLiteral("at-once.caf"));
    const QString pieced = m_dir.filePath(QStringLiteral("pieces.caf"));
    QVERIFY(encodeTake(whole, m_speech, {}));
    QVERIFY(encodeTake(pieced, m_speech, pieces));
    QCOMPARE(AudioDecoder::probe(pieced)->seconds, AudioDecoder::probe(whole)->seconds);
    QCOMPARE(AudioDecoder::decodeInt16(pieced, 16000, 1).size(),
             AudioDecoder::decodeInt16(whole, 16000, 1).size());
    // The decisive check is byte-for-byte equality. The probe and length comparisons above give a
    // clearer failure first.
    QVERIFY(fileBytes(pieced) == fileBytes(whole));
  }

  // Stop pressed before a single frame was heard: a valid take of no length.
  void takeWithNoSoundIsAnEmptyCafFile() {
    const QString path = m_dir.filePath(QStringLiteral("silent.caf"));
    QVERIFY(encodeTake(path, {}, {}));
    const CafPacketTable table = cafPacketTable(fileBytes(path));
    QCOMPARE(table.validFrames, 0);
    QVERIFY(table.primingFrames >= 0 && table.remainderFrames >= 0);
    QCOMPARE(table.sizes.size(), table.packets);
    const auto info = AudioDecoder::probe(path);
    QVERIFY(info);
    QCOMPARE(info->codecName, QStringLiteral("aac"));
    const auto decoded = AudioDecoder::decodeInt16(path, TakeEncoder::sampleRate, 1);
    // With no valid frames, the decoder yields only priming and padding.
    QCOMPARE(qint64(decoded.size()), table.primingFrames + table.remainderFrames);
    // Those frames must be near silence, within ±3.
    QVERIFY(std::all_of(decoded.begin(), decoded.end(), [](qint16 s) { return std::abs(s) < 4; }));
  }

  void cancelLeavesNoFile() {
    const QString path = m_dir.filePath(QStringLiteral("cancelled.caf"));
    TakeEncoder encoder(path);
    QVERIFY(encoder.write(std::span(m_speech).first(20000)));
    encoder.cancel();
    QVERIFY(!QFileInfo::exists(path));
    // finish() after cancel() reports failure and does not create the file again.
    QVERIFY(!encoder.finish());
    QVERIFY(!QFileInfo::exists(path));
  }

  void cancelDeletesTheEarlierTakeItReplaces() {
    const QString path = m_dir.filePath(QStringLiteral("retake.caf"));
    QVERIFY(encodeTake(path, m_speech, {}));
    TakeEncoder retake(path);
    QVERIFY(retake.write(std::span(m_speech).first(5000)));
    QVERIFY(QFileInfo::exists(path)); // the earlier take stays while the new one records
    retake.cancel();
    // Cancelling a retake also removes the earlier take at the same path.
    QVERIFY(!QFileInfo::exists(path));
  }

  void takeThatCannotBeWrittenReportsFailure() {
    const QString path = m_dir.filePath(QStringLiteral("no-such-folder/take.caf"));
    // The open failure is expected in the log, with the file name and the system's reason.
    QuillTest::expectLogLine("open for writing", QStringLiteral("take.caf: ") +
                                                     QStringLiteral("No such file or directory"));
    TakeEncoder encoder(path);
    // Writing still succeeds, so the failure first shows at finish().
    QVERIFY(encoder.write(m_speech));
    QVERIFY(!encoder.finish());
    QVERIFY(!QFileInfo::exists(path));
  }

  void newTakeIsNamedByTheDigestOfTheTime() {
    const QString path = TakeEncoder::newTakePath(m_dir.path());
    // The new path lies directly in the given folder.
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(m_dir.path()).absoluteFilePath());
    // The name is 32 lowercase hex digits followed by .caf.
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{32}\\.caf$"))
                 .match(QFileInfo(path).fileName())
                 .hasMatch(),
             qPrintable(path));
  }
};

QUILL_TEST(TakeEncoderTest)
#include "TakeEncoderTest.moc"
