/*
 * Registers each widget kind once per run: the function-local static runs its lambda on the first
 * call only, so later calls do nothing.
 */
#include "WidgetKinds.h"

#include "EmojiWidget.h"
#include "PhotoWidget.h"
#include "RecordWidget.h"
#include "TextWidget.h"
#include "VideoWidget.h"

void WidgetKinds::registerAll() {
  static const bool registered = [] {
    TextWidget::registerKind();
    PhotoWidget::registerKind();
    RecordWidget::registerKind();
    EmojiWidget::registerKind();
    VideoWidget::registerKind();
    return true;
  }();
  (void)registered;
}
