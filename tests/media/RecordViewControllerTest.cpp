/*
 * Exercises the recording panel end to end through a Panel fixture: a fed fake microphone, a paced
 * fake sound output, an animation clock the test advances, and a window scene that takes
 * synthesized taps. Tests tap the record, stop, play, OK and cancel buttons, then check the
 * status, the status title, the time label, meter pixels, the take file in the temporary folder
 * and what recordingReady delivers. Time moves only when a test advances the clock or the output,
 * so each label follows from the seconds of tone fed. cleanup deletes every .caf take, so each
 * test starts with an empty temporary folder.
 */
#include "CafLayout.h"
#include "FedAudioCapture.h"
#include "ManualAnimationDriver.h"
#include "PacedAudioOutput.h"
#include "QuillTest.h"
#include "SceneHarness.h"
#include "SpeechSamples.h"

#include "common/FolderPaths.h"
#include "common/Localization.h"
#include "common/QNAlertCenter.h"
#include "common/QNAlertView.h"
#include "common/QNButton.h"
#include "common/QNCircleProgressView.h"
#include "common/QNScrollTitleView.h"
#include "media/AudioDecoder.h"
#include "media/RecordViewController.h"
#include "store/RecordWidgetData.h"

#include <QDir>
#include <QGraphicsRectItem>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
using Status = RecordViewController::Status;

// The panel popped over a window's scene, with a fed microphone, a paced
// sound output and animation time the test moves.
struct Panel {
  // Members are built in declaration order, so the clock, the capture and the output are installed
  // before the panel is created.
  ManualAnimationDriver clock;
  FedAudioCapture::Install capture;
  PacedAudioOutput::Install paced;
  SceneHarness window;
  // QPointer becomes null once the panel deletes itself; tests use this to check that OK or cancel
  // closed it.
  QPointer<RecordViewController> panel = new RecordViewController;
  QList<RecordWidgetData> placed;
  QStringList placedFiles;

  // The answer is what the fake microphone reports when recording starts, which lets a test stand
  // in for missing or busy input.
  explicit Panel(AudioCapture::Start answer = AudioCapture::Start::Started) : capture(answer) {
    // Alerts appear on this window's scene while the fixture lives. The destructor clears the
    // scene again, so the shared centre keeps no pointer to the scene after it is destroyed.
    QNAlertCenter::sharedQNAlertCenter().setScene(&window.scene);
    QObject::connect(panel, &RecordViewController::recordingReady,
                     [this](const RecordWidgetData &data, const QString &file) {
                       placed.append(data);
                       placedFiles.append(file);
                     });
    panel->popView();
    // 500 ms of animation lets the panel finish appearing before the first tap.
    clock.advance(500);
  }
  ~Panel() { QNAlertCenter::sharedQNAlertCenter().setScene(nullptr); }

  // Taps the centre of the item's bounding rect, mapped into scene coordinates.
  void tap(QGraphicsItem *item) { window.tap(item->mapToScene(item->boundingRect().center())); }
  void record(double seconds) {
    // Feeds tone lasting the given seconds at 16 kHz, then runs one timer tick so the panel takes
    // in the samples and updates its label.
    const std::vector<qint16> tone = toneSamples(seconds, 16000);
    FedAudioCapture::last()->feed(tone);
    tick();
  }
  // One tick of the panel's tenth-of-a-second timer.
  void tick() { clock.advance(100); }
  // Taps play and waits for the take to be decoded and playing.
  PacedAudioOutput *play() {
    tap(panel->playButton());
    PacedAudioOutput *output = nullptr;
    // QTRY_VERIFY returns from the function it is in when it fails, so it sits in a lambda
    // returning void; play can then still return the output.
    [&] { QTRY_VERIFY((output = PacedAudioOutput::last()) && output->isRunning()); }();
    return output;
  }
  QString label() const { return panel->timeText(); }
  QString title() const { return panel->statusLabel()->title(); }
  static QStringList takes() {
    // An empty name gives the temporary folder itself; only .caf file names are listed.
    return QDir(temporaryPathWithName(QString())).entryList({"*.caf"}, QDir::Files);
  }
  // The meter segment's middle is drawn in the ring's red, not faint white.
  bool meterSegmentLit(const QImage &picture, int segment) const {
    const QPointF middle =
        panel->mapToScene(RecordViewController::meterSegmentRect(segment).center());
    const QPointF topLeft = panel->mapRectToScene(panel->boundingRect()).topLeft();
    // picture() keeps a 10-point margin round the panel, hence the (10, 10) added to the offset
    // from the panel's top-left corner.
    const QColor colour = picture.pixelColor((middle - topLeft).toPoint() + QPoint(10, 10));
    // Red above 200 with green below 120 tells the lit red apart from the faint white of an unlit
    // segment.
    return colour.red() > 200 && colour.green() < 120;
  }
  // The whole window, over a white screen.
  QImage screen() {
    // Matches the harness scene's 768 by 1024 points.
    QImage image(QSize(768, 1024), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    window.scene.render(&painter);
    return image;
  }
  QImage picture() {
    const QImage image = screen();
    // Grows the panel's rect by 10 points on every side, so its edges are in the picture.
    return image.copy(
        panel->mapRectToScene(panel->boundingRect()).toAlignedRect().adjusted(-10, -10, 10, 10));
  }
};
} // namespace

class RecordViewControllerTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { setResourceFolder(QUILL_RESOURCE_DIR); }
  void init() { QuillTest::failOnUnexpectedWarnings(); }
  void cleanup() {
    // Removes every take left by the test, whether it was handed over or not.
    for (const QString &take : Panel::takes())
      QFile::remove(temporaryPathWithName(take));
  }

  // The panel stands centred over the whole scene on a backdrop that keeps
  // taps from the screen below.
  void popsOverTheScreen() {
    Panel p;
    auto *below = new QNButton(QPixmap(), QPixmap());
    below->setSize(QSizeF(768, 1024));
    p.window.scene.addItem(below);
    QSignalSpy clicked(below, &QNButton::clicked);
    QCOMPARE(p.panel->scale(), 1.0);
    // (384, 512) is the middle of the 768 by 1024 scene.
    QCOMPARE(p.panel->mapRectToScene(p.panel->boundingRect()).center(), QPointF(384, 512));
    QCOMPARE(p.title(), QString());
    QCOMPARE(p.label(), QStringLiteral("00:00"));
    // (30, 30) is on the button below but outside the panel; no click there means the backdrop
    // caught the tap.
    p.window.tap(QPointF(30, 30));
    QCOMPARE(clicked.count(), 0);
    QuillTest::keepSnapshot(p.picture(), QStringLiteral("record-panel-new"));
    QuillTest::keepSnapshot(p.screen(), QStringLiteral("record-panel-over-screen"));
  }

  // Record, pause, resume, stop, play, pause and play to the end, with the
  // label and status at each step.
  void recordsPausesStopsAndPlaysBack() {
    Panel p;
    p.tap(p.panel->recordButton());
    QCOMPARE(p.panel->status(), Status::Recording);
    QCOMPARE(p.title(), localizedString("Recording"));
    QCOMPARE(p.label(), QStringLiteral("00:00"));
    p.record(40);
    QCOMPARE(p.label(), QStringLiteral("00:40"));
    // The tone's level lights the meter's left segments only.
    const QImage recording = p.picture();
    QuillTest::keepSnapshot(recording, QStringLiteral("record-panel-recording"));
    // The tone's level falls between 0.6 and 0.8, which lights segments 0 and 6 but not 11.
    QVERIFY(p.panel->inputLevel() > 0.6 && p.panel->inputLevel() < 0.8);
    QVERIFY(p.meterSegmentLit(recording, 0));
    QVERIFY(p.meterSegmentLit(recording, 6));
    QVERIFY(!p.meterSegmentLit(recording, 11));

    p.tap(p.panel->recordButton());
    QCOMPARE(p.panel->status(), Status::PauseRecord);
    QCOMPARE(p.title(), localizedString("Pause Record"));
    p.record(5); // heard while paused: not part of the take
    QCOMPARE(p.label(), QStringLiteral("00:40"));
    QVERIFY(!p.meterSegmentLit(p.picture(), 0));

    p.tap(p.panel->recordButton());
    QCOMPARE(p.panel->status(), Status::Recording);
    p.record(35.4);
    // 40 + 35.4 = 75.4 seconds of take; while recording, the label drops the fraction and shows
    // 01:15.
    QCOMPARE(p.label(), QStringLiteral("01:15"));
    p.tap(p.panel->stopButton());
    QCOMPARE(p.panel->status(), Status::StopRecord);
    QCOMPARE(p.title(), localizedString("Stop Record"));
    QCOMPARE(p.label(), QStringLiteral("01:15"));
    QVERIFY(QFileInfo::exists(p.panel->takePath()));

    PacedAudioOutput *output = p.play();
    QCOMPARE(p.panel->status(), Status::PlayingRecord);
    QCOMPARE(p.title(), localizedString("Playing Record"));
    // 10.2 of 75.4 seconds played leaves 65.2, which shows as -01:06: remaining time is rounded
    // up. Progress is 10.2 / 75.4 ≈ 0.135.
    output->advance(10200);
    p.tick();
    QCOMPARE(p.label(), QStringLiteral("-01:06"));
    QVERIFY(qAbs(p.panel->progressView()->progress() - 10.2 / 75.4) < 0.01);
    QuillTest::keepSnapshot(p.picture(), QStringLiteral("record-panel-playing"));

    p.tap(p.panel->playButton());
    QCOMPARE(p.panel->status(), Status::PlayPaused);
    QCOMPARE(p.title(), localizedString("Play Paused"));
    output->advance(5000);
    p.tick();
    // While paused, 5 seconds of output time leave the label unchanged.
    QCOMPARE(p.label(), QStringLiteral("-01:06"));

    p.tap(p.panel->playButton());
    QCOMPARE(p.panel->status(), Status::PlayingRecord);
    // 66 more seconds exceed the 65.2 left, so playback reaches the end: status PlayStop, label
    // -00:00 and progress back to 0.
    output->advance(66000);
    QCOMPARE(p.panel->status(), Status::PlayStop);
    QCOMPARE(p.title(), localizedString("Play Stop"));
    QCOMPARE(p.label(), QStringLiteral("-00:00"));
    QCOMPARE(p.panel->progressView()->progress(), 0.0);
    QuillTest::keepSnapshot(p.picture(), QStringLiteral("record-panel-played"));
  }

  // Stop ends playing; playing again starts from the beginning.
  void stopEndsPlaying() {
    Panel p;
    p.tap(p.panel->recordButton());
    p.record(3);
    p.tap(p.panel->stopButton());
    PacedAudioOutput *output = p.play();
    output->advance(1500);
    p.tap(p.panel->stopButton());
    QCOMPARE(p.panel->status(), Status::PlayStop);
    // Stop during playback halts the output as well as changing the status.
    QVERIFY(!output->isRunning());
    p.tap(p.panel->playButton());
    p.tick();
    // After the stop, the label is back at the take's full length rather than 1.5 seconds into it.
    QCOMPARE(p.label(), QStringLiteral("-00:04"));
  }

  // A new recording after a stopped take replaces it in the same file, and
  // the label starts again from 00:00.
  void recordingAgainReplacesTheTake() {
    Panel p;
    p.tap(p.panel->recordButton());
    p.record(6);
    p.tap(p.panel->stopButton());
    const QString first = p.panel->takePath();
    // Playing one second means the second recording starts from the playing state.
    p.play()->advance(1000);

    p.tap(p.panel->recordButton());
    QCOMPARE(p.panel->status(), Status::Recording);
    QCOMPARE(p.label(), QStringLiteral("00:00"));
    p.record(1.5);
    // 1.5 seconds shows as 00:01 while recording, with the fraction dropped.
    QCOMPARE(p.label(), QStringLiteral("00:01"));
    p.tap(p.panel->stopButton());
    QCOMPARE(p.panel->takePath(), first);
    // Only one .caf file exists, so the second take overwrote the first rather than adding a file.
    QCOMPARE(Panel::takes(), QStringList{QFileInfo(first).fileName()});
    p.play();
    p.tick();
    // Played back, the 1.5-second take shows -00:02, because remaining time is rounded up.
    QCOMPARE(p.label(), QStringLiteral("-00:02"));
  }

  // Play while recording ends the take and plays it from its start.
  void playWhileRecordingPlaysTheTake_data() {
    QTest::addColumn<bool>("paused");
    QTest::addRow("recording") << false;
    QTest::addRow("paused") << true;
  }
  void playWhileRecordingPlaysTheTake() {
    QFETCH(bool, paused);
    Panel p;
    p.tap(p.panel->recordButton());
    p.record(2.2);
    if (paused)
      p.tap(p.panel->recordButton());
    p.play();
    QCOMPARE(p.panel->status(), Status::PlayingRecord);
    p.tick();
    QCOMPARE(p.label(), QStringLiteral("-00:03"));
    // Feeding sound after play and finding the capture stopped shows that play ended the
    // recording.
    FedAudioCapture::last()->feed(toneSamples(1, 16000));
    QVERIFY(!FedAudioCapture::last()->running);
  }

  // OK hands over the take, whatever the panel was doing, and closes the panel.
  void okHandsOverTheTake_data() {
    QTest::addColumn<QString>("doing");
    QTest::addRow("recording") << "recording";
    QTest::addRow("stopped") << "stopped";
    QTest::addRow("playing") << "playing";
  }
  void okHandsOverTheTake() {
    QFETCH(QString, doing);
    QTemporaryDir speechDir;
    const std::vector<qint16> speech =
        spokenSamples(speechDir.path(), QStringLiteral("Remember to water the plants."));
    // The take is speech rather than tone; empty samples would make the frame counts below prove
    // nothing.
    QVERIFY(!speech.empty());
    Panel p;
    p.tap(p.panel->recordButton());
    FedAudioCapture::last()->feed(speech);
    if (doing != "recording")
      p.tap(p.panel->stopButton());
    if (doing == "playing")
      p.play()->advance(500);
    const QString take = p.panel->takePath();
    p.tap(p.panel->okButton());

    QCOMPARE(p.placed.size(), 1);
    const RecordWidgetData &data = p.placed.first();
    QCOMPARE(p.placedFiles.first(), take);
    QCOMPARE(data.recordPath(), QFileInfo(take).fileName());
    QCOMPARE(QFileInfo(take).absolutePath(),
             QFileInfo(temporaryPathWithName(QString())).absoluteFilePath());
    QCOMPARE(data.title(), localizedString("Record"));
    // seconds is the sample count over 16000, formatted with %f; for example 32000 samples gives
    // "2.000000".
    QCOMPARE(data.seconds(), QString::asprintf("%f", double(speech.size()) / 16000));
    QVERIFY(!FedAudioCapture::last()->running);
    // The file holds exactly the speech heard, and all of it decodes.
    QFile file(take);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // validFrames must equal the samples fed. The decoded length also counts the priming and
    // remainder frames that the CAF packet table declares.
    const CafPacketTable table = cafPacketTable(file.readAll());
    QCOMPARE(table.validFrames, qint64(speech.size()));
    QCOMPARE(qint64(AudioDecoder::decodeInt16(take, 16000, 1).size()),
             table.primingFrames + table.validFrames + table.remainderFrames);

    // After 400 ms the closing animation is over and the panel has deleted itself; the handed-over
    // file stays on disk.
    p.clock.advance(400);
    QVERIFY(!p.panel);
    QVERIFY(p.window.scene.items().isEmpty());
    QVERIFY(QFileInfo::exists(take));
  }

  // Before the first take OK and play do nothing.
  void okAndPlayWaitForATake() {
    Panel p;
    p.tap(p.panel->playButton());
    p.tap(p.panel->okButton());
    p.tap(p.panel->stopButton());
    // Play, OK and stop all do nothing before a take exists, so the panel is still there after the
    // close delay, with status None.
    p.clock.advance(400);
    QVERIFY(p.panel);
    QCOMPARE(p.panel->status(), Status::None);
    QVERIFY(p.placed.isEmpty());
  }

  // Cancel throws the take away, whatever the panel was doing.
  void cancelLeavesNoFile_data() {
    QTest::addColumn<QString>("doing");
    QTest::addRow("nothing") << "nothing";
    QTest::addRow("recording") << "recording";
    QTest::addRow("stopped") << "stopped";
    QTest::addRow("playing") << "playing";
  }
  void cancelLeavesNoFile() {
    QFETCH(QString, doing);
    Panel p;
    if (doing != "nothing") {
      p.tap(p.panel->recordButton());
      p.record(2);
    }
    if (doing == "stopped" || doing == "playing")
      p.tap(p.panel->stopButton());
    if (doing == "playing")
      p.play()->advance(500);
    p.tap(p.panel->cancelButton());
    p.clock.advance(400);
    QVERIFY(!p.panel);
    QVERIFY(p.window.scene.items().isEmpty());
    QVERIFY(p.placed.isEmpty());
    // No .caf file remains in any state, including after playback.
    QCOMPARE(Panel::takes(), QStringList());
  }

  // A machine without a microphone, or one that cannot be opened, gets an
  // alert and no take; the panel stays usable and closes.
  void noInputShowsAnAlert_data() {
    QTest::addColumn<AudioCapture::Start>("answer");
    QTest::addColumn<QString>("alertTitle");
    QTest::addColumn<QString>("alertText");
    // The two answers give different alert titles: NoInput shows the localized WARNING with a
    // fixed text, and Failed shows a plain Warning.
    QTest::addRow("no input") << AudioCapture::Start::NoInput << localizedString("WARNING")
                              << QStringLiteral("Audio input hardware not available");
    QTest::addRow("input busy") << AudioCapture::Start::Failed << QStringLiteral("Warning")
                                << QStringLiteral("input busy");
  }
  void noInputShowsAnAlert() {
    QFETCH(AudioCapture::Start, answer);
    QFETCH(QString, alertTitle);
    QFETCH(QString, alertText);
    Panel p(answer);
    p.tap(p.panel->recordButton());
    const QList<QNAlertView *> alerts = QNAlertCenter::sharedQNAlertCenter().alerts();
    QCOMPARE(alerts.size(), 1);
    QCOMPARE(alerts.first()->title(), alertTitle);
    QCOMPARE(alerts.first()->tip(), alertText);
    QCOMPARE(p.panel->status(), Status::None);
    QVERIFY(p.panel->takePath().isEmpty());
    p.clock.advance(500);
    // The name is made from the data tag with spaces turned into dashes, for example
    // record-panel-alert-no-input.
    QuillTest::keepSnapshot(p.picture(),
                            QStringLiteral("record-panel-alert-") +
                                QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));

    p.tap(alerts.first()->confirmBtn());
    p.clock.advance(400);
    QVERIFY(QNAlertCenter::sharedQNAlertCenter().alerts().isEmpty());
    // With no take, OK places nothing; cancel then closes the panel and empties the scene.
    p.tap(p.panel->okButton());
    QVERIFY(p.placed.isEmpty());
    p.tap(p.panel->cancelButton());
    p.clock.advance(400);
    QVERIFY(!p.panel);
    QVERIFY(p.window.scene.items().isEmpty());
  }
};

QUILL_TEST(RecordViewControllerTest)
#include "RecordViewControllerTest.moc"
