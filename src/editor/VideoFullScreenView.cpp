/*
 * Takes a video item from its widget, moves it onto a black sheet the size of the scene at a high
 * z value, and puts a Done button and a centred play button over it. The constructor records the
 * item's former parent, position and size before moving it. giveBack restores those three and
 * clears the pointer, so it acts at most once, whether it is called directly or from the
 * destructor. Presses on the sheet are accepted so they stay here, and a release emits
 * pausePressed only while the last setPlaying call said the movie plays.
 */
#include "VideoFullScreenView.h"

#include "EditorArtwork.h"
#include "common/ImageHelpers.h"
#include "common/Localization.h"
#include "common/QNButton.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsVideoItem>
#include <QPainter>

namespace {
// Above the page and its popovers, below the alerts.
constexpr qreal kZ = 20000;
constexpr QSizeF kDoneSize(80, 34);

// Draws the Done button's plate as a dark rounded rectangle with a faint white border, more opaque
// when pressed. The half-pixel inset keeps the 1-pixel pen inside the 80 by 34 pixmap.
QPixmap donePlate(bool pressed) {
  QPixmap pixmap = transparentPixmap(kDoneSize);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(255, 255, 255, 120), 1));
  painter.setBrush(QColor(40, 40, 44, pressed ? 255 : 200));
  painter.drawRoundedRect(QRectF(QPointF(0.5, 0.5), kDoneSize - QSizeF(1, 1)), 6, 6);
  return pixmap;
}
} // namespace

VideoFullScreenView::VideoFullScreenView(QGraphicsVideoItem *video, QGraphicsScene *scene)
    : m_video(video), m_videoParent(video->parentItem()), m_videoPos(video->pos()),
      m_videoSize(video->size()), m_area(scene->sceneRect()),
      m_done(new QNButton(donePlate(false), donePlate(true), this)),
      m_play(new QNButton(EditorArtwork::picture(QStringLiteral("play")), QPixmap(), this)) {
  setZValue(kZ);
  setAcceptedMouseButtons(Qt::LeftButton);
  scene->addItem(this);
  setPos(m_area.topLeft());
  // From here the video is a child of the sheet, so it draws above the black fill and fills the
  // whole scene area.
  video->setParentItem(this);
  video->setPos(0, 0);
  video->setSize(m_area.size());
  m_done->setTitle(localizedString(QStringLiteral("DONE")));
  m_done->setZValue(1);
  // Centring the button half its size in from the corner leaves a 16-pixel margin at the top left.
  m_done->setCenter(QPointF(16 + kDoneSize.width() / 2, 16 + kDoneSize.height() / 2));
  m_play->setZValue(1);
  m_play->setCenter(QPointF(m_area.width() / 2, m_area.height() / 2));
  connect(m_done, &QNButton::clicked, this, &VideoFullScreenView::done);
  connect(m_play, &QNButton::clicked, this, &VideoFullScreenView::playPressed);
}

VideoFullScreenView::~VideoFullScreenView() {
  giveBack();
}

void VideoFullScreenView::giveBack() {
  if (!m_video)
    return;
  m_video->setParentItem(m_videoParent);
  m_video->setPos(m_videoPos);
  m_video->setSize(m_videoSize);
  m_video = nullptr;
}

void VideoFullScreenView::setPlaying(bool playing) {
  m_playing = playing;
  m_play->setVisible(!playing);
}

QRectF VideoFullScreenView::boundingRect() const {
  return QRectF(QPointF(), m_area.size());
}

void VideoFullScreenView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  painter->fillRect(boundingRect(), Qt::black);
}

void VideoFullScreenView::mousePressEvent(QGraphicsSceneMouseEvent *event) {
  // Every touch stays with the full-screen player.
  event->accept();
}

void VideoFullScreenView::mouseReleaseEvent(QGraphicsSceneMouseEvent *) {
  if (m_playing)
    Q_EMIT pausePressed();
}
