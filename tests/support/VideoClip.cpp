/*
 * Makes a short MP4 test movie by running a gst-launch-1.0 pipeline as a child process: test
 * source, raw-video caps, MPEG-4 encoder, MP4 muxer and file sink.
 */
#include "VideoClip.h"

#include <QFileInfo>
#include <QProcess>

namespace VideoClip {

bool make(const QString &path, int frames, const QSize &size) {
  QProcess gst;
  gst.start(QStringLiteral("gst-launch-1.0"),
            {QStringLiteral("-q"), QStringLiteral("videotestsrc"),
             QStringLiteral("num-buffers=%1").arg(frames), QStringLiteral("!"),
             QStringLiteral("video/x-raw,width=%1,height=%2,framerate=10/1")
                 .arg(size.width())
                 .arg(size.height()),
             QStringLiteral("!"), QStringLiteral("avenc_mpeg4"), QStringLiteral("!"),
             QStringLiteral("mp4mux"), QStringLiteral("!"), QStringLiteral("filesink"),
             QStringLiteral("location=") + path});
  // Waits at most 30 seconds; a missing program, a crash, a nonzero exit or an empty file all give
  // false.
  return gst.waitForFinished(30000) && gst.exitStatus() == QProcess::NormalExit &&
         gst.exitCode() == 0 && QFileInfo(path).size() > 0;
}

} // namespace VideoClip
