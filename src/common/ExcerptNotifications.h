#pragma once

#include <QString>

// The hand-over of clipped content to the note page, posted on the main thread by whatever shows
// the content (the browser, the picture preview). A picture comes with its userInfo keys
// kExcerptImageKey (QImage) and kExcerptFrameInWindowKey (QRectF, where it is shown, in scene
// coordinates), so the page can fly it in from there.
inline const QString kWebviewExtractImageNotification =
    QStringLiteral("WebviewExtractImageNotification");
inline const QString kExcerptImageKey = QStringLiteral("kImage");
inline const QString kExcerptFrameInWindowKey = QStringLiteral("kFrameInWindow");
