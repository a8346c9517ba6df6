#pragma once

#include "Drawable.h"

class UndoManager;

// What the sketch layer asks of the page view that owns it: the page's one
// undo manager, the undo bookkeeping hook, the page's change flags and the history's
// changes. The
// page view outlives its sketch view.
class SketchViewHost {
public:
  virtual ~SketchViewHost() = default;
  virtual UndoManager *undoManager() = 0;
  // Called once after every inverse call the sketch view registers.
  virtual void registUndoAction() = 0;
  virtual void setPageEdited(bool edited) = 0;
  virtual void setSketched(bool sketched) = 0;
  // An item joined or left the history (drawn, undone, redone).
  virtual void drawableAdded(const DrawablePtr &) {}
  virtual void drawableRemoved(const DrawablePtr &) {}
};
