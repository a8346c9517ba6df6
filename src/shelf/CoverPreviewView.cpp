/*
 * Builds and runs the new-notebook cover preview. The view paints the cover picture, or the plain
 * cover artwork when there is none. A name-plate item above it draws the title, year and date, and
 * title notifications update it. The photo buttons show an image picker in the shared popover, and
 * a picked image goes to the filter screen the picker pushes. A filtered image opens the framing
 * view, hides the buttons and closes the popover. Confirm or cancel hides the framing view and
 * shows the buttons again; confirm first sets the cover and runs coverUpdateAction.
 */
#include "CoverPreviewView.h"

#include "CoverCustomizeView.h"
#include "ShelfArtwork.h"

#include "common/DateHelpers.h"
#include "common/QNButton.h"
#include "media/ImageFilterViewController.h"
#include "media/ImagePickerController.h"
#include "media/VideoInputs.h"
#include "sketch/PopoverItem.h"

#include <QDateTime>
#include <QPainter>

namespace {
const QColor kInk(56, 37, 32);
constexpr qreal kButtonMargin = 5;
constexpr qreal kButtonSide = 40;

// Sized in pixels, which are the painter's logical units here, not typographic points.
QFont systemFont(int points) {
  QFont font;
  font.setPixelSize(points);
  return font;
}

QNButton *sourceButton(const char *name, QGraphicsItem *parent) {
  QNButton *button = ShelfArtwork::badgeButton(QString::fromLatin1(name), kButtonSide, parent);
  button->setZValue(2);
  return button;
}

// The name plate and its labels, laid over the cover and over a photo being
// framed; touches pass through it to the photo.
class NamePlate : public QGraphicsItem {
public:
  // The plate accepts no buttons, so presses fall to the items under it, such as the framing
  // photo. Its z of 1 keeps it above the framing view at z 0.
  explicit NamePlate(CoverPreviewView *preview) : QGraphicsItem(preview), m_preview(preview) {
    setAcceptedMouseButtons(Qt::NoButton);
    setZValue(1);
  }
  QRectF boundingRect() const override { return m_preview->rect(); }
  // The bounds follow the preview's rect, so each resize must announce a geometry change, or the
  // scene keeps the old bounds.
  void previewResized() { prepareGeometryChange(); }
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override {
    const QRectF bounds = boundingRect();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap plate = ShelfArtwork::icon(QStringLiteral("name_cover"));
    if (!plate.isNull())
      painter->drawPixmap(bounds, plate, plate.rect());
    painter->setPen(kInk);
    painter->setFont(systemFont(40));
    // Fixed boxes in preview coordinates: the title wraps in a 180×100 box on the left, and the
    // year and date sit in 100×30 boxes one above the other.
    painter->drawText(QRectF(25, 240, 180, 100),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, m_preview->title());
    painter->setFont(systemFont(26));
    painter->drawText(QRectF(200, 260, 100, 30), Qt::AlignCenter | Qt::TextWordWrap,
                      m_preview->yearText());
    painter->setFont(systemFont(30));
    painter->drawText(QRectF(200, 300, 100, 30), Qt::AlignCenter | Qt::TextWordWrap,
                      m_preview->dateText());
  }

private:
  CoverPreviewView *m_preview;
};
} // namespace

CoverPreviewView::CoverPreviewView(QGraphicsItem *parent)
    : QGraphicsWidget(parent), m_plate(new NamePlate(this)),
      m_albumButton(sourceButton("album_btn", this)),
      m_titleUpdates(QStringLiteral("bookCoverTitleUpdateNotifi"), nullptr, this,
                     [this](const Notification &note) {
                       // A notification with no "title" entry sets an empty title.
                       setTitle(note.userInfo.value(QStringLiteral("title")).toString());
                     }) {
  setFlag(ItemClipsChildrenToShape);
  const QDateTime now = QDateTime::currentDateTime();
  m_year = QString::number(now.date().year());
  m_date = stringWithSeperator(now, QStringLiteral("."), false);
  // Without a video input the camera button is never made; it stays null, and every use checks for
  // that.
  if (VideoInputs::available()) {
    m_cameraButton = sourceButton("camera_btn", this);
    connect(m_cameraButton, &QNButton::clicked, this, &CoverPreviewView::takePhoto);
  }
  connect(m_albumButton, &QNButton::clicked, this, &CoverPreviewView::photoAlbum);
}

CoverPreviewView::~CoverPreviewView() {
  // The popover may outlive the preview: it must not call back into it.
  if (auto *filter = qobject_cast<ImageFilterViewController *>(m_filter.data()))
    filter->setDelegate(nullptr);
  if (m_imagePicker) {
    m_imagePicker->setDelegate(nullptr);
    PopoverItem *popover = PopoverItem::sharedPopover();
    // The popover is dismissed only while it still carries this preview's picker; other content is
    // left alone.
    if (popover->contentItem() == m_imagePicker)
      popover->dismiss(false);
  }
}

void CoverPreviewView::setCover(const QImage &cover) {
  m_cover = cover;
  update();
}

void CoverPreviewView::setTitle(const QString &title) {
  m_title = title;
  m_plate->update();
}

bool CoverPreviewView::isFraming() const {
  return m_customize && m_customize->isVisible();
}

void CoverPreviewView::resizeEvent(QGraphicsSceneResizeEvent *event) {
  QGraphicsWidget::resizeEvent(event);
  static_cast<NamePlate *>(m_plate)->previewResized();
  // Buttons stack down the right edge from 5 points. Without a camera, the album button takes the
  // top place.
  qreal top = kButtonMargin;
  if (m_cameraButton) {
    m_cameraButton->setPos(size().width() - kButtonMargin - m_cameraButton->size().width(), top);
    top += m_cameraButton->size().height();
  }
  m_albumButton->setPos(size().width() - kButtonMargin - m_albumButton->size().width(), top);
  // Keeps the framing view covering the whole preview after a resize.
  if (m_customize)
    m_customize->setGeometry(rect());
}

void CoverPreviewView::takePhoto() {
  presentPicker(int(ImagePickerController::SourceType::Camera), m_cameraButton);
}

void CoverPreviewView::photoAlbum() {
  presentPicker(int(ImagePickerController::SourceType::PhotoLibrary), m_albumButton);
}

void CoverPreviewView::presentPicker(int source, QNButton *from) {
  // With no camera button, or while the preview is not in a scene, this does nothing.
  if (!from || !scene())
    return;
  // The shared popover owns what it carries and lets it go when it closes:
  // a picker is kept while the popover holds it and made anew after.
  PopoverItem *popover = PopoverItem::sharedPopover();
  if (!m_imagePicker) {
    m_imagePicker = new ImagePickerController;
    m_imagePicker->setDelegate(this);
  }
  // One picker serves both buttons, so its source is set on every presentation.
  m_imagePicker->setSourceType(ImagePickerController::SourceType(source));
  popover->setContentItem(m_imagePicker, ImagePickerController::popoverSize());
  popover->presentFromRect(from->mapRectToScene(from->boundingRect()), scene(), true);
}

void CoverPreviewView::imagePickerController(ImagePickerController *picker,
                                             const QVariantMap &info) {
  // Only a filter screen that was actually pushed is remembered, so the destructor can detach its
  // delegate.
  if (ImageFilterViewController *filter = picker->pushFilterScreen(info, this))
    m_filter = filter;
}

void CoverPreviewView::imagePickerControllerDidCancel(ImagePickerController *) {
  PopoverItem::sharedPopover()->dismiss(true);
}

void CoverPreviewView::filterController(ImageFilterViewController *, const QVariantMap &info) {
  const QImage picture = info.value(QStringLiteral("kFilteredImage")).value<QImage>();
  // A null filtered image skips the framing, but the popover is still closed below.
  if (!picture.isNull()) {
    if (!m_customize) {
      m_customize = new CoverCustomizeView(this);
      m_customize->setDelegate(this);
    }
    // Under the name plate and the labels, which show through onto the photo.
    m_customize->setZValue(0);
    m_customize->setGeometry(rect());
    m_customize->setImage(picture);
    m_customize->setVisible(true);
    // The photo buttons are hidden while framing, because at z 2 they would lie over the framing
    // view's own confirm and cancel in the same corner.
    setPhotoButtonsVisible(false);
  }
  PopoverItem *popover = PopoverItem::sharedPopover();
  if (popover->contentItem() == m_imagePicker)
    popover->dismiss(true);
  if (m_imagePicker)
    m_imagePicker->popToRootViewController();
}

void CoverPreviewView::coverCustomizeView(CoverCustomizeView *, const QImage &finishWithImage) {
  setCover(finishWithImage);
  // The action may be empty. It runs after the new cover is set and before framing ends.
  if (coverUpdateAction)
    coverUpdateAction();
  endFraming();
}

void CoverPreviewView::coverCustomizeViewCanceled(CoverCustomizeView *) {
  endFraming();
}

void CoverPreviewView::endFraming() {
  if (m_customize)
    m_customize->setVisible(false);
  setPhotoButtonsVisible(true);
}

void CoverPreviewView::setPhotoButtonsVisible(bool visible) {
  if (m_cameraButton)
    m_cameraButton->setVisible(visible);
  m_albumButton->setVisible(visible);
}

void CoverPreviewView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  const QRectF bounds = rect();
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  // The plain cover is asked for at the view's size but drawn from a source rectangle twice that,
  // treating the artwork as two pixels per point.
  if (m_cover.isNull())
    painter->drawPixmap(bounds, ShelfArtwork::plainCover(bounds.size()),
                        QRectF(QPointF(), bounds.size() * 2));
  else
    painter->drawImage(bounds, m_cover);
}
