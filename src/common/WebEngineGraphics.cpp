/*
 * Makes the graphics choice for web views once per process, either at load time or on the first
 * call.
 */
#include "WebEngineGraphics.h"

#include <QCoreApplication>
#include <QQuickWindow>

void chooseWebEngineGraphics() {
  [[maybe_unused]] static const bool chosen = [] {
    if (qgetenv("QT_QUICK_BACKEND") == "software")
      QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    else
      QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
  }();
}

namespace {
// Runs during static initialisation of this file, before main() can create the application object.
[[maybe_unused]] const bool kChosenAtLoad = (chooseWebEngineGraphics(), true);
} // namespace
