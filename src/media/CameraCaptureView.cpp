/*
 * Runs the camera screen: start() builds a capture session joining the default camera, a still
 * capture, a video sink and, when movies are on, an MPEG-4/H.264 recorder, and stop() tears them
 * all down again. Frames reaching the sink become m_frame and a repaint, and paint() fits that
 * image into the area above the shutter band. The shutter either captures a still or starts or
 * ends a recording into a uniquely named temporary file, whose path goes out with recorded once
 * the recorder reports it stopped and the file exists. Each backend error is logged and passed on
 * with failed.
 */
#include "CameraCaptureView.h"

#include "VideoInputs.h"

#include "common/DiagnosticLog.h"
#include "common/FolderPaths.h"
#include "common/Localization.h"
#include "common/QNButton.h"

#include <QCamera>
#include <QCameraDevice>
#include <QFileInfo>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QPainter>
#include <QUuid>
#include <QVideoFrame>
#include <QVideoSink>

namespace {
constexpr qreal kShutter = 52;

QPixmap shutterPicture(bool pressed) {
  // Twice the size with a device pixel ratio of 2: the button keeps kShutter logical units but has
  // double the pixels, so it stays sharp on dense screens.
  QPixmap pixmap(QSize(kShutter, kShutter) * 2);
  pixmap.setDevicePixelRatio(2);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::white, 4));
  painter.setBrush(pressed ? QColor(200, 200, 200) : QColor(245, 245, 245));
  // Inset by 3 on each side, so the 4-wide pen, centred on the outline, stays inside the pixmap.
  painter.drawEllipse(QRectF(3, 3, kShutter - 6, kShutter - 6));
  return pixmap;
}
} // namespace

CameraCaptureView::CameraCaptureView(QGraphicsItem *parent)
    : QGraphicsWidget(parent),
      m_shutter(new QNButton(shutterPicture(false), shutterPicture(true), this)) {
  // Keeps child items such as the shutter from drawing outside the view's shape.
  setFlag(ItemClipsChildrenToShape);
  connect(m_shutter, &QNButton::clicked, this, &CameraCaptureView::takePicture);
}

CameraCaptureView::~CameraCaptureView() {
  // Members die in reverse order of declaration, which would drop the session last; stop() drops
  // it first and stops the camera and any recording beforehand.
  stop();
}

bool CameraCaptureView::isActive() const {
  return m_camera && m_camera->isActive();
}

bool CameraCaptureView::isRecording() const {
  return m_recorder && m_recorder->recorderState() == QMediaRecorder::RecordingState;
}

void CameraCaptureView::start() {
  // m_camera is set until stop(), so a second start() while running does nothing.
  if (m_camera || !VideoInputs::available())
    return;
  // The input may have gone since the camera was offered; a camera without a
  // device would only fail inside the media backend.
  const QCameraDevice device = QMediaDevices::defaultVideoInput();
  if (device.isNull()) {
    QUILL_LOG_ERROR("camera: start", "QMediaDevices", 0, "no video input");
    Q_EMIT failed(QStringLiteral("no video input"));
    return;
  }
  m_session = std::make_unique<QMediaCaptureSession>();
  m_camera = std::make_unique<QCamera>(device);
  m_capture = std::make_unique<QImageCapture>();
  m_sink = std::make_unique<QVideoSink>();
  m_session->setCamera(m_camera.get());
  m_session->setImageCapture(m_capture.get());
  m_session->setVideoSink(m_sink.get());
  if (m_recordsMovies) {
    m_recorder = std::make_unique<QMediaRecorder>();
    QMediaFormat format(QMediaFormat::MPEG4);
    format.setVideoCodec(QMediaFormat::VideoCodec::H264);
    m_recorder->setMediaFormat(format);
    m_session->setRecorder(m_recorder.get());
    connect(m_recorder.get(), &QMediaRecorder::recorderStateChanged, this,
            [this](QMediaRecorder::RecorderState state) {
              // Reached only for stops not made by stop(), which disconnects first; update() runs
              // on every change so the red recording dot follows the state.
              if (state == QMediaRecorder::StoppedState)
                recorderStopped();
              update();
            });
    connect(m_recorder.get(), &QMediaRecorder::errorOccurred, this,
            [this](QMediaRecorder::Error error, const QString &details) {
              QUILL_LOG_ERROR("camera: record", "QMediaRecorder", error, details);
              Q_EMIT failed(details);
            });
  }
  connect(m_sink.get(), &QVideoSink::videoFrameChanged, this, &CameraCaptureView::frameArrived);
  // The capture id is ignored; each still goes out with captured as soon as it arrives.
  connect(m_capture.get(), &QImageCapture::imageCaptured, this,
          [this](int, const QImage &picture) { Q_EMIT captured(picture); });
  connect(m_capture.get(), &QImageCapture::errorOccurred, this,
          [this](int, QImageCapture::Error error, const QString &details) {
            QUILL_LOG_ERROR("camera: capture", "QImageCapture", error, details);
            Q_EMIT failed(details);
          });
  connect(m_camera.get(), &QCamera::errorOccurred, this,
          [this](QCamera::Error error, const QString &details) {
            QUILL_LOG_ERROR("camera: start", "QCamera", error, details);
            Q_EMIT failed(details);
          });
  // The handlers above are connected before this call, so errors raised while starting still reach
  // failed.
  m_camera->start();
}

void CameraCaptureView::stop() {
  if (m_recorder) {
    // A movie cut short is no movie to hand over.
    m_recorder->disconnect(this);
    m_recorder->stop();
  }
  if (m_camera)
    m_camera->stop();
  // The session refers to the others: it goes first.
  m_session.reset();
  m_recorder.reset();
  m_capture.reset();
  m_sink.reset();
  m_camera.reset();
}

void CameraCaptureView::takePicture() {
  if (m_recorder) {
    // The shutter toggles: a second press stops, and the file is reported later through
    // recorderStateChanged, not here.
    if (isRecording()) {
      m_recorder->stop();
    } else {
      // A new UUID for each movie, so no take reuses an earlier one's name.
      m_recorder->setOutputLocation(QUrl::fromLocalFile(temporaryPathWithName(
          QStringLiteral("camera-") + QUuid::createUuid().toString(QUuid::WithoutBraces) +
          QStringLiteral(".mp4"))));
      m_recorder->record();
    }
    return;
  }
  // A press while the capture is not ready, such as while it is still busy with the last still, is
  // dropped rather than queued.
  if (m_capture && m_capture->isReadyForCapture())
    m_capture->capture();
}

void CameraCaptureView::recorderStopped() {
  // The location actually written can differ from the one set, and a recording that failed can
  // still stop, so the file is checked before it is reported.
  const QUrl written = m_recorder->actualLocation();
  if (written.isLocalFile() && QFileInfo::exists(written.toLocalFile()))
    Q_EMIT recorded(written.toLocalFile());
}

void CameraCaptureView::frameArrived(const QVideoFrame &frame) {
  // Each frame becomes a QImage on arrival, so paint() and viewfinderImage() work with a plain
  // image.
  m_frame = frame.toImage();
  update();
}

void CameraCaptureView::resizeEvent(QGraphicsSceneResizeEvent *event) {
  QGraphicsWidget::resizeEvent(event);
  // Centred in the bottom strip of height kShutterBand: a 400×600 view puts it at (200, 568).
  m_shutter->setCenter(QPointF(size().width() / 2, size().height() - kShutterBand / 2));
}

void CameraCaptureView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  painter->fillRect(rect(), Qt::black);
  // The viewfinder is everything above the shutter band.
  const QRectF finder(0, 0, size().width(), size().height() - kShutterBand);
  if (m_frame.isNull()) {
    painter->setPen(QColor(180, 180, 180));
    // Before the first frame, the text tells whether any camera exists at all.
    painter->drawText(finder, Qt::AlignCenter,
                      localizedString(VideoInputs::available() ? QStringLiteral("Starting Camera")
                                                               : QStringLiteral("No Camera")));
    return;
  }
  QSizeF shown = m_frame.size();
  // Kept in its shape: a 640×480 frame in a 400×536 finder scales to 400×300 and is centred,
  // leaving black bars above and below.
  shown.scale(finder.size(), Qt::KeepAspectRatio);
  QRectF target(QPointF(), shown);
  target.moveCenter(finder.center());
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->drawImage(target, m_frame);
  // A red dot 20 units in from the finder's top-right corner while a movie records.
  if (isRecording()) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(220, 40, 40));
    painter->drawEllipse(QPointF(finder.right() - 20, finder.top() + 20), 7, 7);
  }
}
