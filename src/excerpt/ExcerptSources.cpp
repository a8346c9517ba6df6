#include "ExcerptSources.h"

#include "QNDrawerViewController.h"
#include "QNWebViewController.h"
#include "common/Localization.h"

QList<GrabSource> excerptSources() {
  return {{localizedString(QStringLiteral("Browser")),
           [](QNDrawerViewController &drawer) { drawer.pushController(new QNWebViewController); }}};
}
