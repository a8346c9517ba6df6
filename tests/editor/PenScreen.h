#pragma once

#include "EditorScreen.h"
#include "ManualAnimationDriver.h"

#include <QTemporaryDir>

class NotePageView;

// The editor on a new notebook of one page, made editable, the pen chosen, with
// the animation clock under the test's hand.
struct PenScreen {
  ManualAnimationDriver clock;
  QTemporaryDir home;
  EditorScreen s{home.path()};

  PenScreen() { s.choosePen(); }
  NotePageView *page() const { return s.page(); }
};
