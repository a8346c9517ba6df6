/*
 * Decodes a CAF take and a WAV song through AudioDecoder and checks length, rate, channel
 * conversion and agreement between the integer and float decoders. initTestCase builds both inputs
 * once: speech encoded with TakeEncoder and read back as bytes, and two seconds of tone at 22050
 * Hz. Each row writes its bytes into the shared temporary folder under its own name. The failure
 * rows check that cut, empty or foreign files decode to nothing and log one line per failing call.
 */
#include "CafLayout.h"
#include "QuillTest.h"
#include "SpeechSamples.h"

#include "media/AudioDecoder.h"
#include "media/TakeEncoder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <numeric>

class AudioDecoderTest : public QObject {
  Q_OBJECT
private:
  QTemporaryDir m_dir;
  QByteArray m_take;
  QByteArray m_song;

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    const auto speech = spokenSamples(m_dir.path(), QStringLiteral("Testing one two three."));
    QVERIFY(!speech.empty());
    const QString take = m_dir.filePath(QStringLiteral("take.caf"));
    TakeEncoder encoder(take);
    // finish is needed after write, so the file read back below is complete.
    QVERIFY(encoder.write(speech) && encoder.finish());
    QFile file(take);
    QVERIFY(file.open(QIODevice::ReadOnly));
    m_take = file.readAll();
    m_song = wavBytes(toneSamples(2.0, 22050), 22050);
  }
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void readsAWholeFileAtTheRateAskedFor_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addRow("song at its own rate") << "song.wav" << 22050 << 1;
    QTest::addRow("song at 16 kHz in stereo") << "song.wav" << 16000 << 2;
    QTest::addRow("take at 44.1 kHz") << "take.caf" << 44100 << 1;
  }
  void readsAWholeFileAtTheRateAskedFor() {
    QFETCH(QString, name);
    QFETCH(int, rate);
    QFETCH(int, channels);
    const QString path = m_dir.filePath(name);
    // The extension chooses the fixture, so the two song rows share one WAV file.
    QVERIFY(writeBytes(path, name.endsWith(".wav") ? m_song : m_take));
    const auto info = AudioDecoder::probe(path);
    QVERIFY(info);
    const auto samples = AudioDecoder::decodeInt16(path, rate, channels);
    const auto floats = AudioDecoder::decodeFloat(path, rate, channels);
    QCOMPARE(samples.size(), floats.size());
    // Frames per second back to seconds: two seconds of song at 16000 Hz in stereo is 64000
    // samples, and 64000 / 2 / 16000 = 2.0.
    const double seconds = double(samples.size()) / channels / rate;
    QVERIFY2(std::abs(seconds - info->seconds) < 0.01,
             qPrintable(QStringLiteral("%1 s decoded of %2 s").arg(seconds).arg(info->seconds)));
    double peak = 0;
    for (size_t i = 0; i < floats.size(); ++i) {
      peak = std::max(peak, double(std::abs(floats[i])));
      // Float and integer results must agree to within two steps of 16-bit scale.
      QVERIFY(std::abs(floats[i] * 32768 - samples[i]) <= 2);
    }
    // A peak above 0.1 rules out a decode that gives the right length but only silence.
    QVERIFY(peak > 0.1);
  }

  // Each bad file reads as nothing, with the log line naming what failed.
  void badFileReadsAsNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("probes"); // its header is whole, so probing succeeds
    QTest::addRow("empty take") << "empty.caf" << QByteArray() << "audio file" << false;
    QTest::addRow("take cut in its header")
        << "header.caf" << m_take.left(40) << "audio file" << false;
    QTest::addRow("take cut in its sound")
        << "half.caf" << m_take.left(m_take.size() / 2) << "audio data" << true;
    const QList<qint64> packets = cafPacketTable(m_take).sizes;
    QTest::addRow("take cut between packets")
        << "short.caf"
        << m_take.left(m_take.size() - std::accumulate(packets.end() - 8, packets.end(), 0))
        << "audio data" << true;
    QTest::addRow("song cut in its sound")
        << "half.wav" << m_song.left(m_song.size() / 2) << "audio data" << true;
    // Only the first 44 bytes are kept, so no sound follows.
    QTest::addRow("song with no sound") << "silent.wav" << m_song.left(44) << "audio data" << true;
    QTest::addRow("text") << "notes.caf" << QByteArray("Not a sound at all, just some words.\n")
                          << "audio file" << false;
    QTest::addRow("picture") << "cover.mp3"
                             << QByteArray::fromHex("89504e470d0a1a0a0000000d49484452")
                             << "audio file" << false;
  }
  void badFileReadsAsNothing() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, label);
    QFETCH(bool, probes);
    const QString path = m_dir.filePath(name);
    QVERIFY(writeBytes(path, bytes));
    // A whole header probes without any log line, so a line is expected from probe only when it
    // fails.
    if (!probes)
      QuillTest::expectLogLine(qPrintable(label));
    QCOMPARE(AudioDecoder::probe(path).has_value(), probes);
    // Every decode attempt of a bad file logs again, so each call needs its own expected line.
    QuillTest::expectLogLine(qPrintable(label));
    QVERIFY(AudioDecoder::decodeInt16(path, 16000, 1).empty());
    QuillTest::expectLogLine(qPrintable(label));
    QVERIFY(AudioDecoder::decodeFloat(path, 16000, 1).empty());
  }

  void missingFileReadsAsNothing() {
    const QString path = m_dir.filePath(QStringLiteral("gone.caf"));
    // The log line carries the file name with the system's error text.
    QuillTest::expectLogLine("audio file", QStringLiteral("gone.caf: No such file or directory"));
    QVERIFY(!AudioDecoder::probe(path));
    QuillTest::expectLogLine("audio file", QStringLiteral("gone.caf: No such file or directory"));
    QVERIFY(AudioDecoder::decodeInt16(path, 16000, 1).empty());
  }
};

QUILL_TEST(AudioDecoderTest)
#include "AudioDecoderTest.moc"
