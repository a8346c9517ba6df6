#include "PenScreen.h"
#include "QuillTest.h"

#include "common/QNSwitch.h"
#include "editor/NotePageController.h"
#include "editor/NotePageView.h"
#include "sketch/SketchView.h"
#include "sketch/UndoManager.h"
#include "store/NotePage.h"

#include <QPointingDevice>
#include <QTabletEvent>
#include <QTest>

namespace {
struct Screen : PenScreen {

  // A pen on a tablet, as the platform reports one.
  static const QPointingDevice *pen() {
    static const QPointingDevice device(
        QStringLiteral("tablet pen"), 7, QInputDevice::DeviceType::Stylus,
        QPointingDevice::PointerType::Pen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure |
            QInputDevice::Capability::XTilt | QInputDevice::Capability::YTilt,
        1, 3);
    return &device;
  }
  // Sends the pen's event to the view's viewport at a scene point; true when it was taken.
  bool sendPen(QEvent::Type type, const QPointF &scenePoint, qreal pressure) {
    const QPointF local = s.view.mapFromScene(scenePoint);
    const Qt::MouseButton button = type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
    QTabletEvent event(type, pen(), local, s.view.viewport()->mapToGlobal(local), pressure, 0, 0, 0,
                       0, 0, Qt::NoModifier, button, buttons);
    QCoreApplication::sendEvent(s.view.viewport(), &event);
    return event.isAccepted();
  }
  // Pen down at the first point (the page's coordinates), moved through the others, lifted at the
  // last.
  void penStroke(const QList<QPointF> &points, qreal pressure) {
    for (qsizetype i = 0; i < points.size(); ++i) {
      const QEvent::Type type = i == 0                   ? QEvent::TabletPress
                                : i == points.size() - 1 ? QEvent::TabletRelease
                                                         : QEvent::TabletMove;
      QVERIFY(sendPen(type, page()->mapToScene(points[i]), pressure));
    }
  }
  void mouseStroke(const QList<QPointF> &points) {
    QList<QPointF> scenePoints;
    for (const QPointF &point : points)
      scenePoints.append(page()->mapToScene(point));
    s.input.stroke(scenePoints);
  }
  // The thickness of the ink crossing the page's column x near y, in rendered pixels.
  int inkThickness(const QImage &shot, qreal x, qreal y) const {
    const QPoint at = page()->mapToScene(QPointF(x, y)).toPoint();
    int dark = 0;
    for (int row = at.y() - 30; row <= at.y() + 30; ++row)
      dark += qGray(shot.pixel(at.x(), row)) < 128 ? 1 : 0;
    return dark;
  }
};

// A straight stroke across the page at height y, at an even pace.
QList<QPointF> line(qreal y) {
  QList<QPointF> points;
  for (qreal x = 150; x <= 550; x += 20)
    points.append({x, y});
  return points;
}
} // namespace

// A tablet pen on the editor's page, its events sent to the real view's
// viewport as the platform sends them: it draws with the pen's pressure,
// and what it draws is a stroke like any other.
class PageTabletRelayTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  // The pen's width follows its pressure; the mouse's stays as it was, that
  // of a pen pressed halfway.
  void pressureSetsTheWidth_data() {
    QTest::addColumn<qreal>("pressure");
    QTest::addColumn<int>("againstMouse"); // thinner -1, alike 0, thicker 1
    QTest::newRow("light") << 0.15 << -1;
    QTest::newRow("halfway") << 0.5 << 0;
    QTest::newRow("firm") << 1.0 << 1;
  }
  void pressureSetsTheWidth() {
    QFETCH(qreal, pressure);
    QFETCH(int, againstMouse);
    Screen screen;
    screen.mouseStroke(line(200));
    screen.penStroke(line(400), pressure);
    const QImage shot = screen.s.render();
    QuillTest::keepSnapshot(shot,
                            QStringLiteral("tablet-pressure-%1").arg(QTest::currentDataTag()));
    const int mouse = screen.inkThickness(shot, 350, 200);
    const int pen = screen.inkThickness(shot, 350, 400);
    QVERIFY2(mouse > 2, qPrintable(QString::number(mouse)));
    if (againstMouse == 0)
      QVERIFY2(qAbs(pen - mouse) <= 1, qPrintable(QStringLiteral("%1 %2").arg(pen).arg(mouse)));
    else
      QVERIFY2(againstMouse * (pen - mouse) >= 2,
               qPrintable(QStringLiteral("%1 %2").arg(pen).arg(mouse)));
  }

  // A pen stroke is one undoable step and is saved with the page.
  void aPenStrokeIsSavedAndUndone() {
    Screen screen;
    screen.penStroke(line(300), 0.8);
    QCOMPARE(screen.page()->undoCount(), 1);
    QVERIFY(screen.page()->needSave());
    QVERIFY(screen.page()->savePageData());
    const QImage stored = screen.page()->notePage()->sketchImage();
    QVERIFY(qAlpha(stored.pixel(2 * 350, 2 * 300)) > 0);
    QCOMPARE(qAlpha(stored.pixel(2 * 350, 2 * 500)), 0);
    screen.page()->undoManager()->undo();
    QCOMPARE(screen.inkThickness(screen.s.render(), 350, 300), 0);
  }

  // A pen that touches down off the page (on the editor's bar), or hovers
  // over it, is left to Qt, which makes mouse events of it; it draws nothing.
  void aPenOffThePageIsLeftToQt() {
    Screen screen;
    const QPointF onBar =
        screen.s.editor->item(NotePageController::kPenTag)->sceneBoundingRect().center();
    QVERIFY(!screen.sendPen(QEvent::TabletPress, onBar, 1));
    QVERIFY(!screen.sendPen(QEvent::TabletMove, screen.page()->mapToScene({300, 300}), 1));
    QVERIFY(!screen.sendPen(QEvent::TabletRelease, screen.page()->mapToScene({300, 300}), 1));
    QVERIFY(!screen.sendPen(QEvent::TabletMove, screen.page()->mapToScene({320, 320}), 0));
    QCOMPARE(screen.page()->undoCount(), 0);
    QCOMPARE(screen.inkThickness(screen.s.render(), 310, 310), 0);
  }
};

QUILL_TEST(PageTabletRelayTest)
#include "PageTabletRelayTest.moc"
