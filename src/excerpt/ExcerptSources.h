#pragma once

#include "GrabSource.h"

#include <QList>

// The drawer's sources, in the list's order: the web browser, then the sources registered.
QList<GrabSource> excerptSources();
// Adds a source after those there, for every drawer made later; the program registers its
// readers at start, so the drawer's library needs none of theirs. Main thread.
void addExcerptSource(GrabSource source);
