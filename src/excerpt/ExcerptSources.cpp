/*
 * Keeps one list of added sources and hands out a fresh copy, with the browser first, on each
 * call.
 */
#include "ExcerptSources.h"

#include "QNDrawerViewController.h"
#include "QNWebViewController.h"
#include "common/Localization.h"

namespace {
QList<GrabSource> &registeredSources() {
  // A function-local static made on first use and shared by every call.
  static QList<GrabSource> sources;
  return sources;
}
} // namespace

QList<GrabSource> excerptSources() {
  // The browser entry is built anew on each call, and its action pushes a new web controller into
  // the drawer it is given.
  return QList<GrabSource>{{localizedString(QStringLiteral("Browser")),
                            [](QNDrawerViewController &drawer) {
                              drawer.pushController(new QNWebViewController);
                            }}} +
         registeredSources();
}

void addExcerptSource(GrabSource source) {
  registeredSources().append(std::move(source));
}
