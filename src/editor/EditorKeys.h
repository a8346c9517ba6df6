#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class NotePageView;
class QGraphicsScene;

// The page editor's desktop keys, read on the scene while the editor shows:
// Page Down and Page Up turn the page, Ctrl+V pastes the clipboard's picture,
// and on an editable page the undo keys undo and redo; a text being edited
// keeps its keys. Ctrl+D asks for dictation, while editing a text too. While
// the page is being saved no key reaches the scene. The page view is not
// owned. Main thread.
class EditorKeys : public QObject {
  Q_OBJECT
public:
  // saving answers whether a save is under way.
  EditorKeys(NotePageView *page, std::function<bool()> saving, QObject *parent = nullptr);
  ~EditorKeys() override;

  // Reads the keys of scene from now on, or of none.
  void watch(QGraphicsScene *scene);

Q_SIGNALS:
  void nextPage();
  void prePage();
  void paste(const QVariant &object);
  void dictate();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  NotePageView *m_page;
  std::function<bool()> m_saving;
  QPointer<QGraphicsScene> m_scene;
};
