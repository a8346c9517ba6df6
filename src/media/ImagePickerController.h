#pragma once

#include "MediaFolder.h"

#include <QGraphicsWidget>
#include <QImage>
#include <QPointer>
#include <QVariantMap>
#include <functional>

class CameraCaptureView;
class ImageFilterViewController;
class ImageFilterViewControllerDelegate;
class ImagePickerControllerDelegate;
class PictureLibraryView;
class QNButton;

// A picture or movie picker that a popover carries: the user's pictures or
// movies folder (PictureLibraryView) or the camera (CameraCaptureView, taking
// stills or recording movies) as its first screen, under a navigation bar of
// its own. A picked file that does not decode as the kind asks for shows a
// notice and reaches no delegate. The owner may push further screens onto
// it (the filter screen after a pick), each with the bar's title and an
// optional right button; the bar's left button goes back, or cancels on the
// first screen. One picker serves both sources: setSourceType switches the
// first screen and keeps the other for a later switch. The pushed screens are
// owned by the picker. A scene item; main thread.
class ImagePickerController : public QGraphicsWidget {
  Q_OBJECT
public:
  enum class SourceType { PhotoLibrary, Camera };
  static constexpr qreal kBarHeight = 44;
  static QSizeF popoverSize() { return {320, 480}; }

  explicit ImagePickerController(MediaFolder::Kind kind = MediaFolder::Kind::Pictures,
                                 QGraphicsItem *parent = nullptr);
  ~ImagePickerController() override;

  MediaFolder::Kind mediaKind() const { return m_kind; }
  SourceType sourceType() const { return m_source; }
  // Shows the first screen of source, back at the first screen; the camera
  // runs only while its screen is shown.
  void setSourceType(SourceType source);
  void setDelegate(ImagePickerControllerDelegate *delegate) { m_delegate = delegate; }

  PictureLibraryView *libraryView();
  CameraCaptureView *cameraView();

  void setNavigationBarHidden(bool hidden);
  bool isNavigationBarHidden() const { return m_barHidden; }
  // Takes ownership of screen and shows it over the current one.
  void pushViewController(QGraphicsWidget *screen, const QString &title,
                          const QString &rightButtonTitle = {},
                          std::function<void()> rightAction = {});
  // The picture a delegate was handed in info, shown in the filter screen
  // over the picker, with the bar's right button applying the look; the
  // filter screen reports to delegate. Null when info holds no picture.
  ImageFilterViewController *pushFilterScreen(const QVariantMap &info,
                                              ImageFilterViewControllerDelegate *delegate);
  void popViewController();
  void popToRootViewController();
  QGraphicsWidget *topViewController() const;
  int viewControllerCount() const { return int(m_stack.size()); }
  QString title() const;
  QNButton *leftButton() const { return m_left; }
  QNButton *rightButton() const { return m_right; }

  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
  void resizeEvent(QGraphicsSceneResizeEvent *event) override;

private:
  struct Screen {
    QPointer<QGraphicsWidget> view;
    QString title;
    QString rightTitle;
    std::function<void()> rightAction;
  };
  void layoutScreens();
  void refreshBar();
  void leftPressed();
  void rightPressed();
  void deliver(const QImage &picture, const QString &path);
  void refuse();

  MediaFolder::Kind m_kind;
  SourceType m_source = SourceType::PhotoLibrary;
  ImagePickerControllerDelegate *m_delegate = nullptr;
  PictureLibraryView *m_library = nullptr;
  CameraCaptureView *m_camera = nullptr;
  QList<Screen> m_stack; // the first screen first
  bool m_barHidden = false;
  QNButton *m_left;
  QNButton *m_right;
};
