#include "../media/SpeechSamples.h"
#include "EditorFixture.h"
#include "PacedAudioOutput.h"
#include "QuillTest.h"

#include "common/FolderPaths.h"
#include "common/ImageHelpers.h"
#include "common/QNButton.h"
#include "common/QNCircleProgressView.h"
#include "common/QNScrollTitleView.h"
#include "editor/NotePageView.h"
#include "editor/RecordWidget.h"
#include "media/AudioPlayer.h"
#include "sketch/UndoManager.h"
#include "store/NotePage.h"
#include "store/RecordWidgetData.h"

#include <QFile>
#include <QStorageInfo>
#include <QTest>

namespace {
constexpr int kRate = 22050;

// seconds of tone as a sound file in the temporary folder, where takes wait.
QString writeTake(const QString &name, double seconds) {
  const QString path = temporaryPathWithName(name);
  return writeBytes(path, wavBytes(toneSamples(seconds, kRate), kRate)) ? path : QString();
}

// Put on the page as the recorder and the music import do.
RecordWidget *placeRecording(EditorFixture &f, const QString &path, const QString &title) {
  auto *widget = new RecordWidget(QRectF(0, 0, 238, 49), path, title);
  f.page->addWidget(widget);
  f.page->setActiveWidget(widget);
  return widget;
}

// Where an item's middle lies in the page view.
QPointF middleOf(EditorFixture &f, const QGraphicsItem *item) {
  return f.page->mapFromScene(item->mapToScene(item->boundingRect().center()));
}

// The output the player plays through, once its samples are decoded.
PacedAudioOutput *runningOutput() {
  PacedAudioOutput *output = nullptr;
  [&] { QTRY_VERIFY((output = PacedAudioOutput::last()) && output->isRunning()); }();
  return output;
}

bool showsPicture(const QNButton *button, const char *name) {
  return button->normalPicture().toImage() == artworkImage(QLatin1String(name));
}

// Stopped: the play picture, no ticks, the ring empty and the whole time to play.
void verifyStopped(const RecordWidget *widget, const QString &time) {
  QVERIFY(!widget->isPlaying());
  QVERIFY(!widget->isTicking());
  QVERIFY(showsPicture(widget->playButton(), "audio_play_btn"));
  QCOMPARE(widget->progress(), 0.0f);
  QCOMPARE(widget->progressView()->progress(), 0.0);
  QCOMPARE(widget->timeText(), time);
}
} // namespace

class RecordWidgetTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void alwaysTheSameSize_data() {
    QTest::addColumn<QRectF>("frame");
    QTest::newRow("the makers' bar") << QRectF(0, 0, 238, 49);
    QTest::newRow("small") << QRectF(100, 100, 10, 10);
    QTest::newRow("wide") << QRectF(300, 400, 500, 20);
  }
  void alwaysTheSameSize() {
    QFETCH(QRectF, frame);
    EditorFixture f;
    RecordWidget widget(frame);
    QCOMPARE(widget.size(), QSizeF(155, 155));
    QCOMPARE(widget.center(), frame.center());
    QVERIFY(!widget.player());
    QCOMPARE(widget.timeText(), QStringLiteral("-00:00"));
  }

  // Placed at the page's middle, it plays in place: the ring and the time
  // follow the sound, a pause holds them, the end puts them back.
  void playsPausesAndEnds() {
    EditorFixture f;
    f.showNewPage();
    PacedAudioOutput::Install paced;
    const QString path = writeTake(QStringLiteral("take.wav"), 7);
    RecordWidget *widget = placeRecording(f, path, QStringLiteral("Lecture"));
    QCOMPARE(widget->size(), QSizeF(155, 155));
    QCOMPARE(widget->center(), QPointF(384, 512));
    QCOMPARE(widget->fileName(), QStringLiteral("take.wav"));
    QCOMPARE(widget->recorderFilePath(), path);
    QCOMPARE(widget->titleView()->title(), QStringLiteral("Lecture"));
    QCOMPARE(f.page->activeWidget(), static_cast<NoteBookWidget *>(widget));
    verifyStopped(widget, QStringLiteral("-00:07"));

    f.tap(middleOf(f, widget->playButton()));
    QVERIFY(widget->isPlaying());
    QVERIFY(widget->isTicking());
    QVERIFY(showsPicture(widget->playButton(), "audio_pause_btn"));
    PacedAudioOutput *output = runningOutput();
    output->advance(2000);
    QTRY_COMPARE(widget->timeText(), QStringLiteral("-00:05"));
    QVERIFY(qAbs(widget->progressView()->progress() - 2.0 / 7) < 1e-3);

    f.tap(middleOf(f, widget->playButton()));
    QVERIFY(!widget->isPlaying());
    QVERIFY(!widget->isTicking());
    QVERIFY(showsPicture(widget->playButton(), "audio_play_btn"));
    output->advance(1000);
    QCOMPARE(widget->player()->currentTime(), 2.0);

    f.tap(middleOf(f, widget->playButton()));
    QVERIFY(widget->isPlaying());
    QVERIFY(output->isRunning());
    output->advance(5100);
    verifyStopped(widget, QStringLiteral("-00:07"));
    QCOMPARE(widget->center(), QPointF(384, 512));
  }

  // The take moves into the notebook at the first save only; the page keeps
  // its bare name and title, and after a restart it plays again.
  void storedAndReadBack() {
    EditorFixture f;
    NotePage *page = f.showNewPage();
    PacedAudioOutput::Install paced;
    RecordWidget *widget = placeRecording(f, writeTake(QStringLiteral("round.wav"), 3),
                                          QStringLiteral("Morning notes"));
    widget->setCenter(QPointF(300, 600));
    const QString stored = f.resourcePath() + "/round.wav";
    QVERIFY(f.page->savePageData());
    QVERIFY(QFile::exists(stored));
    QVERIFY(!QFile::exists(temporaryPathWithName(QStringLiteral("round.wav"))));
    QVERIFY(f.fileChanges().contains("ADD round.wav"));
    QCOMPARE(widget->recorderFilePath(), stored);
    // Moved before it ever played, it plays from its new place.
    f.tap(middleOf(f, widget->playButton()));
    runningOutput()->advance(1000);
    QTRY_COMPARE(widget->timeText(), QStringLiteral("-00:02"));
    f.tap(middleOf(f, widget->playButton()));

    f.notifications.clear();
    f.page->setPageEdited(true);
    QVERIFY(f.page->savePageData());
    QVERIFY(!f.fileChanges().contains("ADD round.wav"));
    QFile pageFile(page->dataPath());
    QVERIFY(pageFile.open(QIODevice::ReadOnly));
    QVERIFY(pageFile.readAll().contains(R"("recordPath":"round.wav")"));

    f.page->setNotePage(f.reread(page->identifier()));
    QCOMPARE(f.page->widgets().size(), 1);
    auto *loaded = qobject_cast<RecordWidget *>(f.page->widgets().first());
    QVERIFY(loaded);
    QCOMPARE(loaded->fileName(), QStringLiteral("round.wav"));
    QCOMPARE(loaded->recorderFilePath(), stored);
    QCOMPARE(loaded->title(), QStringLiteral("Morning notes"));
    QCOMPARE(loaded->titleView()->title(), QStringLiteral("Morning notes"));
    QCOMPARE(loaded->center(), QPointF(300, 600));
    QCOMPARE(loaded->size(), QSizeF(155, 155));
    const auto record = std::dynamic_pointer_cast<RecordWidgetData>(loaded->data());
    QVERIFY(record);
    QCOMPARE(record->recordPath(), QStringLiteral("round.wav"));
    QCOMPARE(record->title(), QStringLiteral("Morning notes"));
    verifyStopped(loaded, QStringLiteral("-00:03"));
    f.tap(middleOf(f, loaded->playButton()));
    runningOutput()->advance(3100);
    verifyStopped(loaded, QStringLiteral("-00:03"));
  }

  // A maker's file on another file system (no rename reaches across) is
  // copied whole into the notebook at the save, and the original goes.
  void storedFromAnotherFileSystem() {
    QTemporaryDir elsewhere(QStringLiteral("/dev/shm/quill-take-XXXXXX"));
    EditorFixture f;
    f.showNewPage();
    if (!elsewhere.isValid() ||
        QStorageInfo(elsewhere.path()).device() == QStorageInfo(f.resourcePath() + "/..").device())
      QSKIP("no second file system to record on");
    const QByteArray sound = wavBytes(toneSamples(2, kRate), kRate);
    const QString path = elsewhere.filePath(QStringLiteral("far.wav"));
    QVERIFY(writeBytes(path, sound));
    RecordWidget *widget = placeRecording(f, path, QStringLiteral("Far"));
    QVERIFY(f.page->savePageData());
    const QString stored = f.resourcePath() + "/far.wav";
    QFile file(stored);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), sound);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(widget->recorderFilePath(), stored);
    QVERIFY(f.fileChanges().contains("ADD far.wav"));
  }

  // Deleting stops the sound at once; undo brings the widget back stopped
  // with its file, and only a save after the deletion removes the file.
  void deleteWhilePlayingAndUndo_data() {
    QTest::addColumn<bool>("savedFirst");
    QTest::newRow("stored") << true;
    QTest::newRow("not yet saved") << false;
  }
  void deleteWhilePlayingAndUndo() {
    QFETCH(bool, savedFirst);
    EditorFixture f;
    f.showNewPage();
    PacedAudioOutput::Install paced;
    RecordWidget *widget =
        placeRecording(f, writeTake(QStringLiteral("gone.wav"), 4), QStringLiteral("Gone"));
    const QString stored = f.resourcePath() + "/gone.wav";
    const QString waiting = temporaryPathWithName(QStringLiteral("gone.wav"));
    if (savedFirst)
      QVERIFY(f.page->savePageData());
    const QString file = savedFirst ? stored : waiting;
    f.tap(middleOf(f, widget->playButton()));
    PacedAudioOutput *output = runningOutput();
    output->advance(1000);
    QTRY_COMPARE(widget->timeText(), QStringLiteral("-00:03"));

    f.tap(middleOf(f, widget->deleteButton()));
    QVERIFY(f.page->widgets().isEmpty());
    QVERIFY(!output->isRunning());
    verifyStopped(widget, QStringLiteral("-00:04"));
    QVERIFY(f.page->dataToClean().contains(file));

    QVERIFY(f.page->undoManager()->undo());
    QCOMPARE(f.page->widgets(), QList<NoteBookWidget *>{widget});
    verifyStopped(widget, QStringLiteral("-00:04"));
    QVERIFY(f.page->savePageData());
    QVERIFY(QFile::exists(stored));

    f.tap(middleOf(f, widget->deleteButton()));
    QVERIFY(QFile::exists(stored));
    QVERIFY(f.page->savePageData());
    QVERIFY(!QFile::exists(stored));
    QVERIFY(!QFile::exists(waiting));
  }

  // Undoing the placing takes the widget off the page; it must not go on playing unseen.
  void undoingThePlacingStopsTheSound() {
    EditorFixture f;
    f.showNewPage();
    PacedAudioOutput::Install paced;
    RecordWidget *widget =
        placeRecording(f, writeTake(QStringLiteral("undone.wav"), 4), QStringLiteral("Undone"));
    f.tap(middleOf(f, widget->playButton()));
    PacedAudioOutput *output = runningOutput();
    output->advance(500);
    QVERIFY(f.page->undoManager()->undo());
    QVERIFY(f.page->widgets().isEmpty());
    QVERIFY(!output->isRunning());
    verifyStopped(widget, QStringLiteral("-00:04"));
  }

  // On a read-only page it plays, but neither drags nor deletes.
  void readOnlyOnlyPlays() {
    EditorFixture f;
    f.showNewPage();
    PacedAudioOutput::Install paced;
    RecordWidget *widget =
        placeRecording(f, writeTake(QStringLiteral("read.wav"), 4), QStringLiteral("Read"));
    f.page->setReadOnly(true);
    QVERIFY(!widget->deleteButton()->isVisible());
    const QPointF grip = widget->mapToParent(QPointF(125, 80));
    QVERIFY(f.page->hitTest(grip) == nullptr);
    f.drag(grip, grip + QPointF(80, 60));
    QCOMPARE(widget->center(), QPointF(384, 512));
    f.tap(middleOf(f, widget->deleteButton()));
    QCOMPARE(f.page->widgets(), QList<NoteBookWidget *>{widget});
    f.tap(middleOf(f, widget->playButton()));
    QVERIFY(widget->isPlaying());
    runningOutput()->advance(1000);
    QTRY_COMPARE(widget->timeText(), QStringLiteral("-00:03"));
    f.tap(middleOf(f, widget->playButton()));
    QVERIFY(!widget->isPlaying());

    f.page->setReadOnly(false);
    QVERIFY(widget->deleteButton()->isVisible());
    f.drag(grip, grip + QPointF(80, 60));
    QCOMPARE(widget->center(), QPointF(464, 572));
  }

  // A drag moves it; let go too far left or right it is pulled back (40 points
  // stay, x at most 728); it stops at the top edge.
  void dragsWithinTheLimits_data() {
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<QPointF>("grip"); // in the widget, beside the play button
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<QPointF>("topLeft");
    const QPointF right(125, 80), left(30, 80);
    QTest::newRow("moved") << QPointF(384, 512) << right << QPointF(100, 50)
                           << QPointF(406.5, 484.5);
    QTest::newRow("left, pulled back")
        << QPointF(200, 512) << right << QPointF(-240, 0) << QPointF(-115, 434.5);
    QTest::newRow("right, pulled back")
        << QPointF(600, 512) << left << QPointF(210, 0) << QPointF(728, 434.5);
    QTest::newRow("stops at the top")
        << QPointF(384, 200) << right << QPointF(0, -200) << QPointF(306.5, 2.5);
  }
  void dragsWithinTheLimits() {
    QFETCH(QPointF, centre);
    QFETCH(QPointF, grip);
    QFETCH(QPointF, offset);
    QFETCH(QPointF, topLeft);
    EditorFixture f;
    f.showNewPage();
    // QSizeF() is (-1, -1), whose rectangle's centre lies half a point off.
    auto *widget = new RecordWidget(QRectF(centre, QSizeF(0, 0)));
    f.page->addWidget(widget);
    const QPointF from = widget->mapToParent(grip);
    f.drag(from, from + offset);
    QCOMPARE(widget->pos(), topLeft);
    QVERIFY(!widget->isMoving());
  }

  // A file that is missing or no sound gives a widget without a player; one
  // cut off after its header plays nothing. Neither changes the page.
  void unplayableFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("time");
    QTest::newRow("missing") << QByteArray() << false << "-00:00";
    QTest::newRow("empty") << QByteArray("") << false << "-00:00";
    QTest::newRow("not audio") << QByteArray("Just some words.\n") << false << "-00:00";
    // The length is estimated from what is left of the file.
    QTest::newRow("cut off") << wavBytes(toneSamples(4.0, kRate), kRate).left(100000) << true
                             << "-00:02";
  }
  void unplayableFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, opens);
    QFETCH(QString, time);
    EditorFixture f;
    f.showNewPage();
    PacedAudioOutput::Install paced;
    const QString path = temporaryPathWithName(QStringLiteral("bad.caf"));
    if (!bytes.isNull())
      QVERIFY(writeBytes(path, bytes));
    if (!opens)
      QuillTest::expectLogLine("audio file");
    RecordWidget *widget = placeRecording(f, path, QStringLiteral("Bad"));
    QCOMPARE(bool(widget->player()), opens);
    QCOMPARE(widget->timeText(), time);
    if (opens)
      QuillTest::expectLogLine("audio data");
    f.tap(middleOf(f, widget->playButton()));
    if (opens)
      QTRY_VERIFY(!widget->isPlaying());
    verifyStopped(widget, time);
    QCOMPARE(f.page->widgets(), QList<NoteBookWidget *>{widget});
    QCOMPARE(widget->center(), QPointF(384, 512));
  }

  // A stored name that leads out of the resource folder is no recording, even
  // when a playable file lies where it leads.
  void storedNameLeavingTheFolderIsRefused() {
    EditorFixture f;
    NotePage *page = f.showNewPage();
    placeRecording(f, writeTake(QStringLiteral("inside.wav"), 2), QStringLiteral("Inside"));
    QVERIFY(f.page->savePageData());
    writeTake(QStringLiteral("outside.wav"), 2);
    QFile pageFile(page->dataPath());
    QVERIFY(pageFile.open(QIODevice::ReadOnly));
    QByteArray text = pageFile.readAll();
    pageFile.close();
    text.replace("\"inside.wav\"", "\"../../../tmp/outside.wav\"");
    QVERIFY(writeBytes(page->dataPath(), text));

    QuillTest::expectLogLine("record widget: load");
    f.page->setNotePage(f.reread(page->identifier()));
    QCOMPARE(f.page->widgets().size(), 1);
    auto *loaded = qobject_cast<RecordWidget *>(f.page->widgets().first());
    QVERIFY(loaded);
    QVERIFY(!loaded->player());
    QVERIFY(loaded->fileName().isEmpty());
    QVERIFY(loaded->dataToClean().isEmpty());
    QCOMPARE(loaded->timeText(), QStringLiteral("-00:00"));
  }

  // The player on a page, playing: the ring has passed twelve o'clock but not
  // six. QUILL_SNAPSHOT_DIR keeps the picture.
  void snapshot() {
    EditorFixture f;
    f.showNewPage();
    PacedAudioOutput::Install paced;
    RecordWidget *widget = placeRecording(f, writeTake(QStringLiteral("look.wav"), 7),
                                          QStringLiteral("Piano practice, Tuesday"));
    f.tap(middleOf(f, widget->playButton()));
    runningOutput()->advance(2800);
    QTRY_COMPARE(widget->timeText(), QStringLiteral("-00:04"));
    const QImage shown = f.render();
    QuillTest::keepSnapshot(shown, QStringLiteral("record-widget"));
    const QPointF middle = widget->mapToScene(widget->boundingRect().center());
    const QColor top = shown.pixelColor((middle + QPointF(0, -63)).toPoint());
    const QColor bottom = shown.pixelColor((middle + QPointF(0, 63)).toPoint());
    QVERIFY2(top.red() > 200 && top.green() < 140 && top.blue() < 110, qPrintable(top.name()));
    QVERIFY2(qAbs(bottom.red() - bottom.blue()) < 30, qPrintable(bottom.name()));
  }
};

QUILL_TEST(RecordWidgetTest)
#include "RecordWidgetTest.moc"
