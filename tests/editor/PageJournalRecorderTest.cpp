#include "PenScreen.h"
#include "QuillTest.h"

#include "common/QNSwitch.h"
#include "editor/NotePageView.h"
#include "editor/PageJournalRecorder.h"
#include "editor/TextWidget.h"
#include "sketch/UndoManager.h"
#include "store/NotePage.h"
#include "store/PageJournal.h"

#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace {
struct Screen : PenScreen {
  void drawOnPage(const QPointF &from, const QPointF &to) {
    s.input.drag(page()->mapToScene(from), page()->mapToScene(to), 8);
  }
  // What a start after a crash now would replay.
  PageJournal::Replay journal() const {
    page()->journal()->waitForWritten();
    const NotePage *shown = page()->notePage();
    return PageJournal::replay(shown->journalPath(),
                               PageJournal::readCovered(shown->journalMarkPath()));
  }
};
} // namespace

// The editor journals what the user does on the page as it happens: each
// stroke as it ends, undo and redo, text as it is typed; a save takes what
// it stored out of the journal.
class PageJournalRecorderTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void strokesUndoAndRedoAreJournaled() {
    Screen screen;
    screen.drawOnPage({100, 200}, {400, 260});
    QCOMPARE(screen.journal().strokes.size(), size_t(1));
    screen.page()->undoManager()->undo();
    QVERIFY(screen.journal().isEmpty());
    screen.page()->undoManager()->redo();
    QCOMPARE(screen.journal().strokes.size(), size_t(1));
    screen.drawOnPage({100, 500}, {300, 600});
    QCOMPARE(screen.journal().strokes.size(), size_t(2));
  }

  // After a save the journal holds nothing; undoing a stroke the save stored
  // is journaled as the picture without it.
  void aSaveEmptiesTheJournal() {
    Screen screen;
    screen.drawOnPage({100, 200}, {400, 260});
    QVERIFY(screen.page()->savePageData());
    QVERIFY(screen.journal().isEmpty());
    QVERIFY(!QFileInfo::exists(screen.page()->notePage()->journalPath()));
    screen.page()->undoManager()->undo();
    const PageJournal::Replay replay = screen.journal();
    QVERIFY(replay.strokes.empty());
    QVERIFY(!replay.picture.isNull());
    QCOMPARE(qAlpha(replay.picture.pixel(QPoint(500, 460))), 0); // where the stroke was
  }

  void typedTextIsJournaledWithItsFile() {
    Screen screen;
    auto *box = new TextWidget(QRectF(100, 100, 300, 80));
    screen.page()->addWidget(box);
    box->setText(QStringLiteral("Grüße, typed"));
    QTRY_VERIFY(screen.journal().records.has_value());
    const PageJournal::Records records = *screen.journal().records;
    QCOMPARE(records.texts.size(), 1);
    QVERIFY(QString::fromUtf8(records.texts[0]).contains(QStringLiteral("Grüße, typed")));
    QCOMPARE(records.files.size(), 1);
    QVERIFY(records.files[0].first.endsWith(QLatin1String(".plist")));
  }

  // Records are journaled when a widget changes, at the next turn of the
  // event loop: there is no periodic check to wait for, and nothing runs
  // while nothing changes.
  void aWidgetChangeIsJournaledAtTheNextTurn() {
    Screen screen;
    auto *box = new TextWidget(QRectF(100, 100, 300, 80));
    screen.page()->addWidget(box);
    box->setText(QStringLiteral("at once"));
    QVERIFY(!screen.journal().records.has_value());
    QCoreApplication::processEvents();
    QVERIFY(screen.journal().records.has_value());
    QVERIFY(QString::fromUtf8(screen.journal().records->texts.value(0)).contains("at once"));
    QCoreApplication::processEvents();
    const QList<QTimer *> timers = screen.page()->journal()->findChildren<QTimer *>();
    QVERIFY(std::none_of(timers.cbegin(), timers.cend(),
                         [](const QTimer *timer) { return timer->isActive(); }));
  }
};

QUILL_TEST(PageJournalRecorderTest)
#include "PageJournalRecorderTest.moc"
