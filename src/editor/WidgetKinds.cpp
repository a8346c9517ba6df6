#include "WidgetKinds.h"

#include "PhotoWidget.h"
#include "RecordWidget.h"
#include "TextWidget.h"
#include "VideoWidget.h"

void WidgetKinds::registerAll() {
  static const bool registered = [] {
    TextWidget::registerKind();
    PhotoWidget::registerKind();
    RecordWidget::registerKind();
    VideoWidget::registerKind();
    return true;
  }();
  (void)registered;
}
