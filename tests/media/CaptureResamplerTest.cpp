/*
 * Checks that CaptureResampler turns device audio of several rates, channel counts and sample
 * formats into the recorder's 16 kHz mono 16-bit samples. One second of tone is fed in pieces
 * whose sizes don't divide the frame size, so frames and samples arrive split across calls. The
 * output must keep the tone's pitch and loudness, and its length must reach one second only after
 * flush. A format with no sample format is refused with a log line.
 */
#include "QuillTest.h"

#include "media/CaptureResampler.h"
#include "media/TakeEncoder.h"

#include <QTest>
#include <cmath>

namespace {
// One second of a 440 Hz tone at a quarter of full scale, the same in every
// channel, as an input device would deliver it.
QByteArray toneBytes(const QAudioFormat &format) {
  QByteArray bytes;
  const int rate = format.sampleRate();
  for (int i = 0; i < rate; ++i) {
    // A quarter of full scale, so the level check after resampling has room on both sides.
    const double v = 0.25 * std::sin(2 * M_PI * 440 * i / rate);
    for (int c = 0; c < format.channelCount(); ++c) {
      switch (format.sampleFormat()) {
      case QAudioFormat::UInt8:
        // Unsigned bytes are centred on 128.
        bytes.append(char(quint8(128 + std::lround(v * 127))));
        break;
      case QAudioFormat::Int16: {
        const auto s = qint16(std::lround(v * 32767));
        bytes.append(reinterpret_cast<const char *>(&s), sizeof s);
        break;
      }
      case QAudioFormat::Int32: {
        const auto s = qint32(std::lround(v * 2147483647.0));
        bytes.append(reinterpret_cast<const char *>(&s), sizeof s);
        break;
      }
      // Every other sample format is written as float, which covers the Float rows.
      default: {
        const auto s = float(v);
        bytes.append(reinterpret_cast<const char *>(&s), sizeof s);
      }
      }
    }
  }
  return bytes;
}
} // namespace

class CaptureResamplerTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void deviceFormatsBecomeTheRecordersSamples_data() {
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QAudioFormat::SampleFormat>("sampleFormat");
    QTest::addColumn<int>("pieceBytes");
    QTest::addRow("the asked-for format") << 16000 << 1 << QAudioFormat::Int16 << 1000;
    // 1001 bytes against 8-byte stereo float frames, so almost every piece ends mid-frame.
    QTest::addRow("48 kHz stereo float, frames split") << 48000 << 2 << QAudioFormat::Float << 1001;
    QTest::addRow("44.1 kHz mono, frames split") << 44100 << 1 << QAudioFormat::Int16 << 333;
    // 97 one-byte samples per piece, a count that matches no whole output step.
    QTest::addRow("8 kHz unsigned bytes") << 8000 << 1 << QAudioFormat::UInt8 << 97;
    QTest::addRow("48 kHz stereo 32-bit") << 48000 << 2 << QAudioFormat::Int32 << 4099;
  }
  void deviceFormatsBecomeTheRecordersSamples() {
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(QAudioFormat::SampleFormat, sampleFormat);
    QFETCH(int, pieceBytes);
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(channels);
    format.setSampleFormat(sampleFormat);
    CaptureResampler resampler(format);
    QVERIFY(resampler.isValid());

    const QByteArray bytes = toneBytes(format);
    std::vector<qint16> out;
    for (qsizetype at = 0; at < bytes.size(); at += pieceBytes) {
      const auto piece = resampler.convert(
          QByteArrayView(bytes).sliced(at, qMin<qsizetype>(pieceBytes, bytes.size() - at)));
      out.insert(out.end(), piece.begin(), piece.end());
    }
    // The resampler holds back its filter's delay until flushed; then one
    // second in is one second out.
    QVERIFY2(out.size() <= size_t(TakeEncoder::sampleRate) && out.size() > 15900,
             qPrintable(QString::number(out.size())));
    const auto tail = resampler.flush();
    out.insert(out.end(), tail.begin(), tail.end());
    QCOMPARE(out.size(), size_t(TakeEncoder::sampleRate));

    // Still a 440 Hz tone of about the same loudness: count the rising zero
    // crossings and the level over the middle half second.
    const size_t from = 4000, to = 12000;
    int rising = 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i) {
      // i starts at 4000, so out[i - 1] is always in range.
      rising += out[i - 1] < 0 && out[i] >= 0;
      sum += double(out[i]) * out[i];
    }
    // A 440 Hz tone over half a second has 220 rising crossings, give or take two.
    QVERIFY2(std::abs(rising - 220) <= 2, qPrintable(QString::number(rising)));
    // A sine of amplitude 0.25 has an RMS of about 0.177, inside the bounds below.
    const double rms = std::sqrt(sum / double(to - from)) / 32768;
    QVERIFY2(rms > 0.15 && rms < 0.3, qPrintable(QString::number(rms)));
  }

  void unreadableFormatIsRefused() {
    QuillTest::expectLogLine("capture format");
    QAudioFormat format;
    format.setSampleRate(48000);
    // No sample format is set, so the format stays Unknown and can't be read.
    format.setChannelCount(2);
    CaptureResampler resampler(format);
    QVERIFY(!resampler.isValid());
    // An invalid resampler returns nothing for any input.
    QVERIFY(resampler.convert(QByteArray(64, 1)).empty());
  }
};

QUILL_TEST(CaptureResamplerTest)
#include "CaptureResamplerTest.moc"
