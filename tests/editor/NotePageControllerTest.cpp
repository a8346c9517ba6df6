/*
 * Drives the page editor screen through its real graphics view: taps, drags and keys go in as Qt
 * events, and the checks read the controller's labels, alerts, tools and the files it writes. Each
 * test builds a Screen, which first makes its own animation clock and temporary home folder and
 * then the editor on a new notebook; page turns are finished by stepping that clock. Saves run on
 * a worker, and HeldSave replaces the worker to pause a save midway, so tests can act while it
 * runs and can check that quitting waits for it. Failing saves are forced with unwritable folders
 * or with a directory put in a file's place.
 */
#include "EditorScreen.h"
#include "ManualAnimationDriver.h"
#include "QuillTest.h"

#include "common/ApplicationNotifications.h"
#include "common/FolderPaths.h"
#include "common/Localization.h"
#include "common/NotificationCenter.h"
#include "common/QNAlertCenter.h"
#include "common/QNAlertView.h"
#include "common/QNButton.h"
#include "common/QNSwitch.h"
#include "editor/NotePageBottomBar.h"
#include "editor/NotePageController.h"
#include "editor/NotePageView.h"
#include "editor/PageJournalRecorder.h"
#include "editor/PhotoWidget.h"
#include "editor/TextTool.h"
#include "editor/TextWidget.h"
#include "shell/BaseViewController.h"
#include "shell/QNNavigationController.h"
#include "shell/QNNavigationItem.h"
#include "sketch/PenTool.h"
#include "sketch/PopoverItem.h"
#include "sketch/SketchView.h"
#include "sketch/UndoManager.h"
#include "store/FileChangeNotification.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/NotePage.h"
#include "store/PageSaveJob.h"
#include "store/WidgetData.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>
#include <unistd.h>

namespace {
// Real-time bound, in milliseconds, for waiting on a turn or a save.
constexpr int kTurnTimeoutMs = 5000;

// The animation clock and a home folder of the test's own, made before the
// editor.
struct OwnHome {
  ManualAnimationDriver clock;
  QTemporaryDir home;
};

// The editor on a new notebook of pageCount pages, showing page pageIndex.
// Touches travel through the real view as mouse events, in scene
// coordinates; animations move on the test's own clock.
struct Screen : OwnHome, EditorScreen {
  // OwnHome is the first base, and bases are built in declaration order, so home.path() is already
  // valid when EditorScreen receives it.
  explicit Screen(int pageCount, int pageIndex = 0)
      : EditorScreen(home.path(), {}, pageCount, pageIndex) {}

  void send(QEvent::Type type, const QPointF &scenePoint, Qt::MouseButton button,
            Qt::MouseButtons buttons) {
    // The point is mapped to viewport coordinates and the global position is derived from it, so
    // the view maps the event back to the same scene point.
    const QPointF local = view.mapFromScene(scenePoint);
    QMouseEvent event(type, local, view.viewport()->mapToGlobal(local), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &event);
  }
  void tap(const QPointF &scenePoint) {
    send(QEvent::MouseButtonPress, scenePoint, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, scenePoint, Qt::LeftButton, Qt::NoButton);
  }
  void tap(const QGraphicsItem *item) { tap(item->sceneBoundingRect().center()); }
  // A drag in the page view's coordinates.
  void drawOnPage(const QPointF &from, const QPointF &to) {
    const QPointF a = page()->mapToScene(from), b = page()->mapToScene(to);
    send(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    // Eight evenly spaced moves follow the press, each covering an eighth of the way, so the
    // stroke gets intermediate samples rather than a single jump.
    for (int i = 1; i <= 8; ++i)
      send(QEvent::MouseMove, a + (b - a) * (i / 8.0), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
  }
  void makeEditable() {
    // The mode switch toggles; on a read-only page it makes the page editable, and the check
    // catches a page that was already editable.
    tap(editor->modeSwitchView());
    QVERIFY(!page()->isReadOnly());
  }
  void drawStroke() {
    tap(editor->item(NotePageController::kPenTag));
    // The popover that appears after the pen tap is closed before drawing.
    PopoverItem::sharedPopover()->dismiss(false);
    // The stroke runs in page coordinates from (100, 200) to (400, 260); its middle, (250, 230),
    // is probed later in the stored sketch.
    drawOnPage({100, 200}, {400, 260});
  }
  void key(int keyCode, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, keyCode, modifiers);
    // Keys go to the scene, which passes them to its focus item; only a press is sent, with no
    // release.
    QApplication::sendEvent(&scene, &press);
  }
  // Moves animation time on until a turn has ended; a save before it is
  // written on a worker, which takes its own time.
  bool waitForTurn() {
    QSignalSpy turned(editor, &NotePageController::pageTurned);
    const QDeadlineTimer deadline(kTurnTimeoutMs);
    // The deadline is real time while the clock is manual. Each pass moves animations 16 ms on,
    // and the loop ends as soon as pageTurned fires or five seconds of real time have passed, so a
    // save on the worker still gets wall-clock time.
    while (turned.isEmpty() && !deadline.hasExpired())
      clock.advance(16);
    return !turned.isEmpty();
  }
  QStringList alertTexts() const {
    QStringList texts;
    for (const QNAlertView *alert : QNAlertCenter::sharedQNAlertCenter().alerts())
      texts.append(alert->title() + QLatin1Char('|') + alert->tip());
    return texts;
  }
  QByteArray fileBytes(const QString &path) const {
    QFile file(path);
    // A file that cannot be opened reads as "<missing>", which differs from any real contents.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
};

// A save's writing held on the worker until the test lets it go on.
struct HeldSave {
  // Declared after the screen, so a failed check lets the worker go before the editor waits for it.
  ~HeldSave() { proceed.release(); }
  NotePageController::SaveWorker worker() {
    // The worker releases entered once it holds the job, then blocks on proceed before running it,
    // so the test knows the save is under way and decides when it may finish.
    return [this](const PageSaveJob &job) {
      entered.release();
      proceed.acquire();
      PageSaveJob::Result result = job.run();
      // Set on the worker thread and read on the main thread, hence atomic.
      written = true;
      return result;
    };
  }
  QSemaphore entered;
  QSemaphore proceed;
  std::atomic<bool> written{false};
};

QImage red(int size) {
  QImage picture(size, size, QImage::Format_RGB32);
  picture.fill(Qt::red);
  return picture;
}

QString tip(const char *key) {
  // Matches alertTexts: the localized "TIP" title, a bar, then the localized message for key.
  return localizedString(QStringLiteral("TIP")) + QLatin1Char('|') +
         localizedString(QLatin1String(key));
}

// Whether withoutWriteAccess can work here: root must be able to act as "nobody".
bool canDropWriteAccess() {
  // Without root, the folder mode bits already deny writes, so nothing has to be given up.
  if (::geteuid() != 0)
    return true;
  // Root tries to switch its effective user and back, proving that both steps are allowed.
  if (::seteuid(65534) != 0)
    return false;
  return ::seteuid(0) == 0;
}

// Runs the body with the folders unwritable, for root too (root ignores the
// mode bits, so the body then runs as the unprivileged "nobody" user).
void withoutWriteAccess(const QStringList &folders, const std::function<void()> &body) {
  // Owner and others keep read and search access, so existing files stay readable while none can
  // be created.
  const auto readable = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
  for (const QString &folder : folders)
    QFile::setPermissions(folder, readable);
  const bool asRoot = ::geteuid() == 0;
  // QVERIFY returns from this function on failure, so the body then does not run.
  if (asRoot)
    QVERIFY(::seteuid(65534) == 0);
  body();
  if (asRoot)
    QVERIFY(::seteuid(0) == 0);
  // Owner write access is put back afterwards.
  for (const QString &folder : folders)
    QFile::setPermissions(folder, readable | QFile::WriteOwner);
}
} // namespace

// The page editor screen, driven through the real scene.
class NotePageControllerTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }
  void entryIsReadOnlyAndSwitchMakesEditable() {
    Screen s(2);
    QVERIFY(s.page()->isReadOnly());
    QCOMPARE(s.editor->title(), QStringLiteral("Journal"));
    QCOMPARE(s.editor->pageLabelText(), QStringLiteral("1/2"));
    // Tool buttons do not exist until the page is editable.
    QVERIFY(!s.editor->item(NotePageController::kPenTag));
    // Reads each bar view's tag from its data slot 0.
    const auto tags = [](const QNNavigationItem::Views &views) {
      QList<int> found;
      for (const QGraphicsObject *view : views)
        found.append(view->data(0).toInt());
      return found;
    };
    QNNavigationItem *bar = s.editor->qnNavigationItem();
    QVERIFY(bar->centerBarItems().isEmpty());
    // While read-only, only the right bar has items, in this tag order.
    QCOMPARE(tags(bar->rightBarItems()), (QList<int>{110, 109}));
    QVERIFY(s.editor->item(NotePageController::kExcerptTag));
    s.makeEditable();
    // The tool buttons in their order, each found by its tag.
    const QNNavigationItem::Views middle = bar->centerBarItems();
    QCOMPARE(tags(middle), (QList<int>{100, 113, 102, 103, 104, 105, 106, 108}));
    for (const QGraphicsObject *button : middle)
      QCOMPARE(s.editor->item(button->data(0).toInt()), button);
    // Making the page editable registers this book as the one being edited.
    QCOMPARE(NoteBookManager::sharedNoteBookManager().editingNote(), s.book);
  }

  void lastPageRightArrow_data() {
    QTest::addColumn<bool>("editable");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("alerts");
    // On the last page of a one-page book, the right arrow appends a page and turns to it when the
    // page is editable, but only shows an alert when it is read-only.
    QTest::newRow("editable appends and turns") << true << 2 << "2/2" << QStringList();
    QTest::newRow("read-only tells")
        << false << 1 << "1/1" << QStringList{tip("Already Be Last Page")};
  }
  void lastPageRightArrow() {
    QFETCH(bool, editable);
    QFETCH(int, pages);
    Screen s(1);
    if (editable)
      s.makeEditable();
    s.tap(s.editor->nextPageButton());
    if (editable)
      QVERIFY(s.waitForTurn());
    QTEST(s.book->pageCount(), "pages");
    QTEST(s.editor->pageLabelText(), "label");
    QTEST(s.alertTexts(), "alerts");
    // Either way, the shown page is the book's last one: index 1 after appending, index 0
    // otherwise.
    QCOMPARE(s.page()->notePage()->identifier(), s.book->pageIdentifierAtIndex(pages - 1));
  }

  void firstPageLeftArrowTells() {
    Screen s(3);
    s.tap(s.editor->prePageButton());
    QCOMPARE(s.alertTexts(), QStringList{tip("Already Be First Page")});
    QCOMPARE(s.editor->pageLabelText(), QStringLiteral("1/3"));
  }

  // A book with no pages gets one on opening, and the editor shows it.
  void openingEmptyNotebookMakesFirstPage() {
    Screen s(0);
    QCOMPARE(s.book->pageCount(), 1);
    QCOMPARE(s.page()->notePage()->identifier(), s.book->pageIdentifierAtIndex(0));
    QCOMPARE(s.editor->pageLabelText(), QStringLiteral("1/1"));
  }

  void turningWaysAndTheirSaving_data() {
    QTest::addColumn<bool>("drawFirst");
    QTest::addColumn<bool>("noticeShown");
    QTest::newRow("unchanged page with thumbnail") << false << false;
    QTest::newRow("drawn page") << true << true;
  }
  void turningWaysAndTheirSaving() {
    QFETCH(bool, drawFirst);
    QFETCH(bool, noticeShown);
    Screen s(2);
    // The save also makes an unchanged page 1 have nothing left to write when it is turned.
    QVERIFY(s.page()->savePageData()); // the first page has its thumbnail
    const QString first = s.book->pageIdentifierAtIndex(0);
    s.makeEditable();
    if (drawFirst)
      s.drawStroke();
    bool sawNotice = false;
    QMetaObject::Connection watch =
        connect(s.editor, &NotePageController::saveFinished, this, [&] { sawNotice = true; });
    // The SAVING alert is read right after the tap, before the turn finishes, while the save may
    // still be running.
    const bool noticeWhileSaving = [&] {
      s.tap(s.editor->nextPageButton());
      return s.alertTexts().contains(localizedString(QStringLiteral("SAVING")) + QLatin1Char('|'));
    }();
    QVERIFY(s.waitForTurn());
    disconnect(watch);
    QCOMPARE(noticeWhileSaving, noticeShown);
    QCOMPARE(sawNotice, noticeShown);
    QCOMPARE(s.editor->pageLabelText(), QStringLiteral("2/2"));
    NotePage stored(s.book.get(), first);
    // Only the drawn case leaves a sketch image in the stored page.
    QCOMPARE(!stored.sketchImage().isNull(), drawFirst);
  }

  void pageKeysTurnBothWays() {
    // Starts on the middle one of three pages.
    Screen s(3, 1);
    s.key(Qt::Key_PageDown);
    QVERIFY(s.waitForTurn());
    QCOMPARE(s.editor->pageLabelText(), QStringLiteral("3/3"));
    s.key(Qt::Key_PageUp);
    QVERIFY(s.waitForTurn());
    s.key(Qt::Key_PageUp);
    QVERIFY(s.waitForTurn());
    QCOMPARE(s.editor->pageLabelText(), QStringLiteral("1/3"));
  }

  void undoKeysOnAnEditablePage() {
    Screen s(1);
    s.key(Qt::Key_Z, Qt::ControlModifier); // read-only: nothing to undo, nothing happens
    s.makeEditable();
    s.drawStroke();
    QCOMPARE(s.page()->undoCount(), 1);
    s.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(s.page()->undoCount(), 0);
    QCOMPARE(s.page()->redoCount(), 1);
    // Control+Shift+Z redoes the stroke that was undone.
    s.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(s.page()->undoCount(), 1);
  }

  void swipeOnBottomBarTurns() {
    Screen s(2);
    const QRectF bar = s.editor->bottomBar()->sceneBoundingRect();
    // The swipe runs 240 points from right to left across the bar's centre in a single move, which
    // turns to the next page.
    const QPointF from(bar.center().x() + 120, bar.center().y()),
        to(bar.center().x() - 120, bar.center().y());
    s.send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    s.send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    s.send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    QVERIFY(s.waitForTurn());
    QCOMPARE(s.editor->pageLabelText(), QStringLiteral("2/2"));
  }

  void textBoxActivatedWhilePenSwitchesToText() {
    Screen s(1);
    s.makeEditable();
    s.tap(s.editor->item(NotePageController::kPenTag));
    QCOMPARE(s.editor->currentTool(), static_cast<NoteBookTool *>(PenTool::sharedPenTool()));
    QVERIFY(s.page()->isSketchShowing());
    auto *box = new TextWidget(QRectF(100, 100, 300, 80));
    s.page()->addWidget(box);
    s.page()->setActiveWidget(box);
    // Activating a text box while the pen is chosen switches the tool to text, stops the sketch
    // layer showing and selects the text button.
    QCOMPARE(s.editor->currentTool(), static_cast<NoteBookTool *>(TextTool::sharedTextTool()));
    QVERIFY(!s.page()->isSketchShowing());
    QCOMPARE(s.editor->selectedItem(), s.editor->item(NotePageController::kTextTag));
  }

  void readOnlyDropsTheTool() {
    Screen s(1);
    s.makeEditable();
    s.tap(s.editor->item(NotePageController::kMarkPenTag));
    QVERIFY(s.editor->currentTool());
    // The popover is closed before the mode switch is tapped.
    PopoverItem::sharedPopover()->dismiss(false);
    s.tap(s.editor->modeSwitchView());
    // Going back to read-only clears both the tool and the selected button.
    QVERIFY(s.page()->isReadOnly());
    QVERIFY(!s.editor->currentTool());
    QVERIFY(!s.editor->selectedItem());
  }

  void pastedPictureBecomesActivePhoto() {
    Screen s(1);
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(picture);
    // Pasting works from the read-only page: it adds the picture as a photo, makes it active,
    // centres it on the page and leaves the page editable.
    s.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(s.page()->widgets().size(), 1);
    auto *photo = qobject_cast<PhotoWidget *>(s.page()->widgets().first());
    QVERIFY(photo);
    QCOMPARE(s.page()->activeWidget(), photo);
    QCOMPARE(photo->center(), s.page()->boundingRect().center());
    QVERIFY(!s.page()->isReadOnly());
    // The paste is a single undo step that removes the photo again.
    s.page()->undoManager()->undo();
    QVERIFY(s.page()->widgets().isEmpty());
  }

  void backSavesThenLeaves() {
    Screen s(1);
    s.makeEditable();
    s.drawStroke();
    const QString first = s.book->pageIdentifierAtIndex(0);
    QSignalSpy saved(s.editor, &NotePageController::saveFinished);
    // back() saves before leaving, and saveFinished carries true on success.
    s.editor->back();
    QVERIFY(saved.wait(kTurnTimeoutMs));
    QCOMPARE(saved.first().first().toBool(), true);
    // The navigation transition is finished by hand, after which another controller is current.
    s.navigation->finishTransition();
    QVERIFY(s.navigation->currentController() != s.editor);
    QVERIFY(!NotePage(s.book.get(), first).sketchImage().isNull());
  }

  // A save that fails leaves the stored page as it was, says so, keeps the
  // user on the page and keeps it marked as needing a save.
  void failedSaveKeepsThePage_data() {
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("notes folder not writable") << true;
    QTest::newRow("interrupted between files") << false;
  }
  void failedSaveKeepsThePage() {
    QFETCH(bool, readOnlyFolder);
    // Root can only be kept from writing by dropping to an unprivileged user; where that is
    // impossible, the folder case is skipped.
    if (readOnlyFolder && !canDropWriteAccess())
      QSKIP("this process cannot give up its write access");
    Screen s(2);
    s.makeEditable();
    auto *box = new TextWidget(QRectF(100, 100, 300, 80));
    box->setText(QStringLiteral("kept"));
    s.page()->addWidget(box);
    // The stored page holds the text "kept" and no stroke; its bytes are kept for comparison after
    // the failed save.
    QVERIFY(s.page()->savePageData());
    NotePage *shown = s.page()->notePage();
    const QByteArray oldPage = s.fileBytes(shown->dataPath());
    const QByteArray oldSketch = s.fileBytes(shown->sketchImagePath());
    s.drawStroke();
    box->setText(QStringLiteral("changed"));
    // The page's journal file is made before the folder closes.
    s.page()->journal()->waitForWritten();
    QSignalSpy finished(s.editor, &NotePageController::saveFinished);
    // saveFinished may already have fired during the tap, so the wait happens only when nothing
    // has been recorded yet.
    const auto turn = [&] {
      s.tap(s.editor->nextPageButton());
      QVERIFY(finished.count() || finished.wait(kTurnTimeoutMs));
    };
    if (readOnlyFolder) {
      // Others get read and search access, so the unprivileged user can still reach the notebook
      // through the home folder.
      QFile::setPermissions(s.home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadOther | QFile::ExeOther);
      // Not even the notebook's folders can be reached: the save writes nothing.
      QuillTest::expectLogLine("page save: no folder for the page",
                               qPrintable(shown->identifier()));
      withoutWriteAccess({s.book->homePath(), s.book->resourcePath()}, turn);
    } else {
      // Something in the way of the sketch file: the page file is written
      // before it would be replaced, and must not be.
      QFile::remove(shown->sketchImagePath());
      // A non-empty directory at the sketch path cannot be replaced by a rename, so the save fails
      // there.
      QVERIFY(QDir().mkpath(shown->sketchImagePath() + QStringLiteral("/blocked")));
      QuillTest::expectLogLine("rename into place", qPrintable(shown->sketchImagePath()));
      turn();
    }
    // saveFinished reports false.
    QCOMPARE(finished.first().first().toBool(), false);
    // Animation time is moved on before the alerts are read.
    s.clock.advance(1000);
    QVERIFY(s.alertTexts().contains(tip("SAVE FAILED")));
    // The turn is abandoned: the editor stays on page 1, shows the same NotePage object and keeps
    // it marked as needing a save.
    QCOMPARE(s.editor->pageLabelText(), QStringLiteral("1/2"));
    QCOMPARE(s.page()->notePage(), shown);
    QVERIFY(s.page()->needSave());
    // The page file keeps its old bytes in both cases; the sketch is compared only in the folder
    // case, where its path is still a file.
    QCOMPARE(s.fileBytes(shown->dataPath()), oldPage);
    if (readOnlyFolder)
      QCOMPARE(s.fileBytes(shown->sketchImagePath()), oldSketch);
    // No file ending in .staged is left in the resource folder.
    QVERIFY(QDir(s.book->resourcePath()).entryList({QStringLiteral("*.staged")}).isEmpty());
  }

  void comingBackKeepsEditing() {
    Screen s(1);
    s.makeEditable();
    // Another controller is pushed and then popped, with each transition finished by hand; the
    // editor must come back still editable.
    s.navigation->pageJump(new BaseViewController, QVariant());
    s.navigation->finishTransition();
    s.navigation->pageBack();
    s.navigation->finishTransition();
    QCOMPARE(s.navigation->currentController(), s.editor);
    QVERIFY(!s.page()->isReadOnly());
  }

  void backgroundFromFile_data() {
    QTest::addColumn<bool>("picture");
    QTest::newRow("picture") << true;
    QTest::newRow("not a picture") << false;
  }
  void backgroundFromFile() {
    QFETCH(bool, picture);
    Screen s(1);
    const QString path = s.home.filePath(QStringLiteral("chosen.png"));
    if (picture) {
      QImage green(100, 100, QImage::Format_RGB32);
      green.fill(Qt::green);
      QVERIFY(green.save(path));
    } else {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("not a picture");
    }
    // A picture file becomes the page background and marks the page edited; a file that is not a
    // picture changes nothing.
    s.editor->didSelectBackground(path);
    QCOMPARE(s.page()->pageEdited(), picture);
    QImage shown(s.page()->boundingRect().size().toSize(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&shown);
    // The page's scene rectangle is rendered into an image of the page's own size, so page point
    // (300, 400) is pixel (300, 400).
    s.scene.render(&painter, shown.rect(), s.page()->sceneBoundingRect());
    const QColor probe = shown.pixelColor(300, 400); // stored as JPEG: nearly green
    QCOMPARE(probe.green() > 200 && probe.red() < 60 && probe.blue() < 60, picture);
  }

  void leavingTheAppSaves() {
    Screen s(1);
    s.makeEditable();
    s.drawStroke();
    // No wait follows: the save made on entering the background is done by the time the
    // notification returns, so the stored sketch is already there.
    NotificationCenter::defaultCenter().postNotification(
        kApplicationDidEnterBackgroundNotification);
    QVERIFY(!NotePage(s.book.get(), s.book->pageIdentifierAtIndex(0)).sketchImage().isNull());
  }

  void quittingWaitsForTheRunningSave() {
    Screen s(2);
    s.makeEditable();
    s.drawStroke();
    const QString first = s.book->pageIdentifierAtIndex(0);
    HeldSave held;
    s.editor->setSaveWorker(held.worker());
    s.tap(s.editor->nextPageButton());
    // The save is now blocked inside the worker, after the turn began.
    QVERIFY(held.entered.tryAcquire(1, kTurnTimeoutMs));
    // The save is let go only after quitting has begun: quitting must wait for it.
    std::thread releaser([&held] {
      // 200 ms gives the terminate notification time to start waiting before the save may go on.
      QThread::msleep(200);
      held.proceed.release();
    });
    NotificationCenter::defaultCenter().postNotification(kApplicationWillTerminateNotification);
    // Read as soon as the notification returns: it is true only if quitting blocked until the
    // worker had written.
    const bool waited = held.written;
    releaser.join();
    QVERIFY(waited);
    QVERIFY(!s.editor->isSaving());
    QVERIFY(!NotePage(s.book.get(), first).sketchImage().isNull());
  }

  // While a save is written nothing reaches the page; the stored page is the
  // page as it was when the save began, with its sketch at its true size, and
  // every file announcement is made on the main thread.
  void nothingReachesAPageWhileItSaves() {
    Screen s(2);
    s.makeEditable();
    s.drawStroke();
    const QString first = s.book->pageIdentifierAtIndex(0);
    // Records the thread on which each file-change notification is delivered.
    QList<QThread *> announcedOn;
    NotificationObservation announcements(
        QuillSyncFileChangedNotification, nullptr, s.editor,
        [&](const Notification &) { announcedOn.append(QThread::currentThread()); });
    HeldSave held;
    s.editor->setSaveWorker(held.worker());
    // The undo count and sketch contents are taken at the start of the save, to prove that nothing
    // changes while it is held.
    const int undos = s.page()->undoCount();
    const QImage sketch = s.page()->sketchView()->contentImage();
    s.tap(s.editor->nextPageButton());
    QVERIFY(held.entered.tryAcquire(1, kTurnTimeoutMs));
    QVERIFY(s.editor->isSaving());

    // While the save is held, a paste, an undo, page down, a letter key, a pen drag and a touch
    // drag are all sent; none may change the undo count, the widgets, the sketch or the label.
    QGuiApplication::clipboard()->setImage(red(40));
    s.key(Qt::Key_V, Qt::ControlModifier);
    s.key(Qt::Key_Z, Qt::ControlModifier);
    s.key(Qt::Key_PageDown);
    s.key(Qt::Key_A);
    s.drawOnPage({100, 600}, {400, 650});
    // One device for the whole run: Qt keeps it registered, so one per test would leak.
    static QPointingDevice *const touchScreen = QTest::createTouchDevice();
    const QPoint onPage = s.view.mapFromScene(s.page()->mapToScene(QPointF(300, 700)));
    QTest::touchEvent(s.view.viewport(), touchScreen).press(0, onPage);
    QTest::touchEvent(s.view.viewport(), touchScreen).move(0, onPage + QPoint(120, 40));
    QTest::touchEvent(s.view.viewport(), touchScreen).release(0, onPage + QPoint(120, 40));
    QCOMPARE(s.page()->undoCount(), undos);
    QVERIFY(s.page()->widgets().isEmpty());
    QCOMPARE(s.page()->sketchView()->contentImage(), sketch);
    QCOMPARE(s.editor->pageLabelText(), QStringLiteral("1/2"));

    // Letting the worker go completes the turn to page 2.
    held.proceed.release();
    QVERIFY(s.waitForTurn());
    QVERIFY(!s.editor->isSaving());
    QCOMPARE(s.editor->pageLabelText(), QStringLiteral("2/2"));
    NotePage stored(s.book.get(), first);
    QVERIFY(stored.widgets().empty());
    // The sketch file is stored at 1514 × 1820, twice the 757 × 910 page. So page point (250,
    // 230), the middle of the earlier stroke, is pixel (500, 460), and (250, 625), the middle of
    // the drag made during the save, is pixel (500, 1250).
    QCOMPARE(QImageReader(stored.sketchImagePath()).size(), QSize(1514, 1820));
    const QImage storedSketch = stored.sketchImage();
    QCOMPARE(storedSketch.size(), sketch.size());
    QVERIFY(storedSketch.pixelColor(2 * 250, 2 * 230).alpha() > 0); // the stroke drawn before
    QCOMPARE(storedSketch.pixelColor(2 * 250, 2 * 625).alpha(), 0); // nothing drawn during the save
    QVERIFY(!announcedOn.isEmpty());
    // Every announcement arrived on the main thread, not on the worker.
    QCOMPARE(announcedOn.count(QThread::currentThread()), announcedOn.size());
    // Once the result is applied, the page takes input again.
    s.editor->setSaveWorker({});
    s.key(Qt::Key_PageUp);
    QVERIFY(s.waitForTurn());
    QCOMPARE(s.editor->pageLabelText(), QStringLiteral("1/2"));
  }

  // A page is saved when it changed since it was stored, and only then: a tap
  // that just chooses a widget, or a turn after a save, writes nothing.
  void onlyAChangedPageIsSaved() {
    Screen s(2);
    s.makeEditable();
    auto *box = new TextWidget(QRectF(100, 500, 300, 80));
    box->setText(QStringLiteral("note"));
    s.page()->addWidget(box);
    QSignalSpy saves(s.editor, &NotePageController::saveFinished);
    s.tap(s.editor->nextPageButton()); // page 1 changed
    QVERIFY(s.waitForTurn());
    s.tap(s.editor->prePageButton()); // page 2 has no thumbnail yet
    QVERIFY(s.waitForTurn());
    // Both turns wrote: page 1 for its text box, and page 2 for its first thumbnail.
    QCOMPARE(saves.count(), 2);
    QVERIFY(!s.page()->needSave());
    s.editor->setCurrentTool(nullptr);
    // Returning rebuilt the page from storage, so the box is fetched again; value(0) gives null on
    // an empty list, which the check catches.
    auto *loaded = qobject_cast<TextWidget *>(s.page()->widgets().value(0));
    QVERIFY(loaded);
    s.page()->setActiveWidget(loaded);
    s.tap(loaded->mapToScene(loaded->boundingRect().center())); // on the chosen box
    s.tap(s.page()->mapToScene(QPointF(600, 200)));             // beside it
    // Choosing and then unchoosing the box leaves the page unchanged.
    QVERIFY(!s.page()->needSave());
    s.tap(s.editor->nextPageButton());
    QVERIFY(s.waitForTurn());
    s.tap(s.editor->prePageButton());
    QVERIFY(s.waitForTurn());
    // The two further turns wrote nothing, so the count is still 2.
    QCOMPARE(saves.count(), 2);
    // Moving the box is a change.
    s.editor->setCurrentTool(nullptr);
    // Fetched again because the turns rebuilt the page.
    loaded = qobject_cast<TextWidget *>(s.page()->widgets().value(0));
    s.page()->setActiveWidget(loaded);
    loaded->moveByOffset(0, 30);
    // A 30-point move marks the page as needing a save.
    QVERIFY(s.page()->needSave());
  }

  // A photo whose picture file is gone keeps its record, and the page still saves.
  void aPhotoWithoutItsFileDoesNotBlockTheSave() {
    Screen s(2);
    s.makeEditable();
    auto *photo = new PhotoWidget(red(60));
    s.page()->addWidget(photo);
    // This save writes the photo's picture into the resource folder; the picture is then deleted
    // by hand.
    QVERIFY(s.page()->savePageData());
    const QString first = s.book->pageIdentifierAtIndex(0);
    const QString name = photo->imageFile();
    QVERIFY(QFile::remove(s.book->resourcePath() + QLatin1Char('/') + name));
    // Switching away and back reloads page 1, which logs the unreadable picture.
    s.page()->setNotePage(s.book->pageAtIndex(1));
    QuillTest::expectLogLine("photo: load", qPrintable(name));
    s.page()->setNotePage(s.book->pageAtIndex(0));
    // The next save logs the missing file and still succeeds.
    QuillTest::expectLogLine("page save: widget file missing", qPrintable(name));
    s.drawStroke();
    QSignalSpy saves(s.editor, &NotePageController::saveFinished);
    s.tap(s.editor->nextPageButton());
    QVERIFY(s.waitForTurn());
    // The save succeeded: the photo record still names its file, and the new stroke is stored.
    QCOMPARE(saves.first().first().toBool(), true);
    NotePage stored(s.book.get(), first);
    QCOMPARE(stored.widgets().size(), size_t(1));
    QVERIFY(stored.widgets().front()->resourceFileNames().contains(name));
    QVERIFY(!stored.sketchImage().isNull());
  }

  // Records of kinds the editor does not show stay in the page file as they
  // were read, in their place among the shown ones (a sticker, written back
  // from its widget).
  void recordsTheEditorCannotShowAreKept() {
    Screen s(2);
    const QString first = s.book->pageIdentifierAtIndex(0);
    // The sticker record uses compact spacing and this key order so its bytes can match what is
    // written back; the unknown record carries spaces and 1.50, which survive only if it is copied
    // exactly as read.
    const QByteArray sticker =
        R"({"center":"{100, 100}","className":"EmojiWidgetData","emojiIndex":2,"size":"{80, 80}"})";
    const QByteArray future = R"({"className":"FutureWidgetData", "center" : "{5, 6}", "x": 1.50})";
    // The page file is replaced by writing it directly, before the page is loaded from it.
    QFile file(s.book->homePath() + QLatin1Char('/') + first + QStringLiteral(".json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\"widgets\": [" + sticker + ", " + future + "]}");
    file.close();
    // Switching to page 2 and back reloads page 1 from the hand-written file, and the unknown kind
    // is logged.
    s.page()->setNotePage(s.book->pageAtIndex(1));
    QuillTest::expectLogLine("page: widget record of no known kind, kept as it is",
                             "FutureWidgetData");
    s.page()->setNotePage(s.book->pageAtIndex(0));
    s.makeEditable();
    auto *box = new TextWidget(QRectF(100, 500, 300, 80));
    box->setText(QStringLiteral("added"));
    s.page()->addWidget(box);
    s.tap(s.editor->nextPageButton());
    QVERIFY(s.waitForTurn());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    // The stored list holds the sticker, then the unknown record unchanged, then the new text
    // box's object.
    QVERIFY2(stored.contains("[" + sticker + "," + future + ",{"), stored.constData());
    QCOMPARE(QJsonDocument::fromJson(stored).object().value("widgets").toArray().size(), 3);
  }
};

QUILL_TEST(NotePageControllerTest)
#include "NotePageControllerTest.moc"
