/*
 * Tests AudioRecorder with a FedAudioCapture fake whose samples the test feeds by hand, checking
 * states, elapsed and remaining time text, the level meter, cancelling, start failures and the CAF
 * take written to disk. Bench gives each test a recorder over its own empty temporary folder.
 * Takes are checked by reading back their CAF packet table and by decoding them. One test uses the
 * real capture device and accepts either a missing input or a short recording.
 */
#include "CafLayout.h"
#include "FedAudioCapture.h"
#include "QuillTest.h"
#include "SpeechSamples.h"

#include "media/AudioCapture.h"
#include "media/AudioRecorder.h"
#include "media/RecordTimeText.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDir>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {
// A recorder on a fake source, with its own empty temporary folder.
struct Bench {
  // Declared first, so the folder exists before the recorder takes its path, and is destroyed
  // after the recorder.
  QTemporaryDir dir;
  // A raw pointer stays with the bench for feeding and inspection, while the recorder owns the
  // object through the unique_ptr below.
  FedAudioCapture *capture = new FedAudioCapture;
  AudioRecorder recorder{std::unique_ptr<AudioCapture>(capture), dir.path()};

  // Lists only files, so it shows exactly the takes the recorder left behind.
  QStringList files() const { return QDir(dir.path()).entryList(QDir::Files); }
};

QByteArray fileBytes(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

qint64 recordedFrames(const QString &path) {
  // A file with no readable packet table gives -1.
  return cafPacketTable(fileBytes(path)).validFrames;
}

using State = AudioRecorder::State;
using Result = AudioRecorder::RecordResult;
} // namespace

class AudioRecorderTest : public QObject {
  Q_OBJECT
private:
  QTemporaryDir m_speechDir;
  std::vector<qint16> m_speech;
  bool m_hasInput = false;

private Q_SLOTS:
  void initTestCase() {
    m_speech = spokenSamples(m_speechDir.path(),
                             QStringLiteral("Please call Stella and ask her to bring these things "
                                            "with her from the store."));
    // More than one second of speech at the take's rate is needed for the pause and level checks.
    QVERIFY2(m_speech.size() > size_t(TakeEncoder::sampleRate), "espeak-ng made no speech");
    // Qt's sound service starts on first use and warns, once, on machines
    // without a sound server; the microphone test checks what follows.
    m_hasInput = !QMediaDevices::audioInputs().isEmpty();
  }
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void takeHoldsOnlyWhatWasHeardWhileRecording() {
    Bench bench;
    QSignalSpy states(&bench.recorder, &AudioRecorder::stateChanged);
    const std::span<const qint16> speech(m_speech);
    // Recording pauses at two fifths and resumes at three fifths, so the middle fifth is fed but
    // dropped: for 100000 samples, 40000 + 40000 = 80000 are kept.
    const size_t pauseAt = speech.size() * 2 / 5, resumeAt = speech.size() * 3 / 5;

    QCOMPARE(bench.recorder.record(), Result::Recording);
    QVERIFY(bench.capture->running);
    bench.capture->feed(speech.first(pauseAt));
    bench.recorder.pause();
    QVERIFY(!bench.capture->running);
    // What a source still hands over during the pause is not part of the take.
    bench.capture->feed(speech.subspan(pauseAt, resumeAt - pauseAt));
    // During the pause the elapsed time is what was heard before it, at 16000 samples per second.
    QCOMPARE(bench.recorder.timeText(), RecordTimeText::elapsed(double(pauseAt) / 16000));
    QCOMPARE(bench.recorder.record(), Result::Recording);
    bench.capture->feed(speech.subspan(resumeAt));
    QVERIFY(bench.recorder.stop());
    QVERIFY(!bench.capture->running);

    // Four changes in all: recording, paused, recording again, stopped.
    QCOMPARE(states.size(), 4);
    const QList<State> expected{State::Recording, State::Paused, State::Recording, State::Stopped};
    for (int i = 0; i < states.size(); ++i)
      QCOMPARE(states[i][0].value<State>(), expected[i]);

    const qint64 heard = qint64(pauseAt + speech.size() - resumeAt);
    QCOMPARE(bench.recorder.seconds(), double(heard) / 16000);
    // The folder holds only the take itself.
    QCOMPARE(bench.files(), QStringList{QFileInfo(bench.recorder.takePath()).fileName()});
    QVERIFY(bench.recorder.takePath().endsWith(QStringLiteral(".caf")));
    const CafPacketTable table = cafPacketTable(fileBytes(bench.recorder.takePath()));
    QCOMPARE(table.validFrames, heard);

    // The take sounds like the two recorded parts joined.
    std::vector<qint16> joined(speech.begin(), speech.begin() + qsizetype(pauseAt));
    joined.insert(joined.end(), speech.begin() + qsizetype(resumeAt), speech.end());
    const auto decoded = AudioDecoder::decodeFloat(bench.recorder.takePath(), 16000, 1);
    const size_t window = 320, windows = joined.size() / window;
    const double match =
        correlation(rmsEnvelope(decoded, size_t(table.primingFrames), window, windows, 1.0),
                    rmsEnvelope(joined, 0, window, windows, 1.0 / 32768));
    QVERIFY2(match > 0.98, qPrintable(QStringLiteral("envelope correlation %1").arg(match)));
  }

  void timeTextCountsWholeSecondsRecorded_data() {
    QTest::addColumn<int>("samples");
    QTest::addColumn<QString>("text");
    QTest::addRow("nothing heard yet") << 0 << "00:00";
    // 15999 samples is just under a second, and whole seconds are counted down, so it shows 00:00.
    QTest::addRow("just under a second") << 15999 << "00:00";
    QTest::addRow("one second") << 16000 << "00:01";
    QTest::addRow("a minute") << 60 * 16000 << "01:00";
    // 1206400 / 16000 = 75.4 seconds, shown as 01:15.
    QTest::addRow("75.4 seconds") << 1206400 << "01:15";
  }
  void timeTextCountsWholeSecondsRecorded() {
    QFETCH(int, samples);
    QFETCH(QString, text);
    Bench bench;
    QCOMPARE(bench.recorder.timeText(), QStringLiteral("00:00"));
    QCOMPARE(bench.recorder.record(), Result::Recording);
    bench.capture->feed(std::vector<qint16>(size_t(samples)));
    QCOMPARE(bench.recorder.timeText(), text);
    QVERIFY(bench.recorder.stop());
    QCOMPARE(bench.recorder.timeText(), text);
    // The take holds exactly the samples fed, none added or lost.
    QCOMPARE(recordedFrames(bench.recorder.takePath()), samples);
  }

  // The meter shows the latest tenth of a second, by its mean power, on a
  // scale from -50 dB (and below) to full scale.
  void levelFollowsTheLatestPiece_data() {
    QTest::addColumn<qint16>("amplitude");
    QTest::addColumn<double>("level");
    QTest::addRow("full scale") << qint16(32767) << 1.0;
    // 3277 is about a tenth of full scale, which is -20 dB, and (-20 + 50) / 50 = 0.6; likewise
    // -40 dB gives 0.2.
    QTest::addRow("-20 dB") << qint16(3277) << 0.6;
    QTest::addRow("-40 dB") << qint16(328) << 0.2;
    // 90 is about -51 dB, below the -50 dB floor, so the meter reads zero.
    QTest::addRow("below the floor") << qint16(90) << 0.0;
    QTest::addRow("silence") << qint16(0) << 0.0;
  }
  void levelFollowsTheLatestPiece() {
    QFETCH(qint16, amplitude);
    QFETCH(double, level);
    Bench bench;
    QCOMPARE(bench.recorder.record(), Result::Recording);
    // A loud second first, so the meter must follow only the tenth of a second fed last.
    bench.capture->feed(std::vector<qint16>(16000, 16000));
    bench.capture->feed(std::vector<qint16>(1600, amplitude));
    QVERIFY2(std::abs(bench.recorder.level() - level) < 0.005,
             qPrintable(QString::number(bench.recorder.level())));
    bench.recorder.pause();
    // Pausing clears the meter, and resuming keeps it at zero until new samples arrive.
    QCOMPARE(bench.recorder.level(), 0.0);
    QCOMPARE(bench.recorder.record(), Result::Recording);
    QCOMPARE(bench.recorder.level(), 0.0);
    bench.capture->feed(std::vector<qint16>(1600, 16000));
    QVERIFY(bench.recorder.level() > 0.8);
    QVERIFY(bench.recorder.stop());
    QCOMPARE(bench.recorder.level(), 0.0);
  }

  void playbackTextCountsDownWithASecondInHand_data() {
    QTest::addColumn<double>("duration");
    QTest::addColumn<double>("position");
    QTest::addColumn<QString>("text");
    // 75.4 - 10.2 = 65.2 seconds left; the whole seconds plus one give 66, that is -01:06.
    QTest::addRow("10.2 s into 75.4 s") << 75.4 << 10.2 << "-01:06";
    QTest::addRow("at the start") << 75.4 << 0.0 << "-01:16";
    // Nothing left still shows one second, the second in hand.
    QTest::addRow("at the end") << 75.4 << 75.4 << "-00:01";
    // Two seconds past the end is held at zero rather than shown negative.
    QTest::addRow("past the end") << 10.0 << 12.0 << "-00:00";
  }
  void playbackTextCountsDownWithASecondInHand() {
    QFETCH(double, duration);
    QFETCH(double, position);
    QFETCH(QString, text);
    QCOMPARE(RecordTimeText::remaining(duration, position), text);
  }

  void recordingAgainReplacesTheTakeInTheSameFile() {
    Bench bench;
    QCOMPARE(bench.recorder.record(), Result::Recording);
    bench.capture->feed(m_speech);
    QVERIFY(bench.recorder.stop());
    const QString path = bench.recorder.takePath();

    QCOMPARE(bench.recorder.record(), Result::Recording);
    // A new take reuses the same path, and its time text starts from zero.
    QCOMPARE(bench.recorder.takePath(), path);
    QCOMPARE(bench.recorder.timeText(), QStringLiteral("00:00"));
    // The first take stays whole until the second one is stopped.
    QCOMPARE(recordedFrames(path), qint64(m_speech.size()));
    bench.capture->feed(toneSamples(1.0, 16000));
    QVERIFY(bench.recorder.stop());
    // After the second stop the file holds only the second take: one second at 16000 frames.
    QCOMPARE(recordedFrames(path), 16000);
    QCOMPARE(bench.files().size(), 1);
  }

  void cancelLeavesNoFile_data() {
    QTest::addColumn<QList<State>>("before");
    QTest::addRow("while recording") << QList<State>{State::Recording};
    QTest::addRow("while paused") << QList<State>{State::Recording, State::Paused};
    QTest::addRow("after stopping") << QList<State>{State::Recording, State::Stopped};
    QTest::addRow("recording over a stopped take")
        << QList<State>{State::Recording, State::Stopped, State::Recording};
  }
  void cancelLeavesNoFile() {
    QFETCH(QList<State>, before);
    Bench bench;
    for (State state : before) {
      if (state == State::Recording)
        QCOMPARE(bench.recorder.record(), Result::Recording);
      else if (state == State::Paused)
        bench.recorder.pause();
      else
        QVERIFY(bench.recorder.stop());
      // Each step is followed by fed samples, so the take has content whatever state cancel finds
      // it in.
      bench.capture->feed(std::span(m_speech).first(20000));
    }
    // Cancelling from any of these states must remove the file, the stopped take included, stop
    // the source and reset the time text.
    bench.recorder.cancel();
    QCOMPARE(bench.files(), QStringList());
    QCOMPARE(bench.recorder.state(), State::Idle);
    QVERIFY(!bench.capture->running);
    QCOMPARE(bench.recorder.timeText(), QStringLiteral("00:00"));
  }

  void sourceThatCannotStartRecordsNothing_data() {
    QTest::addColumn<AudioCapture::Start>("answer");
    QTest::addColumn<Result>("result");
    QTest::addColumn<QString>("error");
    QTest::addRow("no audio input") << AudioCapture::Start::NoInput << Result::NoInput << "";
    // A failed start carries the source's error text, while a missing input leaves the error
    // string empty.
    QTest::addRow("input busy") << AudioCapture::Start::Failed << Result::Failed << "input busy";
  }
  void sourceThatCannotStartRecordsNothing() {
    QFETCH(AudioCapture::Start, answer);
    QFETCH(Result, result);
    QFETCH(QString, error);
    Bench bench;
    bench.capture->answer = answer;
    QSignalSpy states(&bench.recorder, &AudioRecorder::stateChanged);
    QCOMPARE(bench.recorder.record(), result);
    QCOMPARE(bench.recorder.errorString(), error);
    QCOMPARE(bench.recorder.state(), State::Idle);
    // No stateChanged is emitted when the start fails.
    QCOMPARE(states.size(), 0);
    bench.capture->feed(m_speech);
    // Samples fed after a failed start are ignored, and stop reports false with no take.
    QVERIFY(!bench.recorder.stop());
    QCOMPARE(bench.files(), QStringList());
    QCOMPARE(AudioRecorder::noInputText(), QStringLiteral("Audio input hardware not available"));
  }

  // A take that is stopped survives a later attempt that finds no input.
  void missingInputKeepsTheStoppedTake() {
    Bench bench;
    QCOMPARE(bench.recorder.record(), Result::Recording);
    bench.capture->feed(m_speech);
    QVERIFY(bench.recorder.stop());
    bench.capture->answer = AudioCapture::Start::NoInput;
    QCOMPARE(bench.recorder.record(), Result::NoInput);
    // The refused start leaves the recorder in Stopped, with the earlier take whole.
    QCOMPARE(bench.recorder.state(), State::Stopped);
    QCOMPARE(recordedFrames(bench.recorder.takePath()), qint64(m_speech.size()));
  }

  // Test machines usually have no sound card; one that has must record and
  // stop without hanging.
  void microphoneReportsMissingInputOrRecords() {
    QTemporaryDir dir;
    AudioRecorder recorder(AudioCapture::create(), dir.path());
    // AudioCapture::create gives the real device capture rather than the fake.
    const Result result = recorder.record();
    if (!m_hasInput) {
      QCOMPARE(result, Result::NoInput);
      QCOMPARE(recorder.state(), State::Idle);
      QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
      return;
    }
    QVERIFY(result != Result::NoInput);
    if (result == Result::Recording) {
      // Lets the real capture deliver queued data before stopping.
      QCoreApplication::processEvents();
      QVERIFY(recorder.stop());
      QVERIFY(QFile::exists(recorder.takePath()));
    }
  }
};

QUILL_TEST(AudioRecorderTest)
#include "AudioRecorderTest.moc"
