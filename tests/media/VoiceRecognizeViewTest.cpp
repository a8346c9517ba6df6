/*
 * Drives the shared VoiceRecognizeView dictation overlay end to end, using real read speech and
 * the real recogniser. FedAudioCapture::Install supplies the capture the overlay opens, and feed()
 * pushes samples into it. ManualAnimationDriver advances animations by hand, SceneHarness hosts
 * the scene and delivers taps, and DelegateLog records what the overlay reports. init gives each
 * test a fresh clock, screen, capture and log. cleanup cancels the overlay and dismisses it
 * without animation, so the next test starts with it off-screen. Because recognition is inexact,
 * text is scored by word recall rather than compared exactly.
 */
#include "FedAudioCapture.h"
#include "ManualAnimationDriver.h"
#include "QuillTest.h"
#include "ReadSpeech.h"
#include "SceneHarness.h"

#include "common/FolderPaths.h"
#include "common/NotificationCenter.h"
#include "common/QNAlertCenter.h"
#include "common/QNAlertView.h"
#include "common/QNButton.h"
#include "media/AudioRecorder.h"
#include "media/ListeningDialog.h"
#include "media/RecognizeViewDelegate.h"
#include "media/SpeechRecognizer.h"
#include "media/VoiceRecognizeView.h"

#include <QPainter>
#include <QTest>
#include <QThread>
#include <optional>
#include <random>

namespace {
// The recogniser finds about three words in four of these recordings.
constexpr double kRecallFloor = 0.6;
// The sample rate used to size hiss and silence: 2 * kRate is two seconds.
constexpr int kRate = 16000;
// Recognition finishes asynchronously, so ends are awaited for up to a minute.
constexpr int kRecognizeMs = 60000;

// What the overlay told its delegate, in order: "result <text>" and "end <code>".
struct DelegateLog : RecognizeViewDelegate {
  // The three lists run in parallel, with one entry appended per callback.
  QStringList events;
  QList<QThread *> threads;
  QList<VoiceRecognizeView *> views;

  // Only the first result's text under SpeechRecognizer::resultName is kept. A missing result
  // gives "result " followed by nothing.
  void recognizeViewGetResult(VoiceRecognizeView *view, const QVariantList &results) override {
    note(view, QStringLiteral("result ") +
                   results.value(0).toMap().value(SpeechRecognizer::resultName).toString());
  }
  void recognizeViewDismissedWithError(VoiceRecognizeView *view, int error) override {
    note(view, QStringLiteral("end %1").arg(error));
  }
  // The thread and view are recorded so tests can check that callbacks arrive on the main thread
  // from the one shared overlay.
  void note(VoiceRecognizeView *view, const QString &event) {
    events.append(event);
    threads.append(QThread::currentThread());
    views.append(view);
  }
  // True once the latest event is an end, whatever came before it.
  bool ended() const { return !events.isEmpty() && events.last().startsWith(u"end"); }
};

std::vector<qint16> hiss(double seconds, double level) {
  // A fixed seed makes the same noise on every run. level is the standard deviation in sample
  // units.
  std::mt19937 random(5);
  std::normal_distribution<double> noise(0, level);
  std::vector<qint16> samples(size_t(seconds * kRate));
  for (auto &sample : samples)
    sample = qint16(std::clamp(noise(random), -32768.0, 32767.0));
  return samples;
}

// first is taken by value, so appending changes only this copy.
std::vector<qint16> joined(std::vector<qint16> first, const std::vector<qint16> &second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}
} // namespace

class VoiceRecognizeViewTest : public QObject {
  Q_OBJECT
private:
  std::vector<ReadSentence> m_sentences;
  std::unique_ptr<ManualAnimationDriver> m_clock;
  std::unique_ptr<SceneHarness> m_screen;
  DelegateLog m_log;
  // Counted by the will-show observer across one test.
  int m_shows = 0;
  // Kept alive for the whole test case so the observer stays registered.
  NotificationObservation m_willShow;
  // Optional so that noInputWarnsAndEnds can drop the default capture and install a refusing one.
  std::optional<FedAudioCapture::Install> m_capture;

  VoiceRecognizeView *overlay() const { return VoiceRecognizeView::sharedVoiceRecognizeView(); }
  ListeningDialog *dialog() const { return overlay()->dialog(); }
  // Shown means the overlay is in the harness's scene, including while it fades out.
  bool shown() const { return overlay()->scene() == &m_screen->scene; }

  // Shows the overlay with a fed microphone and lets it pop in.
  FedAudioCapture *showAndPop() {
    overlay()->show();
    // 500 ms covers the full pop-in: 200 + 150 + 150 ms in popsInEveryTime.
    m_clock->advance(500);
    return FedAudioCapture::last();
  }
  // Waits for the end, then lets the overlay fade out.
  void awaitEnd() {
    QTRY_VERIFY_WITH_TIMEOUT(m_log.ended(), kRecognizeMs);
    // 300 ms completes the fade. popsInEveryTime sees it still fading at 100 ms and gone at 300
    // ms.
    m_clock->advance(300);
  }
  QImage render() {
    // A fixed 768×1024 canvas keeps snapshots comparable between runs.
    QImage shot(768, 1024, QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::white);
    QPainter painter(&shot);
    m_screen->scene.render(&painter);
    return shot;
  }

private Q_SLOTS:
  void initTestCase() {
    setResourceFolder(QUILL_RESOURCE_DIR);
    m_sentences = readSentences();
    QVERIFY2(!m_sentences.empty(), readSpeechFolder);
    m_willShow = NotificationObservation(kVoiceRecognizeViewWillShowNotification, nullptr,
                                         [this](const Notification &notification) {
                                           // Before the dictation starts; a last one
                                           // may still be fading out.
                                           QVERIFY(notification.object == overlay());
                                           // Runs inside the notification, before listening
                                           // starts. A QVERIFY failure here returns only from the
                                           // lambda.
                                           QVERIFY(!overlay()->isListening());
                                           QVERIFY(!shown() || overlay()->opacity() < 1);
                                           ++m_shows;
                                         });
  }
  void init() {
    QuillTest::failOnUnexpectedWarnings();
    m_clock = std::make_unique<ManualAnimationDriver>();
    m_screen = std::make_unique<SceneHarness>();
    QNAlertCenter::sharedQNAlertCenter().setScene(&m_screen->scene);
    // The overlay keeps a pointer to m_log, so it is cleared in place rather than replaced.
    m_log = {};
    m_shows = 0;
    // Each test gets its own installed capture. FedAudioCapture::last() then finds the one the
    // overlay opens.
    m_capture.emplace();
    overlay()->setDelegate(&m_log);
  }
  void cleanup() {
    // Cancel, then an unanimated dismiss, so no fade or recognition carries into the next test.
    overlay()->cancel();
    overlay()->dismissAnimated(false);
    // The delegate is cleared so that late callbacks no longer reach m_log.
    overlay()->setDelegate(nullptr);
    // The alert centre drops its scene before m_screen, which owns that scene, is destroyed.
    QNAlertCenter::sharedQNAlertCenter().setScene(nullptr);
    m_screen.reset();
    m_clock.reset();
    m_capture.reset();
  }

  // Each sentence dictated through the overlay, finished with Done: the text
  // comes to the delegate on the main thread, then the end without error, and
  // the overlay fades away. Every dictation reuses the one overlay.
  void dictatesReadSentences() {
    int words = 0, recognized = 0;
    QStringList heard;
    VoiceRecognizeView *first = overlay();
    for (const ReadSentence &sentence : m_sentences) {
      // Cleared per sentence, so the counts below apply to one dictation.
      m_log = {};
      FedAudioCapture *capture = showAndPop();
      QVERIFY(capture && capture->running);
      QVERIFY(shown());
      // The overlay covers the whole scene.
      QCOMPARE(overlay()->sceneBoundingRect(), m_screen->scene.sceneRect());
      capture->feed(sentence.samples);
      // Lit bars show the level meter responded to the fed speech.
      QVERIFY(dialog()->litBars() > 0);
      QVERIFY(overlay()->isListening());
      m_screen->tap(dialog()->doneButton()->sceneBoundingRect().center());
      QVERIFY(dialog()->isRecognizing());
      // Tapping Done stops the microphone at once, before recognition ends.
      QVERIFY(!capture->running);
      awaitEnd();
      QCOMPARE(m_log.events.size(), 2);
      QVERIFY(m_log.events.first().startsWith(u"result "));
      QCOMPARE(m_log.events.last(), QStringLiteral("end 0"));
      QCOMPARE(m_log.threads, QList<QThread *>({qApp->thread(), qApp->thread()}));
      QCOMPARE(m_log.views, QList<VoiceRecognizeView *>({first, first}));
      QVERIFY(!shown());
      // mid(7) removes the seven characters of "result ".
      const QString text = m_log.events.first().mid(7);
      words += wordCount(sentence.transcription);
      recognized += wordsRecognized(sentence.transcription, text);
      heard.append(text);
    }
    QCOMPARE(overlay(), first);
    QCOMPARE(m_shows, int(m_sentences.size()));
    // Recall is pooled over all sentences. For example, 30 of 40 words gives 0.75, which passes
    // the 0.6 floor.
    QVERIFY2(double(recognized) / words >= kRecallFloor,
             qPrintable(QStringLiteral("%1 of %2 words in: %3")
                            .arg(recognized)
                            .arg(words)
                            .arg(heard.join(QStringLiteral(" / ")))));
  }

  // The dialog pops in from nothing over 0.5 s, centred, and does so again
  // when dictation starts while the last one is still fading out.
  void popsInEveryTime() {
    for (int round = 0; round < 2; ++round) {
      overlay()->show();
      QVERIFY(shown());
      QCOMPARE(overlay()->opacity(), 1.0);
      QCOMPARE(dialog()->sceneBoundingRect().center(), m_screen->scene.sceneRect().center());
      // Advancing by zero starts the pop-in, so the dialog starts at scale 0.001.
      m_clock->advance(0);
      QCOMPARE(dialog()->scale(), 0.001);
      // The steps add up over time: 1.1 at 200 ms, 0.9 at 350 ms, and 1.0 at 500 ms.
      for (const auto &[ms, scale] : {std::pair{200, 1.1}, {150, 0.9}, {150, 1.0}}) {
        m_clock->step(ms);
        QVERIFY2(qAbs(dialog()->scale() - scale) < 1e-6, qPrintable(QString::number(ms)));
      }
      QuillTest::keepSnapshot(render(), QStringLiteral("dictation-listening"));
      // Cancel reports code 4 each round, as the final comparison checks.
      overlay()->cancel();
      // Mid-fade, so the second round shows again while the first is still fading out.
      m_clock->advance(100); // fading
      QVERIFY(shown());
      QVERIFY(overlay()->opacity() < 1);
    }
    QCOMPARE(m_shows, 2);
    QCOMPARE(m_log.events, QStringList({QStringLiteral("end 4"), QStringLiteral("end 4")}));
    // 100 + 200 ms completes the fade, after which opacity is back to 1 for the next show.
    m_clock->advance(200);
    QVERIFY(!shown());
    QCOMPARE(overlay()->opacity(), 1.0);
  }

  // Speech followed by a quiet stretch finishes the dictation with no tap;
  // sound without speech, however long, keeps it listening.
  void quietAfterSpeechFinishes_data() {
    QTest::addColumn<std::vector<qint16>>("sound");
    QTest::addColumn<bool>("finishes");
    // _data functions run after initTestCase, so m_sentences is already loaded.
    const auto &sentence = m_sentences[1].samples;
    // Two seconds of faint hiss after speech counts as quiet, while one second in the short-pause
    // row does not.
    QTest::addRow("speech, then a quiet room") << joined(sentence, hiss(2, 30)) << true;
    QTest::addRow("speech, then silence")
        << joined(sentence, std::vector<qint16>(2 * kRate)) << true;
    QTest::addRow("speech, short pause") << joined(sentence, hiss(1, 30)) << false;
    QTest::addRow("speech only") << sentence << false;
    // Ten seconds of loud noise without speech must keep it listening.
    QTest::addRow("loud hiss") << hiss(10, 3000) << false;
    QTest::addRow("silence, then a noisy room")
        << joined(std::vector<qint16>(kRate), hiss(10, 300)) << false;
  }
  void quietAfterSpeechFinishes() {
    QFETCH(std::vector<qint16>, sound);
    QFETCH(bool, finishes);
    showAndPop()->feed(sound);
    // Read right after feed(), so the decision to finish is made while samples are fed.
    QCOMPARE(dialog()->isRecognizing(), finishes);
    if (!finishes)
      return;
    awaitEnd();
    QCOMPARE(m_log.events.size(), 2);
    QCOMPARE(m_log.events.last(), QStringLiteral("end 0"));
  }

  // Cancel, by its button or Escape, ends at once with no result, even for
  // speech already fed; Return finishes as Done does.
  void keysAndCancel_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("finishes");
    // A key of 0 means tapping the Cancel button instead of pressing a key.
    QTest::addRow("Cancel button") << 0 << false;
    QTest::addRow("Escape") << int(Qt::Key_Escape) << false;
    QTest::addRow("Return") << int(Qt::Key_Return) << true;
  }
  void keysAndCancel() {
    QFETCH(int, key);
    QFETCH(bool, finishes);
    showAndPop()->feed(m_sentences[4].samples);
    if (key)
      QTest::keyClick(m_screen->view.viewport(), Qt::Key(key));
    else
      m_screen->tap(dialog()->cancelButton()->sceneBoundingRect().center());
    if (!finishes) {
      // Cancelling reports code 4 at once, with no result event before it.
      QCOMPARE(m_log.events, QStringList(QStringLiteral("end 4")));
      m_clock->advance(300);
      QVERIFY(!shown());
      // The cancelled speech never reports; the next dictation hears only its own.
      showAndPop()->feed(m_sentences[1].samples);
      // Cleared after the feed and before finish(), so only this second dictation's events are
      // judged.
      m_log = {};
      overlay()->finish();
    }
    awaitEnd();
    QCOMPARE(m_log.events.size(), 2);
    const QString text = m_log.events.first().mid(7);
    const QString said = m_sentences[finishes ? 4 : 1].transcription;
    // At least half the words of whichever sentence should have been heard must be recognised.
    QVERIFY2(wordsRecognized(said, text) >= wordCount(said) / 2, qPrintable(text));
  }

  // A recogniser without its model ends with that error: the overlay still
  // goes and the delegate hears the code.
  void endWithErrorRemovesTheOverlay() {
    RecognizerSettings settings;
    settings.modelFolder = QStringLiteral("/nonexistent/model");
    // The expected log names the language folder inside the missing model folder.
    QuillTest::expectLogLine("speech model", QStringLiteral("/nonexistent/model/en-us"));
    overlay()->setRecognizerSettings(settings);
    showAndPop()->feed(m_sentences[0].samples);
    overlay()->finish();
    awaitEnd();
    QCOMPARE(m_log.events,
             QStringList(QStringLiteral("end %1").arg(VoiceRecognizeView::ModelMissing)));
    QVERIFY(!shown());
    // Restores default settings so later tests use the real model again.
    overlay()->setRecognizerSettings({});
  }

  // No microphone: the app's warning, no overlay, and the end with the code,
  // after show() has returned.
  void noInputWarnsAndEnds_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("error");
    QTest::addRow("no input") << int(AudioCapture::Start::NoInput) << AudioRecorder::noInputText()
                              << int(VoiceRecognizeView::NoInput);
    QTest::addRow("input busy") << int(AudioCapture::Start::Failed) << "input busy"
                                << int(VoiceRecognizeView::InputFailed);
  }
  void noInputWarnsAndEnds() {
    QFETCH(int, answer);
    QFETCH(QString, text);
    QFETCH(int, error);
    // The default install is removed so that the refusing one below answers the overlay.
    m_capture.reset();
    FedAudioCapture::Install refusing{AudioCapture::Start(answer)};
    // Only the failed-start case logs. The no-input case is reported to the user alone.
    if (error == VoiceRecognizeView::InputFailed)
      QuillTest::expectLogLine("dictation: sound input", text);
    overlay()->show();
    // The end is not reported inside show(). QTRY below waits for it through the event loop.
    QVERIFY(m_log.events.isEmpty());
    QVERIFY(!shown());
    QTRY_COMPARE(m_log.events, QStringList(QStringLiteral("end %1").arg(error)));
    const QList<QNAlertView *> alerts = QNAlertCenter::sharedQNAlertCenter().alerts();
    QCOMPARE(alerts.size(), 1);
    QCOMPARE(alerts.first()->tip(), text);
    QVERIFY(alerts.first()->confirmBtn());
    // Dismissed without animation so the alert does not remain for the next test.
    alerts.first()->dismissAnimated(false);
    QVERIFY(!overlay()->isListening());
  }
};

QUILL_TEST(VoiceRecognizeViewTest)
#include "VoiceRecognizeViewTest.moc"
