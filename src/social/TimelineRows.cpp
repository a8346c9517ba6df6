/*
 * Shows the network-failure notice that follow connects to a timeline's loadFailed signal, as a
 * localized alert.
 */
#include "TimelineRows.h"

#include "common/Localization.h"
#include "common/QNAlertView.h"

void TimelineRows::showLoadFailed() {
  QNAlertView::alertWithTitle(localizedString(QStringLiteral("TIP")),
                              localizedString(QStringLiteral("NetWork Fail")), QNAlertTypeNotice);
}
