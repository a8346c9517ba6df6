/*
 * Offers the Weibo reader to the excerpt drawer under a localized title; choosing it pushes a new
 * timeline page.
 */
#include "WeiboExcerptSource.h"

#include "SinaWeiboViewController.h"
#include "common/Localization.h"
#include "excerpt/QNDrawerViewController.h"

GrabSource weiboExcerptSource() {
  return {localizedString(QStringLiteral("Weibo")), [](QNDrawerViewController &drawer) {
            drawer.pushController(new SinaWeiboViewController);
          }};
}
