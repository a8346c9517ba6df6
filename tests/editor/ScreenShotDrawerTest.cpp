#include "EditorScreen.h"
#include "ManualAnimationDriver.h"
#include "QuillTest.h"

#include "common/SceneWidgetOverlay.h"
#include "common/ViewHelpers.h"
#include "editor/EditorBar.h"
#include "editor/ExcerptRoute.h"
#include "editor/NotePageController.h"
#include "editor/NotePageView.h"
#include "editor/ScreenShotTool.h"
#include "editor/ScreenShotView.h"
#include "excerpt/QNDrawerViewController.h"
#include "excerpt/QNWebView.h"
#include "excerpt/QNWebViewController.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The screenshot tool over the open drawer: its web page shows as a snapshot while the tool is on,
// so a rectangle can be dragged over it and the picture holds what the drawer shows.
class ScreenShotDrawerTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { QNWebViewController::setStartPage(QUrl()); }
  void init() {
    QuillTest::failOnUnexpectedWarnings();
    QVERIFY(home.isValid());
  }

  void aRectangleOverTheDrawerCutsFromTheDrawer() {
    EditorScreen screen(home.path());
    screen.page()->setReadOnly(false);
    // WebEngine says, as its first view shows, that it draws in software here.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("graphics backend"));
    screen.tap(screen.editor->item(EditorBar::kExcerptTag));
    animations.advance(1000);
    QTest::qWait(500);
    QNDrawerViewController *drawer = screen.editor->excerptRoute()->drawer();
    QVERIFY(drawer && drawer->showing());
    auto *browser = qobject_cast<QNWebViewController *>(drawer->frontViewController());
    QVERIFY(browser);
    SceneWidgetOverlay *web = browser->webView()->overlay();
    QVERIFY(!web->isCovered());
    screen.tap(screen.editor->item(EditorBar::kScreenshotTag));
    QVERIFY(screen.editor->currentTool() == ScreenShotTool::sharedScreenShotTool());
    QVERIFY(web->isCovered());

    // From inside the web page to the drawer's left edge.
    const QRectF page = web->mapRectToItem(screen.editor, web->boundingRect());
    const QPointF from = page.center().toPoint();
    const QPointF to = from + QPointF(-180, 150);
    const QImage shown = screen.render();
    screen.input.drag(screen.editor->mapToScene(from), screen.editor->mapToScene(to));
    ScreenShotTool *tool = ScreenShotTool::sharedScreenShotTool();
    QVERIFY(tool->isRectangleShown());
    QCOMPARE(tool->screenShotView()->frame(), QRectF(from, to).normalized());
    QuillTest::keepSnapshot(screen.render(), "screenshot-tool-over-drawer");
    const QImage picture = tool->getSelectedImage();
    QCOMPARE(picture.size(), QSize(360, 300));
    // What the web page shows there, not the note page under the drawer.
    const QRectF rect = QRectF(from, to).normalized();
    const QRgb middle = picture.pixel(picture.width() / 2, picture.height() / 2);
    QCOMPARE(middle, shown.pixel(screen.editor->mapToScene(rect.center()).toPoint()));
    const QPointF onPage = screen.page()->mapFromItem(screen.editor, rect.center()) * 2;
    QVERIFY(middle != imageFromView(screen.page()).pixel(onPage.toPoint()));

    screen.tap(screen.editor->item(EditorBar::kScreenshotTag));
    QVERIFY(!web->isCovered());
  }

private:
  QTemporaryDir home;
  ManualAnimationDriver animations;
};

QUILL_TEST(ScreenShotDrawerTest)
#include "ScreenShotDrawerTest.moc"
