#pragma once

#include "GrabSource.h"

#include <QList>

// The drawer's sources, in the list's order: the web browser.
QList<GrabSource> excerptSources();
