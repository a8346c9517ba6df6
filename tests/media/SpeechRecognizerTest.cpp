/*
 * Tests speech recognition on recordings of read sentences. It checks the word recall of the
 * synchronous SpeechDecoder against the transcriptions, that results do not depend on how the
 * samples are cut or on what came before, and the signals of the threaded SpeechRecognizer.
 * initTestCase loads the sentences and one shared decoder and fails the run when either is
 * missing; tests index sentences up to 4, so at least five must load. Recognizer tests go through
 * start, feed and finish, wait for ended, and read resultReady, whose first argument is a list of
 * result maps.
 */
#include "QuillTest.h"
#include "ReadSpeech.h"
#include "SpeechSamples.h"

#include "media/SpeechDecoder.h"
#include "media/SpeechRecognizer.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <random>

namespace {
// The recogniser finds about three words in four of these recordings;
// dictation below this floor is no longer usable.
constexpr double recallFloor = 0.6;
// 16 kHz, the rate at which the read sentences are decoded.
constexpr int rate = 16000;

std::vector<qint16> hiss(double seconds, double level) {
  // Seed 11 makes every call give the same hiss, so failures repeat. level is the standard
  // deviation in sample units, and the clamp keeps values in qint16 range.
  std::mt19937 random(11);
  std::normal_distribution<double> noise(0, level);
  std::vector<qint16> samples(size_t(seconds * rate));
  for (auto &sample : samples)
    sample = qint16(std::clamp(noise(random), -32768.0, 32767.0));
  return samples;
}

// Feeds the samples in pieces of this size, as a recording session would.
void dictate(SpeechRecognizer &recognizer, const std::vector<qint16> &samples, size_t piece) {
  recognizer.start();
  // std::min caps the last piece. For example, 1000 samples in pieces of 997 are fed as 997
  // samples, then 3.
  for (size_t at = 0; at < samples.size(); at += piece)
    recognizer.feed({samples.begin() + qsizetype(at),
                     samples.begin() + qsizetype(std::min(samples.size(), at + piece))});
  // Results arrive later, so callers wait for ended after finish.
  recognizer.finish();
}

// Dictates the samples and checks that the dictation ends without error and hears no words.
void expectNothingHeard(const std::vector<qint16> &samples) {
  SpeechRecognizer recognizer;
  QSignalSpy results(&recognizer, &SpeechRecognizer::resultReady);
  QSignalSpy ended(&recognizer, &SpeechRecognizer::ended);
  dictate(recognizer, samples, 1600);
  QVERIFY(ended.wait(60000));
  // Nothing heard means resultReady carries an empty list and ended carries NoError.
  QCOMPARE(results.first().first().toList(), QVariantList());
  QCOMPARE(ended.first().first().toInt(), int(SpeechRecognizer::NoError));
}

// Gives an empty string when no result was heard.
QString firstName(const QVariantList &results) {
  return results.isEmpty() ? QString()
                           : results.first().toMap().value(SpeechRecognizer::resultName).toString();
}
} // namespace

class SpeechRecognizerTest : public QObject {
  Q_OBJECT
private:
  // Sentences are read once for all tests.
  std::vector<ReadSentence> m_sentences;
  // One decoder shared by the synchronous checks, built from default settings.
  std::unique_ptr<SpeechDecoder> m_decoder;
  // Holds files the tests write: bad sound files and the partial model folder.
  QTemporaryDir m_dir;

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    m_sentences = readSentences();
    QVERIFY2(!m_sentences.empty(), readSpeechFolder);
    m_decoder = std::make_unique<SpeechDecoder>(RecognizerSettings{});
    QVERIFY(m_decoder->isLoaded());
  }
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  // A quiet microphone gives the same sentences at a tenth of their level.
  void recognisesMostWordsOfReadSpeech_data() {
    QTest::addColumn<double>("gain");
    QTest::addRow("as recorded") << 1.0;
    QTest::addRow("quiet") << 0.1;
  }
  void recognisesMostWordsOfReadSpeech() {
    QFETCH(double, gain);
    int words = 0, recognized = 0;
    QStringList heard;
    for (const auto &sentence : m_sentences) {
      std::vector<qint16> samples(sentence.samples);
      for (auto &sample : samples)
        sample = qint16(std::lround(sample * gain));
      const QString hypothesis = m_decoder->recognize(samples);
      words += wordCount(sentence.transcription);
      recognized += wordsRecognized(sentence.transcription, hypothesis);
      heard.append(hypothesis);
    }
    // Recall is the words matched in order, summed over all sentences, divided by all reference
    // words; for example 60 of 80 gives 0.75.
    const double recall = double(recognized) / words;
    QVERIFY2(recall >= recallFloor, qPrintable(QStringLiteral("%1 of %2 words in: %3")
                                                   .arg(recognized)
                                                   .arg(words)
                                                   .arg(heard.join(QStringLiteral(" / ")))));
  }

  // The decoder keeps partial frames between pieces, so how the recording is
  // cut changes nothing.
  void piecesGiveTheSameTextAsAWhole_data() {
    QTest::addColumn<int>("piece");
    QTest::addRow("1 ms") << 16;
    QTest::addRow("odd length") << 997;
    QTest::addRow("100 ms") << 1600;
  }
  void piecesGiveTheSameTextAsAWhole() {
    QFETCH(int, piece);
    const auto &samples = m_sentences.front().samples;
    const QString whole = m_decoder->recognize(samples);
    QVERIFY(!whole.isEmpty());
    m_decoder->begin();
    for (size_t at = 0; at < samples.size(); at += size_t(piece))
      m_decoder->feed(std::span(samples).subspan(at, std::min(size_t(piece), samples.size() - at)));
    QCOMPARE(m_decoder->end(), whole);
  }

  // The decoder adapts to a speaker's level and noise within an utterance,
  // never across: the same recording always gives the same text.
  void textDoesNotDependOnEarlierDictations_data() {
    QTest::addColumn<std::vector<qint16>>("before");
    // Integer division truncates towards zero, so sample 15 becomes 1 and -15 becomes -1.
    std::vector<qint16> quiet(m_sentences[3].samples);
    for (auto &sample : quiet)
      sample = qint16(sample / 10);
    QTest::addRow("a quiet sentence") << quiet;
    QTest::addRow("loud hiss") << hiss(3, 3000);
  }
  void textDoesNotDependOnEarlierDictations() {
    QFETCH(std::vector<qint16>, before);
    // A fresh decoder, so dictations earlier on the shared one play no part.
    SpeechDecoder decoder{RecognizerSettings{}};
    const auto &samples = m_sentences[4].samples;
    const QString first = decoder.recognize(samples);
    decoder.recognize(before);
    QCOMPARE(decoder.recognize(samples), first);
  }

  // Two dictations in a row through one recogniser: each result reaches the
  // main thread, once, with the text of its own recording only.
  void resultsArriveOnTheMainThread() {
    SpeechRecognizer recognizer;
    QList<QThread *> threads;
    connect(
        &recognizer, &SpeechRecognizer::resultReady, this,
        [&] { threads.append(QThread::currentThread()); }, Qt::DirectConnection);
    QSignalSpy results(&recognizer, &SpeechRecognizer::resultReady);
    QSignalSpy ended(&recognizer, &SpeechRecognizer::ended);
    for (const auto &sentence : {m_sentences[1], m_sentences[4]}) {
      dictate(recognizer, sentence.samples, 1600);
      QVERIFY(ended.wait(60000));
      // takeFirst consumes each dictation's signals before the next one, and the result must match
      // the shared decoder on the same samples.
      QCOMPARE(firstName(results.takeFirst().first().toList()),
               m_decoder->recognize(sentence.samples));
      QCOMPARE(ended.takeFirst().first().toInt(), int(SpeechRecognizer::NoError));
    }
    QCOMPARE(threads, QList<QThread *>({qApp->thread(), qApp->thread()}));
  }

  // A dictation cancelled after finishing reports nothing; the next one starts clean.
  void cancelledDictationReportsNothing() {
    SpeechRecognizer recognizer;
    QSignalSpy results(&recognizer, &SpeechRecognizer::resultReady);
    QSignalSpy ended(&recognizer, &SpeechRecognizer::ended);
    dictate(recognizer, m_sentences[0].samples, 1600);
    // Cancel comes after finish, while the first result may still be on its way; only the second
    // dictation's result may arrive.
    recognizer.cancel();
    dictate(recognizer, m_sentences[4].samples, 1600);
    QVERIFY(ended.wait(60000));
    QCOMPARE(results.size(), 1);
    QCOMPARE(firstName(results.first().first().toList()),
             m_decoder->recognize(m_sentences[4].samples));
    // Processes pending events, so a late ended from the cancelled dictation would show up in the
    // count.
    QTest::qWait(0);
    QCOMPARE(ended.size(), 1);
  }

  // The overlay may go while the recogniser still works: nothing is reported
  // to anyone and nothing is left running.
  void recognizerGoneMidDictationReportsNothing() {
    int reports = 0;
    {
      SpeechRecognizer recognizer;
      connect(&recognizer, &SpeechRecognizer::resultReady, this, [&] { ++reports; });
      dictate(recognizer, m_sentences[0].samples, 1600);
    }
    // Delivers any queued result, which would increment reports if one were still sent.
    QTest::qWait(0);
    QCOMPARE(reports, 0);
  }

  void soundWithoutSpeechGivesNoResult_data() {
    QTest::addColumn<std::vector<qint16>>("samples");
    QTest::addRow("nothing recorded") << std::vector<qint16>();
    QTest::addRow("digital silence") << std::vector<qint16>(3 * rate, 0);
    QTest::addRow("quiet room") << hiss(3, 30);
    // Loud hiss at level 3000 checks that noise alone is not taken for words.
    QTest::addRow("loud hiss") << hiss(3, 3000);
    QTest::addRow("steady tone") << toneSamples(3, rate);
  }
  void soundWithoutSpeechGivesNoResult() {
    QFETCH(std::vector<qint16>, samples);
    expectNothingHeard(samples);
  }

  // A file that is empty or not sound decodes to nothing and is heard as nothing.
  void badFileGivesNoResult_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addRow("empty") << QByteArray();
    QTest::addRow("text") << QByteArray("Dear diary, today I dictated nothing.\n").repeated(50);
  }
  void badFileGivesNoResult() {
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(QStringLiteral("dictation.wav"));
    QVERIFY(writeBytes(path, bytes));
    // Decoding the bad file must log one line about the audio file, and it yields no samples.
    QuillTest::expectLogLine("audio file");
    expectNothingHeard(AudioDecoder::decodeInt16(path, rate, 1));
  }

  void missingModelGivesNoResult_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("logged");
    // missing names a folder that is never created, so the model's folder is absent.
    QTest::addRow("no folder") << "missing"
                               << "sms"
                               << "speech model"
                               << "missing/en-us";
    // partial has the acoustic model and dictionary linked in but no language model.
    QTest::addRow("no language model") << "partial"
                                       << "sms"
                                       << "speech model"
                                       << "partial/en-us.lm.bin";
    // An empty folder keeps the default model, so only the unknown engine can fail.
    QTest::addRow("unknown engine") << ""
                                    << "grammar"
                                    << "speech engine"
                                    << "grammar";
  }
  void missingModelGivesNoResult() {
    QFETCH(QString, folder);
    QFETCH(QString, engine);
    QFETCH(QString, label);
    QFETCH(QString, logged);
    RecognizerSettings settings;
    settings.engine = engine;
    if (!folder.isEmpty())
      settings.modelFolder = m_dir.filePath(folder);
    // A model folder with the acoustic model and the dictionary only.
    const QDir installed(RecognizerSettings{}.modelFolder);
    // The links are made in every row, but only the partial row points the settings at them.
    QDir(m_dir.path()).mkpath(QStringLiteral("partial"));
    QFile::link(installed.filePath(QStringLiteral("en-us")),
                m_dir.filePath(QStringLiteral("partial/en-us")));
    QFile::link(installed.filePath(QStringLiteral("cmudict-en-us.dict")),
                m_dir.filePath(QStringLiteral("partial/cmudict-en-us.dict")));
    QuillTest::expectLogLine(qPrintable(label), logged);
    SpeechRecognizer recognizer(settings);
    QSignalSpy results(&recognizer, &SpeechRecognizer::resultReady);
    QSignalSpy ended(&recognizer, &SpeechRecognizer::ended);
    dictate(recognizer, m_sentences[1].samples, 1600);
    QVERIFY(ended.wait(60000));
    QCOMPARE(results.first().first().toList(), QVariantList());
    // All three rows end with ModelMissing, the unknown engine included.
    QCOMPARE(ended.first().first().toInt(), int(SpeechRecognizer::ModelMissing));
  }
};

QUILL_TEST(SpeechRecognizerTest)
#include "SpeechRecognizerTest.moc"
