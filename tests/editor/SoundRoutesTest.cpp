#include "../media/SpeechSamples.h"
#include "EditorScreen.h"
#include "FedAudioCapture.h"
#include "ManualAnimationDriver.h"
#include "PacedAudioOutput.h"
#include "QuillTest.h"
#include "SceneInput.h"

#include "common/FolderPaths.h"
#include "common/Localization.h"
#include "common/QNButton.h"
#include "common/QNSwitch.h"
#include "editor/NotePageController.h"
#include "editor/NotePageView.h"
#include "editor/RecordWidget.h"
#include "media/LocalMusicController.h"
#include "media/RecordViewController.h"
#include "sketch/PopoverItem.h"
#include "sketch/UndoManager.h"
#include "store/NoteBook.h"

#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {
// The animation clock, the microphone and the sound output in the test's
// hands, before the editor is made.
struct SoundDevices {
  ManualAnimationDriver clock;
  FedAudioCapture::Install capture;
  PacedAudioOutput::Install paced;
};

// The editor on a new notebook of home, or the stored one named
// bookIdentifier, with the sound devices of the test.
struct Editor : SoundDevices, EditorScreen {
  explicit Editor(const QString &home, const QString &bookIdentifier = {})
      : EditorScreen(home, bookIdentifier) {}

  void makeEditable() { tap(editor->modeSwitchView()); }
  void key(int code, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, code, modifiers);
    QApplication::sendEvent(&scene, &press);
  }
  QList<RecordWidget *> recordings() const {
    QList<RecordWidget *> found;
    for (NoteBookWidget *widget : page()->widgets()) {
      if (auto *recording = qobject_cast<RecordWidget *>(widget))
        found.append(recording);
    }
    return found;
  }
};

PacedAudioOutput *runningOutput() {
  PacedAudioOutput *output = nullptr;
  [&] { QTRY_VERIFY((output = PacedAudioOutput::last()) && output->isRunning()); }();
  return output;
}
} // namespace

// Sound reaches the page from the editor's keys: a recording through the
// panel, a song through the music list.
class SoundRoutesTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  // Ctrl+R, record three seconds, OK: the take stands active in the middle of
  // the page; saved, it is in the notebook, and after a restart it is back
  // and plays.
  void recordingReachesThePageAndOutlivesARestart() {
    QTemporaryDir home;
    QString bookIdentifier, fileName;
    {
      Editor e(home.path());
      e.makeEditable();
      QVERIFY(!e.shown<RecordViewController>());
      e.key(Qt::Key_R, Qt::ControlModifier);
      RecordViewController *panel = e.shown<RecordViewController>();
      QVERIFY(panel);
      e.clock.advance(500);
      e.tap(panel->recordButton());
      FedAudioCapture::last()->feed(toneSamples(3.0, 16000));
      e.clock.advance(100);
      e.tap(panel->okButton());
      e.clock.advance(400);
      QVERIFY(!e.shown<RecordViewController>());

      QCOMPARE(e.recordings().size(), 1);
      RecordWidget *widget = e.recordings().first();
      QCOMPARE(e.page()->activeWidget(), static_cast<NoteBookWidget *>(widget));
      QCOMPARE(widget->center(), QPointF(384, 512));
      QCOMPARE(widget->size(), QSizeF(155, 155));
      QCOMPARE(widget->title(), localizedString(QStringLiteral("Record")));
      QCOMPARE(widget->timeText(), QStringLiteral("-00:03"));
      fileName = widget->fileName();
      QVERIFY(fileName.endsWith(QLatin1String(".caf")));
      QCOMPARE(widget->recorderFilePath(), temporaryPathWithName(fileName));

      QVERIFY(e.editor->savePage());
      QVERIFY(QFile::exists(e.book->resourcePath() + QLatin1Char('/') + fileName));
      QVERIFY(!QFile::exists(temporaryPathWithName(fileName)));
      bookIdentifier = e.book->identifier();
    }

    Editor again(home.path(), bookIdentifier);
    QCOMPARE(again.recordings().size(), 1);
    RecordWidget *back = again.recordings().first();
    QCOMPARE(back->fileName(), fileName);
    QCOMPARE(back->title(), localizedString(QStringLiteral("Record")));
    QCOMPARE(back->center(), QPointF(384, 512));
    QCOMPARE(back->timeText(), QStringLiteral("-00:03"));
    again.tap(back->playButton());
    QVERIFY(back->isPlaying());
    runningOutput()->advance(1000);
    again.clock.advance(100);
    QCOMPARE(back->timeText(), QStringLiteral("-00:02"));
    QImage shown(768, 1024, QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::white);
    QPainter painter(&shown);
    again.scene.render(&painter);
    painter.end();
    QuillTest::keepSnapshot(shown, QStringLiteral("editor-recording"));
  }

  // Placing the recording is one step of the page's undo.
  void placingIsUndone() {
    QTemporaryDir home;
    Editor e(home.path());
    e.makeEditable();
    e.key(Qt::Key_R, Qt::ControlModifier);
    RecordViewController *panel = e.shown<RecordViewController>();
    QVERIFY(panel);
    e.clock.advance(500);
    e.tap(panel->recordButton());
    FedAudioCapture::last()->feed(toneSamples(1.0, 16000));
    e.clock.advance(100);
    e.tap(panel->okButton());
    e.clock.advance(400);
    QCOMPARE(e.recordings().size(), 1);
    QVERIFY(e.page()->undoManager()->undo());
    QVERIFY(e.recordings().isEmpty());
  }

  // Ctrl+Shift+M shows the music folder's songs in the popover; a chosen
  // song stands on the page under its title and the popover closes.
  void songReachesThePage() {
    QTemporaryDir home, music;
    Editor e(home.path());
    QSettings defaults(libraryPathWithName(QStringLiteral("Preferences/Quill.ini")),
                       QSettings::IniFormat);
    defaults.setValue(QStringLiteral("musicFolder"), music.path());
    defaults.sync();
    QVERIFY(writeBytes(music.filePath(QStringLiteral("Evening walk.wav")),
                       wavBytes(toneSamples(5.0, 22050), 22050)));
    e.makeEditable();
    e.key(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    PopoverItem *popover = PopoverItem::sharedPopover();
    QVERIFY(popover->isPopoverVisible());
    auto *list = qobject_cast<LocalMusicController *>(popover->contentItem());
    QVERIFY(list);
    QTRY_VERIFY(!list->isLoading());
    QCOMPARE(list->musicArray().size(), 1);
    e.clock.advance(500);
    e.input.click(list->mapToScene(list->rowRect(0).center()));
    QTRY_COMPARE(e.recordings().size(), 1);
    e.clock.advance(500);
    QVERIFY(!popover->isPopoverVisible());
    RecordWidget *widget = e.recordings().first();
    QCOMPARE(widget->title(), QStringLiteral("Evening walk"));
    QCOMPARE(widget->timeText(), QStringLiteral("-00:05"));
    QCOMPARE(e.page()->activeWidget(), static_cast<NoteBookWidget *>(widget));
    QVERIFY(QFile::exists(music.filePath(QStringLiteral("Evening walk.wav"))));
  }

  // The keys open nothing on a read-only page.
  void readOnlyPageTakesNoSound() {
    QTemporaryDir home;
    Editor e(home.path());
    QVERIFY(e.page()->isReadOnly());
    e.key(Qt::Key_R, Qt::ControlModifier);
    QVERIFY(!e.shown<RecordViewController>());
    e.key(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!PopoverItem::sharedPopover()->isPopoverVisible());
  }
};

QUILL_TEST(SoundRoutesTest)
#include "SoundRoutesTest.moc"
