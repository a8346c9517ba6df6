#pragma once

// How Qt WebEngine draws: with shared OpenGL contexts, or in software where
// the Qt Quick backend is "software" (offscreen tests, machines without
// OpenGL). Both must be chosen before the application object exists, so the
// choice is made as the program is loaded. A file of a static library is
// linked only when something in it is used, so every file that makes web
// views calls chooseWebEngineGraphics() too (as Q_INIT_RESOURCE is called
// for resources); after the first time it does nothing.
void chooseWebEngineGraphics();
