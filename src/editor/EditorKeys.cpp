/*
 * Filters the key events of one watched graphics scene for the page editor and turns a few key
 * presses into signals. The checks run in a fixed order. While saving is true, every key event is
 * swallowed; after that only presses are examined. Ctrl+D is handled even while text is being
 * typed; otherwise a focused editable text keeps its keys. Next come undo and redo on an editable
 * page, and finally page turns and paste.
 */
#include "EditorKeys.h"

#include "NotePageView.h"
#include "sketch/UndoShortcut.h"

#include <QClipboard>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QKeyEvent>

namespace {
// Whether the key goes to a text being edited rather than to the editor.
bool typingInText(const QGraphicsScene *scene) {
  const auto *text = dynamic_cast<const QGraphicsTextItem *>(scene->focusItem());
  // The cast gives null when nothing has focus or the focus item is not a text item, so the key
  // goes to the editor.
  return text && (text->textInteractionFlags() & Qt::TextEditable);
}

bool isKey(const QEvent *event) {
  // ShortcutOverride is counted too, so that while saving, shortcuts are swallowed as well.
  return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
         event->type() == QEvent::ShortcutOverride;
}
} // namespace

EditorKeys::EditorKeys(NotePageView *page, std::function<bool()> saving, QObject *parent)
    : QObject(parent), m_page(page), m_saving(std::move(saving)) {}

EditorKeys::~EditorKeys() {
  // Detaches from the scene so it no longer filters into a destroyed object.
  watch(nullptr);
}

void EditorKeys::watch(QGraphicsScene *scene) {
  // m_scene is a QPointer, so a scene already destroyed reads as null and is skipped.
  if (m_scene)
    m_scene->removeEventFilter(this);
  m_scene = scene;
  if (scene)
    scene->installEventFilter(this);
}

bool EditorKeys::eventFilter(QObject *watched, QEvent *event) {
  if (watched != m_scene || !isKey(event))
    return false;
  if (m_saving())
    return true; // the page is being saved: no key reaches it
  // Releases and shortcut overrides pass through untouched once saving is over.
  if (event->type() != QEvent::KeyPress)
    return false;
  auto *key = static_cast<QKeyEvent *>(event);
  // Dictation goes into the text being edited as well.
  if (key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_D)) {
    Q_EMIT dictate();
    return true;
  }
  if (typingInText(m_scene))
    return false;
  if (!m_page->isReadOnly() && UndoShortcut::handleKeyPress(*key, *m_page->undoManager()))
    return true;
  if (key->key() == Qt::Key_PageDown)
    Q_EMIT nextPage();
  else if (key->key() == Qt::Key_PageUp)
    Q_EMIT prePage();
  else if (key->matches(QKeySequence::Paste))
    Q_EMIT paste(QGuiApplication::clipboard()->image());
  else
    return false;
  return true;
}
