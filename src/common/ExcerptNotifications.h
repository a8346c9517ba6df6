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

// A text clip: kExcerptTextKey (QString) and kExcerptPositionKey (QPointF, the new text box's
// starting centre, in scene coordinates).
inline const QString kWebviewExtractTextNotification =
    QStringLiteral("WebviewExtractTextNotification");
inline const QString kExcerptTextKey = QStringLiteral("text");
inline const QString kExcerptPositionKey = QStringLiteral("position");

// A video clip: the video's address, the page's address and title (QString each) and
// kExcerptPositionKey.
inline const QString kWebviewExtractVideoNotification =
    QStringLiteral("WebviewExtractVideoNotification");
inline const QString kExcerptVideoURLKey = QStringLiteral("kVieoURL");
inline const QString kExcerptWebPageURLKey = QStringLiteral("kWebPageURL");
inline const QString kExcerptWebPageTitleKey = QStringLiteral("kWebPageTitle");

// Opening a web address in the drawer's browser: kExcerptURLKey (QString, an absolute address).
// The editor and the video dialog post the first to the source list, which passes it on to the
// browser as the second.
inline const QString kExcerptOpenWebURLNotification =
    QStringLiteral("ExcerptOpenWebURLNotification");
inline const QString kQNWebViewOpenURLNotification = QStringLiteral("QNWebViewOpenURLNotification");
inline const QString kExcerptURLKey = QStringLiteral("url");

// A tapped web address in a widget on the page (a text box's or a video title's link, or the
// web page a video names): posted by the widget (as a NoteBookWidget, the object) with
// kExcerptURLKey; the page editor showing that widget opens it in the drawer.
inline const QString kTextLinkTappedNotification = QStringLiteral("TextLinkTappedNotification");

// A timeline row's picture dragged out of the reader: posted by the row on every move and when
// the drag ends or is cancelled, with kWeiboPreViewCellExtractedPhotoKey (the lifted picture as
// a QObject, a scene item at the top of the scene). Whoever hears the end takes the picture.
inline const QString kWeiboPreViewCellExtractPhotoMovedNotifi =
    QStringLiteral("WeiboPreViewCellExtractPhotoMovedNotifi");
inline const QString kWeiboPreViewCellExtractPhotoDoneNotifi =
    QStringLiteral("WeiboPreViewCellExtractPhotoDoneNotifi");
inline const QString kWeiboPreViewCellExtractedPhotoKey =
    QStringLiteral("kWeiboPreViewCellExtractedPhoto");
