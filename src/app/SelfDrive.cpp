/*
 * Drives the running program through its own window for crash tests, reporting each save, write
 * and stroke as one stderr line. The constructor parents it to the delegate and starts the tick
 * timer on the first-screen signal. From then on step runs every few milliseconds: it skips ticks
 * while the editor saves or turns, installs a reporting save worker once per editor, and picks a
 * random move. Moves reach the page only through synthesized mouse and key events. reportWrites is
 * separate and static, so writes made before the window exists can be reported too.
 */
#include "SelfDrive.h"

#include "AppDelegate.h"

#include "common/AtomicFile.h"
#include "common/QNSwitch.h"
#include "editor/NotePageController.h"
#include "editor/NotePageView.h"
#include "editor/TextWidget.h"
#include "shell/QNNavigationController.h"
#include "shell/QNWindow.h"
#include "sketch/PopoverItem.h"
#include "sketch/SketchView.h"
#include "store/NoteBook.h"
#include "store/NotePage.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>
#include <cstdio>

namespace {
// Between moves the event loop runs, so paints, saves and curls go on as usual.
constexpr int kTickMs = 5;
// Caps forward turning: on the last page of a book with five or more pages, turn goes back
// instead, so the book stops growing.
constexpr int kMostPages = 5;
// Each write waits up to this long with its temporary file open, so that a
// kill lands inside writes often, as it would on a slow disk.
constexpr int kMostWritePauseMs = 12;

// Hex SHA-1 of the bytes, as the header's report lines describe.
QByteArray digest(const QByteArray &bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

// "-" stands for no page file or one that could not be opened, so every report line keeps the same
// number of fields.
QByteArray storedDigest(const QString &path) {
  QFile file(path);
  return path.isEmpty() || !file.open(QIODevice::ReadOnly) ? QByteArray("-")
                                                           : digest(file.readAll());
}

QByteArray shown(const QString &path) {
  return path.isEmpty() ? QByteArray("-") : QFile::encodeName(path);
}

// One write to the unbuffered stderr a line, so a kill never cuts one in two.
void report(const QByteArray &line) {
  const QByteArray whole = "drive: " + line + '\n';
  std::fwrite(whole.constData(), 1, size_t(whole.size()), stderr);
}

// Compares to "save begin": begin carries the digest of the bytes meant for the file, end the
// digest of what the file holds once the save returns.
void reportEnd(bool saved, const QString &pagePath) {
  report("save end " + QByteArray(saved ? "1 " : "0 ") + shown(pagePath) + ' ' +
         storedDigest(pagePath));
}
} // namespace

void SelfDrive::reportWrites() {
  // The first hook sleeps a random 0 to 11 ms and then returns true, so no write is ever failed;
  // it only lengthens the time a temporary file is open.
  setAtomicWriteHooks({[](const QString &path) {
                         report("write begin " + shown(path));
                         QThread::msleep(QRandomGenerator::global()->bounded(kMostWritePauseMs));
                         return true;
                       },
                       [](const QString &path, bool written) {
                         report("write end " + QByteArray(written ? "1 " : "0 ") + shown(path));
                       }});
}

// Owned by the delegate through the QObject parent, so main can create it with new and never
// delete it.
SelfDrive::SelfDrive(AppDelegate &delegate, quint32 seed)
    : QObject(&delegate), m_delegate(delegate), m_random(seed), m_ticks(new QTimer(this)) {
  m_ticks->setInterval(kTickMs);
  connect(m_ticks, &QTimer::timeout, this, &SelfDrive::step);
  // Ticks begin only once the first screen is laid out and animated, so no event lands on a
  // half-built window.
  connect(&delegate, &AppDelegate::firstScreenShown, m_ticks, qOverload<>(&QTimer::start));
}

NotePageController *SelfDrive::editor() const {
  // Null whenever the navigation's current screen is not the page editor; step checks for that
  // before any move.
  return qobject_cast<NotePageController *>(m_delegate.viewController()->currentController());
}

void SelfDrive::send(int type, const QPointF &scenePoint, Qt::MouseButton button,
                     Qt::MouseButtons buttons) {
  // Points are scene points; they are mapped into viewport coordinates, and to global ones for the
  // event, as a real mouse event would carry them.
  QWidget *viewport = m_delegate.window()->viewport();
  const QPointF local = m_delegate.window()->mapFromScene(scenePoint);
  QMouseEvent event(QEvent::Type(type), local, viewport->mapToGlobal(local), button, buttons,
                    Qt::NoModifier);
  QApplication::sendEvent(viewport, &event);
}

void SelfDrive::click(const QGraphicsItem *item) {
  // A control that is absent is skipped rather than clicked at a meaningless point.
  if (!item)
    return;
  const QPointF at = item->sceneBoundingRect().center();
  send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

void SelfDrive::dragOnPage(const QPointF &from, const QPointF &to) {
  NotePageView *page = editor()->pageView();
  // Takes page coordinates and needs an editor to be showing, which step has checked. With from
  // (0,0) and to (120,0) the moves land at 10, 20 and so on up to 120, then the release at 120.
  const QPointF a = page->mapToScene(from), b = page->mapToScene(to);
  send(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
  for (int i = 1; i <= 12; ++i)
    send(QEvent::MouseMove, a + (b - a) * (i / 12.0), Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
}

void SelfDrive::chooseTool(int tag) {
  NotePageController *page = editor();
  // Clicks the tool only when it is not already selected.
  if (page->selectedItem() != page->item(tag))
    click(page->item(tag));
  // Closes the shared popover so it does not cover the page for the next move.
  PopoverItem::sharedPopover()->dismiss(false);
}

void SelfDrive::step() {
  NotePageController *page = editor();
  // Waits out saves and turns so that no move overlaps one; the timer simply tries again on the
  // next tick.
  if (!page || page->isSaving() || page->isTurning())
    return;
  // m_watched is a QPointer, so a new or rebuilt editor compares unequal and gets the reporting
  // save worker too.
  if (m_watched != page) {
    m_watched = page;
    page->setSaveWorker([](const PageSaveJob &job) {
      report("save begin " + shown(job.pagePath) + ' ' +
             (job.pagePath.isEmpty() ? QByteArray("-") : digest(job.pageData)));
      const PageSaveJob::Result result = job.run();
      reportEnd(result.complete, job.pagePath);
      return result;
    });
  }
  // A read-only page takes no strokes or text, so this tick only switches modes.
  if (page->pageView()->isReadOnly()) {
    click(page->modeSwitchView());
    return;
  }
  // Out of ten values: 0 to 4 draw a stroke (half the moves), 5 adds text, 6 to 8 turn a page, 9
  // leaves the app.
  const quint32 move = m_random.bounded(10);
  if (move < 5)
    drawStroke();
  else if (move < 6)
    addText();
  else if (move < 9)
    turn();
  else
    leaveApp();
}

void SelfDrive::drawStroke() {
  chooseTool(NotePageController::kPenTag);
  const auto point = [this] {
    // Ends lie within x 40 to 719 and y 60 to 879 of the page's points.
    return QPointF(40 + m_random.bounded(680), 60 + m_random.bounded(820));
  };
  const QPointF from = point(), to = point();
  NotePageView *page = editor()->pageView();
  const size_t before = page->sketchView()->drawables().size();
  dragOnPage(from, to);
  // A drag that began on a widget moved it instead.
  if (page->sketchView()->drawables().size() > before && page->notePage())
    report(QStringLiteral("stroke %1 %2 %3 %4 %5")
               .arg(QString::fromLocal8Bit(shown(page->notePage()->dataPath())))
               .arg(from.x())
               .arg(from.y())
               .arg(to.x())
               .arg(to.y())
               .toLocal8Bit());
}

void SelfDrive::addText() {
  chooseTool(NotePageController::kTextTag);
  // The box is dragged out at 220 by 110 points from a corner within x 40 to 439 and y 60 to 759.
  const QPointF corner(40 + m_random.bounded(400), 60 + m_random.bounded(700));
  dragOnPage(corner, corner + QPointF(220, 110));
  auto *box = qobject_cast<TextWidget *>(editor()->pageView()->activeWidget());
  // No box became active, for instance when the drag began on an existing widget, so there is
  // nothing to type into.
  if (!box)
    return;
  box->textView()->setFocus();
  QWidget *viewport = m_delegate.window()->viewport();
  // Types 3 to 22 lowercase letters, each as a press and a release whose key code matches the
  // letter.
  const int letters = 3 + int(m_random.bounded(20));
  for (int i = 0; i < letters; ++i) {
    const QChar letter(char16_t(u'a' + m_random.bounded(26)));
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent key(type, Qt::Key_A + (letter.unicode() - u'a'), Qt::NoModifier, letter);
      QApplication::sendEvent(viewport, &key);
    }
  }
  // Goes back to the pen so the next stroke move starts from the usual tool.
  chooseTool(NotePageController::kPenTag);
}

void SelfDrive::turn() {
  NotePageController *page = editor();
  const int current = page->book()->currentPage();
  const bool atEnd = current >= page->book()->pageCount() - 1;
  // The first page always turns forward; otherwise a coin decides, except at the end of a book of
  // kMostPages or more, which turns back. With five pages and the fourth as current, the turn is
  // always back.
  const bool forward = current == 0 || (m_random.bounded(2) == 0 &&
                                        !(atEnd && page->book()->pageCount() >= kMostPages));
  click(forward ? page->nextPageButton() : page->prePageButton());
}

void SelfDrive::leaveApp() {
  NotePage *notePage = editor()->pageView()->notePage();
  const QString path = notePage ? notePage->dataPath() : QString();
  // Its digest is "-" because the bytes this save will write are not known here; only the end line
  // shows what the file holds.
  report("save begin " + shown(path) + " -");
  // What leaving the app does: a save on the main thread, done when this returns.
  reportEnd(editor()->savePage(), path);
}
