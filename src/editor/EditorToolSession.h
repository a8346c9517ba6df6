#pragma once

class NoteBookTool;
class NoteBookToolDelegate;
class NotePageView;
class QGraphicsObject;

// The editor's one active tool on its page view. A switch puts the page in the
// screenshot mode for the screenshot tool only, shows the handwriting layer at
// full strength for a tool that draws ink, the screenshot tool and none and
// dims it for any other, gives the new tool the delegate before the old one
// deactivates, and times each tool's use. The page view and the delegate are
// not owned and outlive the session's use of them. Main thread.
class EditorToolSession {
public:
  EditorToolSession(NotePageView *page, NoteBookToolDelegate *delegate);

  NoteBookTool *currentTool() const { return m_current; }
  void setCurrentTool(NoteBookTool *tool);
  // The item a tool works in: the handwriting layer for a tool that draws ink, else the page.
  QGraphicsObject *viewForEdit(const NoteBookTool *tool) const;

private:
  NotePageView *m_page;
  NoteBookToolDelegate *m_delegate;
  NoteBookTool *m_current = nullptr;
};
