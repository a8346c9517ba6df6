/*
 * A scene widget that lets a user pick a photo or movie from a library or from a camera, under a
 * navigation bar with a stack of screens. The root screen is the library or the camera view; both
 * are made on first use and swapped by setSourceType. Other screens, such as the filter screen,
 * are pushed on top, each with a title and an optional right-button action. The left button pops a
 * screen, or at the root tells the delegate of a cancel. Picked pictures and recorded movies reach
 * the delegate through deliver as info maps.
 */
#include "ImagePickerController.h"

#include "CameraCaptureView.h"
#include "ImageFilterViewController.h"
#include "ImagePickerControllerDelegate.h"
#include "PictureLibraryView.h"

#include "common/Localization.h"
#include "common/QNAlertView.h"
#include "common/QNButton.h"

#include <QPainter>
#include <QUrl>

namespace {
// Bar button size in points; barButton draws at twice that with device pixel ratio 2, so 72 by 30
// points become 144 by 60 pixels.
constexpr QSizeF kButton{72, 30};

QPixmap barButton(bool pressed) {
  QPixmap pixmap((kButton * 2).toSize());
  pixmap.setDevicePixelRatio(2);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(pressed ? QColor(50, 80, 170) : QColor(70, 110, 220));
  painter.drawRoundedRect(QRectF(QPointF(), kButton), 5, 5);
  return pixmap;
}

// Whether a folder kind means movies; this sets the camera's mode, the media type delivered and
// the texts shown.
bool movies(MediaFolder::Kind kind) {
  return kind == MediaFolder::Kind::Movies;
}
} // namespace

ImagePickerController::ImagePickerController(MediaFolder::Kind kind, QGraphicsItem *parent)
    : QGraphicsWidget(parent), m_kind(kind),
      m_left(new QNButton(barButton(false), barButton(true), this)),
      m_right(new QNButton(barButton(false), barButton(true), this)) {
  setFlag(ItemClipsChildrenToShape);
  m_left->setZValue(2);
  m_right->setZValue(2);
  connect(m_left, &QNButton::clicked, this, &ImagePickerController::leftPressed);
  connect(m_right, &QNButton::clicked, this, &ImagePickerController::rightPressed);
  // Sized before any view exists, since libraryView reads size() when it first builds the library.
  resize(popoverSize());
  // From here on the stack always holds a root entry, which setSourceType fills in;
  // popViewController never removes it.
  m_stack.append(Screen{});
  setSourceType(SourceType::PhotoLibrary);
}

ImagePickerController::~ImagePickerController() {
  // The camera is stopped here as well as whenever the library becomes the source.
  if (m_camera)
    m_camera->stop();
}

PictureLibraryView *ImagePickerController::libraryView() {
  if (!m_library) {
    m_library = new PictureLibraryView(this);
    m_library->setVisible(false);
    connect(m_library, &PictureLibraryView::picked, this, &ImagePickerController::deliver);
    connect(m_library, &PictureLibraryView::pictureRefused, this, &ImagePickerController::refuse);
    // The library sits below the bar; layoutScreens sets its final geometry.
    m_library->resize(size().width(), size().height() - kBarHeight);
    m_library->setKind(m_kind);
    m_library->setFolder(MediaFolder(m_kind).folder());
  }
  return m_library;
}

CameraCaptureView *ImagePickerController::cameraView() {
  if (!m_camera) {
    m_camera = new CameraCaptureView(this);
    m_camera->setVisible(false);
    m_camera->setRecordsMovies(movies(m_kind));
    // A capture is delivered with no path and a recording with no picture; deliver keeps whichever
    // one the kind needs.
    connect(m_camera, &CameraCaptureView::captured, this,
            [this](const QImage &picture) { deliver(picture, {}); });
    connect(m_camera, &CameraCaptureView::recorded, this,
            [this](const QString &path) { deliver({}, path); });
  }
  return m_camera;
}

void ImagePickerController::setSourceType(SourceType source) {
  // Pushed screens are popped first, so the new root shows with nothing over it.
  popToRootViewController();
  m_source = source;
  QGraphicsWidget *first = source == SourceType::Camera
                               ? static_cast<QGraphicsWidget *>(cameraView())
                               : static_cast<QGraphicsWidget *>(libraryView());
  // The other view may not exist yet; it is hidden only if it does.
  QGraphicsWidget *other = source == SourceType::Camera ? static_cast<QGraphicsWidget *>(m_library)
                                                        : static_cast<QGraphicsWidget *>(m_camera);
  if (other)
    other->setVisible(false);
  const QString library = movies(m_kind) ? QStringLiteral("Videos") : QStringLiteral("Photos");
  // The root entry has no right title or action, so refreshBar hides the right button there.
  m_stack.first() =
      Screen{first,
             localizedString(source == SourceType::Camera ? QStringLiteral("Camera") : library),
             {},
             {}};
  first->setVisible(true);
  // The camera runs only while it is the source; it is not created just to be stopped.
  if (m_camera) {
    if (source == SourceType::Camera)
      m_camera->start();
    else
      m_camera->stop();
  }
  layoutScreens();
  refreshBar();
}

void ImagePickerController::deliver(const QImage &picture, const QString &path) {
  // Without a delegate, picks are dropped.
  if (!m_delegate)
    return;
  // A movie picker delivers only paths and a picture picker only pictures; the other half and
  // empty values are ignored.
  if (movies(m_kind)) {
    if (!path.isEmpty())
      m_delegate->imagePickerController(
          this,
          {{QStringLiteral("UIImagePickerControllerMediaType"), QStringLiteral("public.movie")},
           {QStringLiteral("UIImagePickerControllerMediaURL"), QUrl::fromLocalFile(path)}});
    return;
  }
  if (!picture.isNull())
    m_delegate->imagePickerController(
        this, {{QStringLiteral("UIImagePickerControllerMediaType"), QStringLiteral("public.image")},
               {QStringLiteral("UIImagePickerControllerOriginalImage"), picture}});
}

void ImagePickerController::refuse() {
  QNAlertView::alertWithTitle(localizedString(movies(m_kind) ? QStringLiteral("NOT A MOVIE")
                                                             : QStringLiteral("NOT A PICTURE")),
                              {}, QNAlertTypeNotice);
}

void ImagePickerController::setNavigationBarHidden(bool hidden) {
  m_barHidden = hidden;
  layoutScreens();
  refreshBar();
}

void ImagePickerController::pushViewController(QGraphicsWidget *screen, const QString &title,
                                               const QString &rightButtonTitle,
                                               std::function<void()> rightAction) {
  // A null screen leaves the stack unchanged.
  if (!screen)
    return;
  // Only the top screen is visible; the one below comes back when this one is popped.
  if (QGraphicsWidget *below = topViewController())
    below->setVisible(false);
  // The picker becomes the screen's parent, so the screen is drawn inside it and laid out by
  // layoutScreens.
  screen->setParentItem(this);
  screen->setVisible(true);
  m_stack.append(Screen{screen, title, rightButtonTitle, std::move(rightAction)});
  layoutScreens();
  refreshBar();
}

ImageFilterViewController *
ImagePickerController::pushFilterScreen(const QVariantMap &info,
                                        ImageFilterViewControllerDelegate *delegate) {
  const QImage picture =
      info.value(QStringLiteral("UIImagePickerControllerOriginalImage")).value<QImage>();
  // Only a non-null image of media type public.image gets a filter screen; anything else answers
  // nullptr.
  if (info.value(QStringLiteral("UIImagePickerControllerMediaType")).toString() !=
          QStringLiteral("public.image") ||
      picture.isNull())
    return nullptr;
  // The filter screen's OK lives on the bar's right button, so the bar must show.
  setNavigationBarHidden(false);
  auto *filter = new ImageFilterViewController(picture);
  filter->setDelegate(delegate);
  // The action holds a guarded pointer, so pressing the right button after the screen is deleted
  // does nothing.
  const QPointer<ImageFilterViewController> target(filter);
  pushViewController(filter, filter->title(), filter->rightButtonTitle(), [target] {
    if (target)
      target->commit();
  });
  return filter;
}

void ImagePickerController::popViewController() {
  // The root never pops.
  if (m_stack.size() <= 1)
    return;
  const Screen top = m_stack.takeLast();
  if (top.view) {
    top.view->setVisible(false);
    // The deletion waits for the event loop, so code still running inside the screen can return
    // first.
    top.view->deleteLater();
  }
  if (QGraphicsWidget *shown = topViewController())
    shown->setVisible(true);
  // The remaining screens keep their geometry, so only the bar needs refreshing.
  refreshBar();
}

void ImagePickerController::popToRootViewController() {
  // Pops one screen at a time, so each is hidden and scheduled for deletion.
  while (m_stack.size() > 1)
    popViewController();
}

QGraphicsWidget *ImagePickerController::topViewController() const {
  // view may be null, so callers check it before use.
  return m_stack.isEmpty() ? nullptr : m_stack.last().view.data();
}

QString ImagePickerController::title() const {
  return m_stack.isEmpty() ? QString() : m_stack.last().title;
}

void ImagePickerController::leftPressed() {
  // Back on a pushed screen, Cancel at the root.
  if (m_stack.size() > 1) {
    popViewController();
    return;
  }
  if (m_delegate)
    m_delegate->imagePickerControllerDidCancel(this);
}

void ImagePickerController::rightPressed() {
  // Root entries carry no action, so the right button does nothing there.
  if (m_stack.size() > 1 && m_stack.last().rightAction) {
    // The action may close the picker: call a copy.
    const std::function<void()> action = m_stack.last().rightAction;
    action();
  }
}

void ImagePickerController::resizeEvent(QGraphicsSceneResizeEvent *event) {
  QGraphicsWidget::resizeEvent(event);
  layoutScreens();
  refreshBar();
}

void ImagePickerController::layoutScreens() {
  // Every screen, shown or hidden, gets the area below the bar, or the whole widget when the bar
  // is hidden.
  const qreal top = m_barHidden ? 0 : kBarHeight;
  const QRectF area(0, top, size().width(), size().height() - top);
  for (const Screen &screen : std::as_const(m_stack)) {
    if (screen.view)
      screen.view->setGeometry(area);
  }
  // Library and camera are laid out even when they are not in the stack, so a later source swap
  // finds them already sized.
  for (QGraphicsWidget *first :
       {static_cast<QGraphicsWidget *>(m_library), static_cast<QGraphicsWidget *>(m_camera)}) {
    if (first)
      first->setGeometry(area);
  }
}

void ImagePickerController::refreshBar() {
  const bool pushed = m_stack.size() > 1;
  m_left->setVisible(!m_barHidden);
  m_left->setTitle(localizedString(pushed ? QStringLiteral("Back") : QStringLiteral("Cancel")));
  m_left->setCenter(QPointF(8 + kButton.width() / 2, kBarHeight / 2));
  // Shown only on a pushed screen with a right title, such as the filter screen's OK.
  m_right->setVisible(!m_barHidden && pushed && !m_stack.last().rightTitle.isEmpty());
  if (pushed)
    m_right->setTitle(m_stack.last().rightTitle);
  // Both buttons sit 8 points in from their edges, centred in the bar; a 72-point button centres
  // 44 points from its edge.
  m_right->setCenter(QPointF(size().width() - 8 - kButton.width() / 2, kBarHeight / 2));
  update();
}

void ImagePickerController::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  painter->fillRect(rect(), QColor(250, 250, 248));
  if (m_barHidden)
    return;
  const QRectF bar(0, 0, size().width(), kBarHeight);
  painter->fillRect(bar, QColor(48, 48, 52));
  QFont font = painter->font();
  font.setPixelSize(17);
  font.setBold(true);
  painter->setFont(font);
  painter->setPen(Qt::white);
  // The title is centred between the buttons, leaving each button's width plus 12 points clear at
  // either side.
  painter->drawText(bar.adjusted(kButton.width() + 12, 0, -kButton.width() - 12, 0),
                    Qt::AlignCenter, title());
}
