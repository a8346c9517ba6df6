/*
 * Builds a test window: a frameless, scrollbar-free QGraphicsView over a scene that holds one page
 * item, which owns a sketch layer and a rewind gesture recogniser. Touches reaching the page are
 * turned into ToolTouch lists and go to the recogniser first, then to the active tool unless a
 * rewind is under way. The recogniser's delegate callbacks show a dial, cancel the tool's current
 * stroke and pass rotation to RewindUndoRule, which works on the page's undo manager and counts.
 * Key presses try UndoShortcut first, and a grab processes pending events first so the picture
 * shows the items as they now are.
 */
#include "SketchTestScene.h"

#include "sketch/NoteBookTool.h"
#include "sketch/QNRewindGestureRecognizer.h"
#include "sketch/QNRewindView.h"
#include "sketch/RewindUndoRule.h"
#include "sketch/SketchView.h"
#include "sketch/UndoShortcut.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTest>

// The sketch layer is a child item at the page's origin, and the recogniser is owned by the page
// through its unique_ptr.
TestPageItem::TestPageItem()
    : m_sketchView(new SketchView(QRectF(0, 0, 757, 910), this)),
      m_recognizer(std::make_unique<QNRewindGestureRecognizer>(this)) {
  m_sketchView->setNotePageView(this);
  m_recognizer->setRewindDelegate(this);
  // Without accepting touch events, sceneEvent would receive no touches for the adapter to
  // translate.
  setAcceptTouchEvents(true);
  setAcceptedMouseButtons(Qt::LeftButton);
  setFlag(ItemIsFocusable);
}

TestPageItem::~TestPageItem() {
  // The tools are shared instances that outlive this page, so the active one is deactivated when
  // the page goes.
  if (m_tool)
    m_tool->deactivate();
  m_undoManager.removeAllActions();
}

void TestPageItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  painter->fillRect(boundingRect(), QColor(252, 250, 240));
}

// The delegate is set before activate() so the tool can already reach the page while activating.
// The old tool is deactivated and detached only when it differs, so passing the active tool again
// just reactivates it. Passing null leaves no tool.
void TestPageItem::setActiveTool(NoteBookTool *tool) {
  if (tool)
    tool->setToolDelegate(this);
  if (m_tool && m_tool != tool) {
    m_tool->deactivate();
    m_tool->setToolDelegate(nullptr);
  }
  if (tool)
    tool->activate();
  m_tool = tool;
}

QGraphicsObject *TestPageItem::viewForEdit(NoteBookTool *) {
  return m_sketchView;
}

void TestPageItem::rewindGestureDidBegin(QNRewindGestureRecognizer *) {
  // The dial is made on the first rewind only: 260 by 260, centred on the page, and at z 10 so it
  // lies above the sketch layer.
  if (!m_rewindView) {
    m_rewindView = new QNRewindView(QRectF(0, 0, 260, 260), this);
    m_rewindView->setPos(boundingRect().center() - QPointF(130, 130));
    m_rewindView->setZValue(10);
  }
  if (m_tool)
    m_tool->cancel();
  m_rewinding = true;
  m_rewindView->show();
  RewindUndoRule::beginRewind(*m_rewindView, m_counts);
}

void TestPageItem::rewindGestureDidEnd(QNRewindGestureRecognizer *) {
  m_rewinding = false;
  m_rewindView->hide();
}

void TestPageItem::rewindGestureRotated(QNRewindGestureRecognizer *, float angle) {
  RewindUndoRule::applyRotation(*m_rewindView, m_undoManager, m_counts, angle);
}

bool TestPageItem::sceneEvent(QEvent *event) {
  const QList<ToolTouch> touches = m_adapter.translate(event);
  if (touches.isEmpty())
    return QGraphicsObject::sceneEvent(event);
  // The recogniser sees every touch, including those of a rewind; the tool is skipped while
  // m_rewinding is set, so the gesture's fingers draw nothing.
  m_recognizer->handleTouches(touches);
  if (m_tool && !m_rewinding)
    m_tool->handleTouches(touches);
  const ToolTouch::Phase phase = touches.first().phase;
  if ((phase == ToolTouch::Up || phase == ToolTouch::Cancel) && m_tool && m_tool->drawsInk())
    setSketched(true);
  // The touch is accepted so that later updates of the same touch keep coming to this item.
  event->accept();
  return true;
}

void TestPageItem::keyPressEvent(QKeyEvent *event) {
  if (!UndoShortcut::handleKeyPress(*event, m_undoManager))
    QGraphicsObject::keyPressEvent(event);
}

// The members are built in the order they are declared. m_view gets the already built scene, and
// the lambda can use m_page because it is set before m_input.
SketchTestScene::SketchTestScene()
    : m_view(std::make_unique<QGraphicsView>(&m_scene)), m_page(new TestPageItem),
      m_input(std::make_unique<SceneInput>(
          *m_view, [this](const QPointF &point) { return m_page->mapToScene(point); })) {
  m_scene.setSceneRect(0, 0, 768, 1024);
  m_scene.setBackgroundBrush(QColor(120, 120, 120));
  m_scene.addItem(m_page);
  m_page->setPos(0, 4);
  m_view->setFrameShape(QFrame::NoFrame);
  m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_view->setFixedSize(768, 1024);
  // The view turns touch on only for items that were in the scene when it was given the scene.
  m_view->viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
  m_view->show();
  m_view->activateWindow();
  // Key presses reach keyPressEvent only while the page has focus.
  m_scene.setFocusItem(m_page);
  if (!QTest::qWaitForWindowExposed(m_view.get()))
    qWarning("the test view was not exposed");
}

SketchTestScene::~SketchTestScene() = default;

QPoint SketchTestScene::toViewport(const QPointF &pagePoint) const {
  return m_input->viewportPoint(pagePoint);
}

void SketchTestScene::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(m_view->viewport(), key, modifiers);
}

void SketchTestScene::settle() {
  QCoreApplication::processEvents();
}

QImage SketchTestScene::grabWindow() {
  settle();
  return m_view->grab().toImage();
}
