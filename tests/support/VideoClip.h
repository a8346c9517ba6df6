#pragma once

#include <QSize>
#include <QString>

// Short movies made at test time by GStreamer's test source: frames frames at
// 10 a second of the colour-bar pattern, MPEG-4 video in an MP4 file at path.
// False when the file could not be made (the tools are missing).
namespace VideoClip {

bool make(const QString &path, int frames = 20, const QSize &size = QSize(160, 120));

} // namespace VideoClip
