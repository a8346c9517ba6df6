#include "QuillTest.h"

#include "SketchTestScene.h"
#include "common/FolderPaths.h"
#include "sketch/DrawMarkStroke.h"
#include "sketch/DrawPathGroup.h"
#include "sketch/MarkPenTool.h"
#include "sketch/PenTool.h"
#include "sketch/SketchView.h"
#include "sketch/ToolTouchAdapter.h"

#include <QTabletEvent>
#include <QTest>

namespace {
// A stroke that speeds up and slows down, so the width rule shows.
QList<QPointF> wavyStroke() {
  QList<QPointF> points{{100, 300}};
  qreal x = 100;
  for (const qreal step : {2, 3, 6, 12, 24, 36, 24, 12, 6, 3, 2, 1}) {
    x += step;
    points.append({x, 300 + step * 2});
  }
  return points;
}

// The samples a pen on a tablet gives for points, at one pressure and tilt.
void penStroke(NoteBookTool *tool, const QList<QPointF> &points, qreal pressure, qreal tilt = 0) {
  ToolTouchAdapter adapter;
  const QPointingDevice *pen = QPointingDevice::primaryPointingDevice();
  for (qsizetype i = 0; i < points.size(); ++i) {
    const QEvent::Type type = i == 0                   ? QEvent::TabletPress
                              : i == points.size() - 1 ? QEvent::TabletRelease
                                                       : QEvent::TabletMove;
    QTabletEvent event(type, pen, points[i], points[i], pressure, tilt, 0, 0, 0, 0, Qt::NoModifier,
                       type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton,
                       type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton);
    const QList<ToolTouch> samples = adapter.translate(&event);
    if (type == QEvent::TabletPress)
      tool->touchesBegan(samples);
    else if (type == QEvent::TabletMove)
      tool->touchesMoved(samples);
    else
      tool->touchesEnded(samples);
  }
}

// The widest piece of the committed pen stroke.
float widestPiece(SketchView *sketch) {
  const auto *group = dynamic_cast<const DrawPathGroup *>(sketch->drawables().back().get());
  float widest = 0;
  for (const DrawPathPtr &piece : group->paths())
    widest = qMax(widest, piece->lineWidth());
  return widest;
}
} // namespace

// A pen on a tablet: its pressure (and tilt) changes the pen's width and the
// marker's coat, while mouse and finger strokes keep their look to the pixel.
class PenPressureTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { setResourceFolder(QUILL_RESOURCE_DIR); }

  void init() {
    QuillTest::failOnUnexpectedWarnings();
    PenTool::sharedPenTool()->setStrokeWidth(6);
    PenTool::sharedPenTool()->setCurrentColor(Qt::black);
    MarkPenTool::sharedMarkPenTool()->setLineWidth(12);
    MarkPenTool::sharedMarkPenTool()->setCurrentColor(QColor::fromRgbF(0.4f, 0.5f, 0.6f, 0.5f));
  }

  // Pictures of these strokes were taken before pressure counted; they must not change.
  void mouseAndTouchStrokesKeepTheirPixels_data() {
    QTest::addColumn<bool>("touch");
    QTest::addColumn<QString>("picture");
    QTest::newRow("mouse") << false << "pen_mouse_stroke.png";
    QTest::newRow("touch") << true << "pen_touch_stroke.png";
  }

  void mouseAndTouchStrokesKeepTheirPixels() {
    QFETCH(bool, touch);
    QFETCH(QString, picture);
    SketchTestScene window;
    window.page().setActiveTool(PenTool::sharedPenTool());
    if (touch)
      window.touchStroke(wavyStroke());
    else
      window.mouseStroke(wavyStroke());
    const QImage shown = window.grabWindow().convertToFormat(QImage::Format_RGB32);
    QuillTest::keepSnapshot(shown, QFileInfo(picture).completeBaseName());
    const QImage expected = QImage(QStringLiteral(QUILL_TEST_DATA_DIR "/") + picture)
                                .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown, expected);
  }

  void penWidthFollowsPressureAndTilt_data() {
    QTest::addColumn<qreal>("pressure");
    QTest::addColumn<qreal>("tilt");
    QTest::addColumn<float>("widest");
    // The stroke's widest piece by the speed rule alone is 0.8 of the pen's width, 4.8.
    QTest::newRow("light") << 0.1 << 0.0 << 4.8f * 0.52f;
    QTest::newRow("half") << 0.5 << 0.0 << 4.8f;
    QTest::newRow("firm") << 1.0 << 0.0 << 4.8f * 1.6f;
    QTest::newRow("half, leaning 60 degrees") << 0.5 << 60.0 << 4.8f * 1.5f;
  }

  void penWidthFollowsPressureAndTilt() {
    QFETCH(qreal, pressure);
    QFETCH(qreal, tilt);
    QFETCH(float, widest);
    SketchTestScene window;
    window.page().setActiveTool(PenTool::sharedPenTool());
    penStroke(PenTool::sharedPenTool(), wavyStroke(), pressure, tilt);
    QCOMPARE(widestPiece(window.page().sketchView()), widest);
  }

  // The same stroke at two pressures: the firmer one covers more of the page.
  void firmerPenDrawsWiderInk() {
    int inked[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
      SketchTestScene window;
      window.page().setActiveTool(PenTool::sharedPenTool());
      penStroke(PenTool::sharedPenTool(), wavyStroke(), i == 0 ? 0.2 : 0.9);
      const QImage shown = window.grabWindow();
      for (int y = 250; y < 400; ++y) {
        for (int x = 80; x < 260; ++x)
          inked[i] += qGray(shown.pixel(x, y)) < 128;
      }
    }
    QVERIFY2(inked[1] > inked[0] * 2,
             qPrintable(QStringLiteral("%1 %2").arg(inked[0]).arg(inked[1])));
  }

  void markerCoatFollowsTheFirmestPress() {
    SketchTestScene window;
    MarkPenTool *marker = MarkPenTool::sharedMarkPenTool();
    window.page().setActiveTool(marker);
    penStroke(marker, wavyStroke(), 0.2);
    const auto *light =
        dynamic_cast<const DrawMarkStroke *>(window.page().sketchView()->drawables().back().get());
    const qreal alpha = marker->currentColor().alphaF();
    QCOMPARE(light->opacity(), alpha * (0.3 + 0.7 * 0.2));
    penStroke(marker, wavyStroke(), 1.0);
    const auto *firm =
        dynamic_cast<const DrawMarkStroke *>(window.page().sketchView()->drawables().back().get());
    QCOMPARE(firm->opacity(), alpha);
  }
};

QUILL_TEST(PenPressureTest)
#include "PenPressureTest.moc"
