#pragma once

#include <QGraphicsWidget>
#include <QImage>
#include <memory>

class QCamera;
class QImageCapture;
class QMediaCaptureSession;
class QMediaRecorder;
class QNButton;
class QVideoFrame;
class QVideoSink;

// The camera screen: the default video input's live picture fills the view
// (kept in its shape) over a shutter button; the shutter takes a still
// through QImageCapture and reports it with captured, or, when the view
// records movies, starts and stops a QMediaRecorder recording into the
// temporary folder and reports the finished file with recorded. The camera runs only
// between start() and stop() (and never without a video input, see
// VideoInputs); its errors are logged and reported with failed. A scene item;
// main thread.
class CameraCaptureView : public QGraphicsWidget {
  Q_OBJECT
public:
  static constexpr qreal kShutterBand = 64;

  explicit CameraCaptureView(QGraphicsItem *parent = nullptr);
  ~CameraCaptureView() override;

  // Movies instead of stills, from the next start() on.
  void setRecordsMovies(bool movies) { m_recordsMovies = movies; }
  bool recordsMovies() const { return m_recordsMovies; }
  void start();
  void stop();
  bool isActive() const;
  bool isRecording() const;
  // The latest live picture; null before the first one.
  QImage viewfinderImage() const { return m_frame; }
  QNButton *shutterButton() const { return m_shutter; }
  // The shutter: a still, or the start or end of a movie.
  void takePicture();

  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

Q_SIGNALS:
  void captured(const QImage &picture);
  void recorded(const QString &path);
  void failed(const QString &reason);

protected:
  void resizeEvent(QGraphicsSceneResizeEvent *event) override;

private:
  void frameArrived(const QVideoFrame &frame);
  void recorderStopped();

  std::unique_ptr<QMediaCaptureSession> m_session;
  std::unique_ptr<QCamera> m_camera;
  std::unique_ptr<QImageCapture> m_capture;
  std::unique_ptr<QMediaRecorder> m_recorder;
  std::unique_ptr<QVideoSink> m_sink;
  QImage m_frame;
  QNButton *m_shutter;
  bool m_recordsMovies = false;
};
