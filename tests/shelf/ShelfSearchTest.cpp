#include "QuillTest.h"
#include "ShelfFixture.h"

#include "editor/NotePageController.h"
#include "editor/NotePageView.h"
#include "editor/TextWidget.h"
#include "shelf/MyNotesViewController.h"
#include "shelf/ShelfSearchView.h"
#include "shell/QNNavigationController.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/NotePage.h"
#include "store/NoteSearchIndex.h"

#include <QGraphicsTextItem>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTextCursor>

namespace {
// Stores a text box on the notebook's page as the editor's save does.
void storeTextBox(const NoteBookPtr &book, int index, const QString &text) {
  const std::unique_ptr<NotePage> page = book->pageAtIndex(index);
  page->setRecordTexts({QJsonDocument(QJsonObject{{"className", "TextWidgetData"},
                                                  {"text", text},
                                                  {"center", "{300, 300}"},
                                                  {"size", "{300, 80}"}})
                            .toJson(QJsonDocument::Compact)});
  page->setPageEdited(true);
  QVERIFY(page->save());
}
} // namespace

// The search field on the shelf, used as a person uses it: typing into it
// on the real scene lists the pages that hold the words as they are typed,
// with the words marked, and a tap on a result opens the editor at that
// page with the words selected in their text box.
class ShelfSearchTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() {
    QuillTest::failOnUnexpectedWarnings();
    NotePageController::registerScreen();
  }

  void typingFindsAndATapOpensThePage() {
    ShelfFixture fixture(3);
    NoteBookManager &catalogue = NoteBookManager::sharedNoteBookManager();
    const NoteBookPtr book = catalogue.bookAtIndex(2);
    QVERIFY(book->addPages({"first", "second"}));
    fixture.shelf->searchIndex()->waitUntilSettled();
    storeTextBox(book, 1, QStringLiteral("Call the Piano tuner on Monday"));
    ShelfSearchView *search = fixture.shelf->searchView();

    fixture.input.click(search->field()->mapToScene(search->field()->boundingRect().center()));
    QTest::keyClicks(fixture.view.viewport(), "pia");
    QCOMPARE(search->query(), QStringLiteral("pia"));
    QCOMPARE(search->hits().size(), 1);
    QTest::keyClicks(fixture.view.viewport(), "no tu");
    QCOMPARE(search->hits().size(), 1);
    QCOMPARE(search->hits()[0].notebook, book->identifier());
    QCOMPARE(search->hits()[0].pageIndex, 1);
    // The match is drawn on its marker-yellow ground in the result's row.
    const QImage shot = fixture.render();
    const QRectF row = search->mapRectToScene(search->rowRect(0));
    int marked = 0;
    for (int x = int(row.left()); x < int(row.right()); x += 2)
      marked += shot.pixelColor(QPoint(x, int(row.top() + 40)) * 2) == QColor(255, 214, 92);
    QVERIFY2(marked > 10, qPrintable(QString::number(marked)));
    QuillTest::keepSnapshot(shot, "shelf-search");

    fixture.input.click(search->mapToScene(search->rowRect(0).center()));
    QVERIFY(fixture.waitForTransition());
    auto *editor = qobject_cast<NotePageController *>(fixture.navigation->currentController());
    QVERIFY(editor);
    QCOMPARE(editor->pageView()->notePage()->identifier(), QStringLiteral("second"));
    auto *box = qobject_cast<TextWidget *>(editor->pageView()->widgets().value(0));
    QVERIFY(box);
    QCOMPARE(box->textView()->textCursor().selectedText(), QStringLiteral("Piano tu"));
    QCOMPARE(search->query(), QString());
  }

  void aTitleResultOpensTheNotebookWhereItWas() {
    ShelfFixture fixture(3);
    fixture.shelf->searchIndex()->waitUntilSettled();
    ShelfSearchView *search = fixture.shelf->searchView();
    fixture.input.click(search->field()->mapToScene(search->field()->boundingRect().center()));
    QTest::keyClicks(fixture.view.viewport(), "NOTEBOOK 2");
    QCOMPARE(search->hits().size(), 1);
    QCOMPARE(search->hits()[0].pageIndex, -1);
    fixture.input.click(search->mapToScene(search->rowRect(0).center()));
    QVERIFY(fixture.waitForTransition());
    auto *editor = qobject_cast<NotePageController *>(fixture.navigation->currentController());
    QVERIFY(editor);
    QCOMPARE(editor->book(), NoteBookManager::sharedNoteBookManager().bookAtIndex(1).get());
  }
};

QUILL_TEST(ShelfSearchTest)
#include "ShelfSearchTest.moc"
