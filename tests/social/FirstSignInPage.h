#pragma once

#include "FakeHttpServer.h"
#include "social/SignInPanel.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QSignalSpy>
#include <QUrl>

// WebEngine says once per run, as its first page shows, how it draws (in software here): a test
// program of sign-in pages shows one first, so that no test meets that line. True once it loaded.
inline bool showFirstSignInPage() {
  FakeHttpServer page("<html><body>first</body></html>");
  QGraphicsScene scene(0, 0, 768, 1024);
  QGraphicsView view(&scene);
  view.show();
  SignInPanel *panel = SignInPanel::start(
      &scene, page.address(), QUrl(QStringLiteral("https://cb.example/callback")),
      [](const QUrl &) { return false; }, [](bool) {});
  QSignalSpy loaded(panel, &SignInPanel::loadFinished);
  const bool shown = loaded.wait(10000);
  delete panel;
  return shown;
}
