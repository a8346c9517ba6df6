#include "EditorScreen.h"
#include "FedAudioCapture.h"
#include "ManualAnimationDriver.h"
#include "QuillTest.h"
#include "ReadSpeech.h"
#include "SceneInput.h"

#include "common/FolderPaths.h"
#include "common/QNAlertCenter.h"
#include "common/QNAlertView.h"
#include "common/QNButton.h"
#include "common/QNSwitch.h"
#include "editor/NotePageController.h"
#include "editor/NotePageView.h"
#include "editor/TextTool.h"
#include "editor/TextToolSetController.h"
#include "editor/TextWidget.h"
#include "media/AudioRecorder.h"
#include "media/ListeningDialog.h"
#include "media/VoiceRecognizeView.h"
#include "sketch/PanelButton.h"
#include "sketch/PopoverItem.h"
#include "store/NoteBook.h"
#include "store/StyledTextDocument.h"

#include <QDeadlineTimer>
#include <QFontMetricsF>
#include <QGraphicsTextItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <optional>

namespace {
constexpr int kRecognizeMs = 60000;

// A home folder of the test's own, made before the editor.
struct OwnHome {
  QTemporaryDir home;
};

// The editor on a new notebook with its window active, so that keys reach
// it; a dictation still listening at the end is called off.
struct DictationScreen : OwnHome, EditorScreen {
  DictationScreen() : EditorScreen(home.path()) {
    view.activateWindow();
    (void)QTest::qWaitForWindowActive(&view);
  }
  ~DictationScreen() {
    VoiceRecognizeView::sharedVoiceRecognizeView()->cancel();
    VoiceRecognizeView::sharedVoiceRecognizeView()->dismissAnimated(false);
  }

  QPointF onPage(const QPointF &point) const { return page()->mapToScene(point); }
  void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&view, Qt::Key(key), modifiers);
  }
  QList<TextWidget *> boxes() const {
    QList<TextWidget *> found;
    for (NoteBookWidget *widget : page()->widgets())
      if (auto *box = qobject_cast<TextWidget *>(widget))
        found.append(box);
    return found;
  }
};
} // namespace

// Dictation in the real editor: Ctrl+D or the microphone of the text
// settings, a recording of read speech fed as the microphone, Done, and the
// words land on the page.
class DictationRouteTest : public QObject {
  Q_OBJECT
private:
  std::vector<ReadSentence> m_sentences;
  std::unique_ptr<ManualAnimationDriver> m_clock;
  std::unique_ptr<DictationScreen> m_screen;
  std::optional<FedAudioCapture::Install> m_microphone;
  QFont m_toolFont;

  VoiceRecognizeView *overlay() const { return VoiceRecognizeView::sharedVoiceRecognizeView(); }
  bool overlayShown() const { return overlay()->scene() == &m_screen->scene; }

  void makeEditable() {
    m_screen->tap(m_screen->editor->modeSwitchView());
    QVERIFY(!m_screen->page()->isReadOnly());
  }
  // A text box made with the text tool by a double tap, with text typed in.
  TextWidget *typedBox(const QString &text) {
    m_screen->tap(m_screen->editor->item(NotePageController::kTextTag));
    PopoverItem::sharedPopover()->dismiss(false);
    m_screen->input.doubleClick(m_screen->onPage({120, 200}));
    auto *box = qobject_cast<TextWidget *>(m_screen->page()->activeWidget());
    if (!box || !box->isEditing())
      return nullptr;
    QTest::keyClicks(&m_screen->view, text);
    return box;
  }
  // The overlay has popped in: speaks the sentence, taps Done and waits for
  // the overlay to have gone.
  bool dictate(const ReadSentence &sentence) {
    m_clock->advance(500);
    if (!overlayShown() || !FedAudioCapture::last())
      return false;
    QuillTest::keepSnapshot(m_screen->render(), QStringLiteral("dictation-on-editor"));
    FedAudioCapture::last()->feed(sentence.samples);
    m_screen->tap(overlay()->dialog()->doneButton());
    QDeadlineTimer deadline(kRecognizeMs);
    while (overlay()->isListening() && !deadline.hasExpired())
      QTest::qWait(20);
    m_clock->advance(300);
    return !overlay()->isListening() && !overlayShown();
  }
  static void verifyHeard(const QString &said, const QString &text) {
    QVERIFY2(wordsRecognized(said, text) * 2 >= wordCount(said),
             qPrintable(QStringLiteral("heard \"%1\" for \"%2\"").arg(text, said)));
  }

private Q_SLOTS:
  void initTestCase() {
    setResourceFolder(QUILL_RESOURCE_DIR);
    m_sentences = readSentences();
    m_toolFont = TextTool::sharedTextTool()->font();
    QVERIFY2(!m_sentences.empty(), readSpeechFolder);
  }
  void init() {
    QuillTest::failOnUnexpectedWarnings();
    m_clock = std::make_unique<ManualAnimationDriver>();
    m_microphone.emplace();
    m_screen = std::make_unique<DictationScreen>();
  }
  void cleanup() {
    m_screen.reset();
    // A chosen box gives the shared tool its style.
    TextTool::sharedTextTool()->setTextColor(Qt::black);
    TextTool::sharedTextTool()->setFont(m_toolFont);
    m_microphone.reset();
    m_clock.reset();
  }

  // Ctrl+D while a box is edited puts the words at its cursor, in place of
  // the selection; a box that is only chosen takes them at its end. Spaces
  // keep them apart from the words around them, and the cursor ends after them.
  void ctrlDInsertsIntoTheActiveBox_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("keys"); // pressed after typing, with Shift when negative
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addRow("at the cursor") << "Dear diary" << QList<int>{} << true << "Dear diary "
                                   << "";
    const int left = Qt::Key_Left;
    QTest::addRow("in place of the selection")
        << "one two three" << QList<int>{left, left, left, left, left, left, -left, -left, -left}
        << true << "one "
        << " three";
    QTest::addRow("chosen box, at its end")
        << "Dear diary" << QList<int>{Qt::Key_Home} << false << "Dear diary "
        << "";
  }
  void ctrlDInsertsIntoTheActiveBox() {
    QFETCH(QString, typed);
    QFETCH(QList<int>, keys);
    QFETCH(bool, editing);
    QFETCH(QString, before);
    QFETCH(QString, after);
    makeEditable();
    TextWidget *box = typedBox(typed);
    QVERIFY(box);
    for (int key : keys)
      m_screen->key(std::abs(key), key < 0 ? Qt::ShiftModifier : Qt::NoModifier);
    if (!editing) {
      // Away from the box, then one tap on it: chosen, not edited.
      m_screen->input.click(m_screen->onPage({600, 800}));
      m_screen->input.click(box->sceneBoundingRect().center());
      QCOMPARE(m_screen->page()->activeWidget(), box);
      QVERIFY(!box->isEditing());
    }
    const ReadSentence &sentence = m_sentences[4];
    m_screen->key(Qt::Key_D, Qt::ControlModifier);
    QVERIFY(overlayShown());
    QVERIFY(dictate(sentence));

    const QString text = box->text();
    QVERIFY2(text.startsWith(before) && text.endsWith(after) &&
                 text.size() > before.size() + after.size(),
             qPrintable(text));
    const QString heard = text.mid(before.size(), text.size() - before.size() - after.size());
    QCOMPARE(heard, heard.trimmed());
    verifyHeard(sentence.transcription, heard);
    const QTextCursor cursor = box->textView()->textCursor();
    QVERIFY(!cursor.hasSelection());
    QCOMPARE(cursor.position(), before.size() + heard.size());
    QCOMPARE(m_screen->boxes().size(), 1);
    QCOMPARE(box->isEditing(), editing);
    if (editing) {
      // The box still has the keys.
      QTest::keyClicks(&m_screen->view, QStringLiteral("!"));
      QCOMPARE(box->text(), before + heard + u'!' + after);
    }
  }

  // With no text box chosen the words become a new box of the text tool's
  // colour in the 14-point font, as wide as the words plus 40, centred on the
  // page and undoable; a read-only page turns editable for it.
  void withoutABoxTheWordsMakeOne_data() {
    QTest::addColumn<bool>("fromMicrophone");
    QTest::addRow("microphone of the text settings") << true;
    QTest::addRow("Ctrl+D on a read-only page") << false;
  }
  void withoutABoxTheWordsMakeOne() {
    QFETCH(bool, fromMicrophone);
    const QColor colour(200, 30, 30);
    TextTool::sharedTextTool()->setTextColor(colour);
    if (fromMicrophone) {
      makeEditable();
      m_screen->tap(m_screen->editor->item(NotePageController::kTextTag));
      m_clock->advance(500);
      auto *panel =
          dynamic_cast<TextToolSetController *>(PopoverItem::sharedPopover()->contentItem());
      QVERIFY(panel);
      QuillTest::keepSnapshot(m_screen->render(), QStringLiteral("text-settings-microphone"));
      m_screen->tap(panel->microphoneButton());
    } else {
      QVERIFY(m_screen->page()->isReadOnly());
      m_screen->key(Qt::Key_D, Qt::ControlModifier);
    }
    const ReadSentence &sentence = m_sentences[1];
    QVERIFY(dictate(sentence));

    QVERIFY(!m_screen->page()->isReadOnly());
    QCOMPARE(m_screen->boxes().size(), 1);
    TextWidget *box = m_screen->boxes().first();
    QCOMPARE(m_screen->page()->activeWidget(), box);
    verifyHeard(sentence.transcription, box->text());
    QCOMPARE(box->font().pointSizeF(), 14.0);
    QCOMPARE(box->textColor(), colour);
    const QFontMetricsF metrics(StyledTextDocument::documentFont(box->font()));
    const qreal width =
        metrics.boundingRect(QRectF(0, 0, 500, 300), Qt::TextWordWrap, box->text()).width();
    QCOMPARE(box->size().width(), std::ceil(width) + 40);
    QVERIFY(box->size().width() <= 540);
    QCOMPARE(box->center(), m_screen->page()->boundingRect().center());
    m_screen->key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(m_screen->boxes().isEmpty());
  }

  // While the overlay shows, the editor's keys and the edited box hear
  // nothing: Page Down does not turn, typing does not type; Escape cancels and
  // leaves the box as it was, still edited.
  void keysStayWithTheOverlay() {
    makeEditable();
    TextWidget *box = typedBox(QStringLiteral("Dear diary"));
    QVERIFY(box);
    m_screen->key(Qt::Key_D, Qt::ControlModifier);
    m_clock->advance(500);
    QVERIFY(overlayShown());
    FedAudioCapture::last()->feed(m_sentences[2].samples);
    m_screen->key(Qt::Key_PageDown);
    QTest::keyClicks(&m_screen->view, QStringLiteral("xyz"));
    m_screen->key(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(m_screen->book->pageCount(), 1);
    QCOMPARE(box->text(), QStringLiteral("Dear diary"));
    m_screen->key(Qt::Key_Escape);
    QVERIFY(!overlay()->isListening());
    m_clock->advance(300);
    QVERIFY(!overlayShown());
    QCOMPARE(box->text(), QStringLiteral("Dear diary"));
    QTest::keyClicks(&m_screen->view, QStringLiteral("!"));
    QCOMPARE(box->text(), QStringLiteral("Dear diary!"));
  }

  // A machine without a microphone: Ctrl+D shows the app's warning and no
  // overlay, the page is left as it was, and once a microphone is there
  // dictation opens again.
  void noMicrophoneWarns() {
    makeEditable();
    m_microphone.reset();
    {
      FedAudioCapture::Install none{AudioCapture::Start::NoInput};
      m_screen->key(Qt::Key_D, Qt::ControlModifier);
      QVERIFY(!overlayShown());
      QVERIFY(!overlay()->isListening());
      const QList<QNAlertView *> alerts = QNAlertCenter::sharedQNAlertCenter().alerts();
      QCOMPARE(alerts.size(), 1);
      QCOMPARE(alerts.first()->tip(), AudioRecorder::noInputText());
      m_clock->advance(500);
      m_screen->tap(alerts.first()->confirmBtn());
      m_clock->advance(300);
      QVERIFY(QNAlertCenter::sharedQNAlertCenter().alerts().isEmpty());
      QVERIFY(m_screen->boxes().isEmpty());
    }
    m_microphone.emplace();
    m_screen->key(Qt::Key_D, Qt::ControlModifier);
    m_clock->advance(500);
    QVERIFY(overlayShown());
    QVERIFY(overlay()->isListening());
  }
};

QUILL_TEST(DictationRouteTest)
#include "DictationRouteTest.moc"
