/*
 * Shows a movie in a player of fixed size on the page, with an optional title under it, and plays
 * a local file or a web address through a media player that is made only when needed. A picked
 * local file is first copied into the temporary folder under a new name; after the page is saved,
 * filesSaved moves the path to the copy in the resource folder. The first paint queues the
 * player's creation and, for a local file, a read of the first frame on a worker to serve as a
 * poster. Changes of playback state drive the play button, the poster and the full-screen view,
 * which borrows the video item until exitFullScreen gives it back. Touches tell a tap, which opens
 * a title link or pauses, from a hold, which offers the delete menu; a drag past the slop cancels
 * both.
 */
#include "VideoWidget.h"

#include "EditMenuBar.h"
#include "EditorArtwork.h"
#include "VideoFullScreenView.h"
#include "WidgetFileName.h"
#include "WidgetFiles.h"
#include "common/DiagnosticLog.h"
#include "common/ExcerptNotifications.h"
#include "common/FolderPaths.h"
#include "common/Localization.h"
#include "common/NotificationCenter.h"
#include "common/QNButton.h"
#include "common/URLHelpers.h"
#include "media/MediaFolder.h"
#include "media/MovieFrameReader.h"
#include "store/StoreFiles.h"
#include "store/VideoWidgetData.h"

#include <QAbstractTextDocumentLayout>
#include <QAudioDevice>
#include <QAudioOutput>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGraphicsPixmapItem>
#include <QGraphicsTextItem>
#include <QGraphicsVideoItem>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPainter>
#include <QTextDocument>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace {
// How far, in the parent's coordinates, a touch may travel from where it began before it counts as
// a drag.
constexpr qreal kHoldSlop = 10;
constexpr int kTitleFontSize = 15;

// Copies source to target through a staged file, so that target is whole or absent.
bool copyWhole(const QString &source, const QString &target) {
  // The staged file sits beside target, so the rename stays within one folder; a staged file left
  // from an earlier try is removed first.
  const QString staged = target + QStringLiteral(".staged");
  QFile::remove(staged);
  if (!QFile::copy(source, staged))
    return false;
  // QFile::rename does not overwrite an existing file, so the old target has to go before the
  // rename.
  QFile::remove(target);
  if (QFile::rename(staged, target))
    return true;
  // After a failed rename the copy is dropped, and target stays absent because it was removed
  // above.
  QFile::remove(staged);
  return false;
}
} // namespace

void VideoWidget::registerKind() {
  registerWidgetClass(QStringLiteral("VideoWidget"),
                      [](const WidgetData &data) -> NoteBookWidget * {
                        // Only a VideoWidgetData record makes a widget; any other kind of record
                        // yields nullptr.
                        const auto *video = dynamic_cast<const VideoWidgetData *>(&data);
                        return video ? new VideoWidget(*video) : nullptr;
                      });
}

VideoWidget::VideoWidget(const QRectF &frame, QGraphicsItem *parent)
    : NoteBookWidget(frame, parent) {
  build();
}

VideoWidget::VideoWidget(const VideoWidgetData &data, QGraphicsItem *parent)
    : VideoWidget(data.frame(), parent) {
  m_isHistory = true;
  setVideoTitle(data.videoTitle());
  const QString name = data.videoName();
  // A plain file name is looked up in the page's resource folder; a web address is kept only when
  // no file name was stored.
  if (isPlainFileName(name)) {
    m_videoName = name;
    setVideoPath(StoreFiles::pathInFolder(resourcePath(), name));
  } else if (name.isEmpty() && isWebAddress(QUrl(data.videoPath()))) {
    setVideoPath(data.videoPath());
  } else {
    // A stored path outside the notebook is no video of this page.
    const QString what = !name.isEmpty()               ? name
                         : !data.videoPath().isEmpty() ? data.videoPath()
                                                       : QStringLiteral("no video");
    QUILL_LOG_ERROR("video widget: load", "file", 0, what);
  }
}

VideoWidget::~VideoWidget() {
  EditMenuBar::hideMenuOf(this);
  delete m_fullScreen.data();
  if (m_player)
    m_player->stop();
}

void VideoWidget::build() {
  setFlag(ItemClipsChildrenToShape);
  m_videoItem = new QGraphicsVideoItem(this);
  m_videoItem->setSize(QSizeF(kPlayerWidth, kPlayerHeight));
  m_videoItem->setAspectRatioMode(Qt::KeepAspectRatio);
  m_poster = new QGraphicsPixmapItem(this);
  m_poster->setTransformationMode(Qt::SmoothTransformation);
  m_poster->hide();

  const QPixmap play = EditorArtwork::picture(QStringLiteral("play"));
  m_playBtn = new QNButton(play, play, this);
  m_playBtn->setZValue(1);
  connect(m_playBtn, &QNButton::clicked, this, &VideoWidget::play);
  m_fullScreenBtn =
      new QNButton(EditorArtwork::picture(QStringLiteral("video_full_screen")),
                   EditorArtwork::picture(QStringLiteral("video_full_screens")), this);
  m_fullScreenBtn->setZValue(1);
  connect(m_fullScreenBtn, &QNButton::clicked, this, &VideoWidget::showFullScreen);

  m_textView = new QGraphicsTextItem(this);
  QFont font;
  font.setPixelSize(kTitleFontSize);
  m_textView->setFont(font);
  m_textView->setDefaultTextColor(Qt::black);
  m_textView->document()->setDocumentMargin(0);
  m_textView->setTextWidth(kPlayerWidth);
  m_textView->setPos(0, kPlayerHeight);

  m_holdTimer = new QTimer(this);
  m_holdTimer->setSingleShot(true);
  m_holdTimer->setInterval(kHoldMs);
  connect(m_holdTimer, &QTimer::timeout, this,
          [this] { showDeleteMenu(mapFromParent(m_touchStart), [this] { deleteSelf(); }); });
  setVideoTitle({});
  layoutControls();
}

void VideoWidget::layoutControls() {
  m_playBtn->setCenter(QPointF(kPlayerWidth / 2, kPlayerHeight / 2));
  const QSizeF corner = m_fullScreenBtn->boundingRect().size();
  m_fullScreenBtn->setCenter(
      QPointF(kPlayerWidth - corner.width() / 2 - 2, kPlayerHeight - corner.height() / 2 - 2));
}

bool VideoWidget::setPlayerContentURL(const QUrl &url) {
  if (url.isEmpty())
    return false;
  if (!url.isLocalFile()) {
    setVideoPath(url.toString());
    return true;
  }
  // The picked file stays where it was: the widget keeps a copy of its own.
  const QString source = url.toLocalFile();
  const QString own = QFileInfo(source).fileName();
  // The stored name is WidgetFileName's new name followed by the picked file's own name, so the
  // original name survives as its ending.
  m_videoName = WidgetFileName::newName(own) + own;
  const QString target = temporaryPathWithName(m_videoName);
  // On a failed copy the error is logged, but the path is still set to the target, and false tells
  // the caller.
  const bool copied = copyWhole(source, target);
  if (!copied)
    QUILL_LOG_ERROR("video widget: copy", "file", 0, source);
  setVideoPath(target);
  return copied;
}

void VideoWidget::setVideoTitle(const QString &title) {
  m_videoTitle = title;
  m_textView->setPlainText(title);
  // The title's laid-out height is added under the player. An empty title adds nothing and is
  // hidden, so the widget is then exactly the player's size.
  const qreal line = title.isEmpty() ? 0 : m_textView->boundingRect().height();
  m_textView->setVisible(!title.isEmpty());
  setSize(QSizeF(kPlayerWidth, kPlayerHeight + line));
  recordChanged();
}

void VideoWidget::setVideoPath(const QString &path) {
  m_videoPath = path;
  // At most one of m_source and m_webPage is set: a web address whose path has a movie suffix
  // becomes the player's source, and any other web address becomes the page that play opens.
  m_webPage.clear();
  QUrl source;
  // Only a path starting with a slash counts as a local file. A relative path that is not a web
  // address leaves both source and page empty, so play then does nothing, because loadPlayer makes
  // no player.
  if (path.startsWith(QLatin1Char('/'))) {
    if (QFileInfo::exists(path))
      source = QUrl::fromLocalFile(path);
    else
      QUILL_LOG_ERROR("video widget: load", "file", 0, path + QStringLiteral(": missing"));
  } else if (const QUrl address(path); isWebAddress(address)) {
    // An address of a page, not of a media file, is for the browser.
    if (MediaFolder::hasSuffix(MediaFolder::Kind::Movies, address.path()))
      source = address;
    else
      m_webPage = address;
  }
  m_source = source;
  // A player that already exists switches to the new source at once; otherwise the source waits
  // for loadPlayer.
  if (m_player)
    m_player->setSource(m_source);
  update();
  recordChanged();
}

void VideoWidget::loadPlayer() {
  // The player is made once, and only when there is a source; later source changes reach it
  // through setVideoPath.
  if (m_player || m_source.isEmpty())
    return;
  m_player = new QMediaPlayer(this);
  // Without a sound device an audio output fails the whole pipeline: the picture plays silent.
  if (!QMediaDevices::audioOutputs().isEmpty())
    m_player->setAudioOutput(new QAudioOutput(m_player));
  m_player->setVideoOutput(m_videoItem);
  connect(m_player, &QMediaPlayer::playbackStateChanged, this, &VideoWidget::playbackState);
  connect(m_player, &QMediaPlayer::errorOccurred, this,
          [this](QMediaPlayer::Error error, const QString &details) {
            QUILL_LOG_ERROR("video widget: play", "QMediaPlayer", error,
                            m_videoPath + QStringLiteral(": ") + details);
          });
  m_player->setSource(m_source);
}

QUrl VideoWidget::titleLinkAt(const QPointF &point) const {
  if (m_videoTitle.isEmpty())
    return {};
  const int position = m_textView->document()->documentLayout()->hitTest(
      m_textView->mapFromParent(point), Qt::ExactHit);
  return position < 0 ? QUrl() : webAddressAt(m_videoTitle, position);
}

void VideoWidget::openWebPage(const QUrl &address) {
  NotificationCenter::defaultCenter().postNotification(kTextLinkTappedNotification,
                                                       static_cast<const NoteBookWidget *>(this),
                                                       {{kExcerptURLKey, address.toString()}});
}

bool VideoWidget::isPlaying() const {
  return m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
}

void VideoWidget::play() {
  if (m_webPage.isValid()) {
    openWebPage(m_webPage);
    return;
  }
  loadPlayer();
  if (m_player)
    m_player->play();
}

void VideoWidget::pause() {
  if (m_player)
    m_player->pause();
}

// The first frame is read from the file on a worker, at most at the page's scale 2.
void VideoWidget::loadPoster() {
  // The watcher is a child of the widget, and the result lambda schedules its deletion, so one
  // watcher exists per poster read.
  auto *watcher = new QFutureWatcher<QImage>(this);
  connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher] {
    watcher->deleteLater();
    const QImage frame = watcher->result();
    if (frame.isNull())
      return;
    // Fitted into the player with its shape kept, as the movie itself is shown.
    m_poster->setPixmap(QPixmap::fromImage(frame));
    // The smaller ratio wins, so the whole frame fits. Were the player 320 by 180, a 640 by 480
    // frame would get min(0.5, 0.375) = 0.375, becoming 240 by 180 with 40 free on each side.
    const qreal scale = std::min(kPlayerWidth / frame.width(), kPlayerHeight / frame.height());
    m_poster->setScale(scale);
    m_poster->setPos((kPlayerWidth - frame.width() * scale) / 2,
                     (kPlayerHeight - frame.height() * scale) / 2);
    // A read that finishes while the movie plays or is paused leaves the poster hidden.
    m_poster->setVisible(m_player == nullptr ||
                         m_player->playbackState() == QMediaPlayer::StoppedState);
  });
  watcher->setFuture(QtConcurrent::run(MovieFrameReader::read, m_source.toLocalFile(),
                                       QSize(int(kPlayerWidth) * 2, int(kPlayerHeight) * 2)));
}

void VideoWidget::playbackState() {
  // Stopped and paused offer playing again; playing hides the button. Paused, the movie's
  // own picture stays; stopped, the first frame is shown again.
  const bool playing = isPlaying();
  m_playBtn->setVisible(!playing);
  // m_player is used without a check because this slot is connected only in loadPlayer, to that
  // player's own signal.
  m_poster->setVisible(!m_poster->pixmap().isNull() &&
                       m_player->playbackState() == QMediaPlayer::StoppedState);
  if (m_fullScreen)
    m_fullScreen->setPlaying(playing);
}

VideoFullScreenView *VideoWidget::fullScreenView() const {
  return m_fullScreen;
}

void VideoWidget::showFullScreen() {
  if (m_fullScreen || !scene())
    return;
  // The view moves m_videoItem onto itself until giveBack, so meanwhile the widget's player area
  // shows only the black fill from paint.
  m_fullScreen = new VideoFullScreenView(m_videoItem, scene());
  connect(m_fullScreen, &VideoFullScreenView::done, this, &VideoWidget::exitFullScreen);
  connect(m_fullScreen, &VideoFullScreenView::playPressed, this, &VideoWidget::play);
  connect(m_fullScreen, &VideoFullScreenView::pausePressed, this, &VideoWidget::pause);
  // The view starts in step with the current state; later changes reach it through playbackState.
  m_fullScreen->setPlaying(isPlaying());
}

void VideoWidget::exitFullScreen() {
  // The video comes back at once; the view, whose button may be calling, goes later.
  if (m_fullScreen) {
    m_fullScreen->giveBack();
    m_fullScreen->deleteLater();
  }
  m_fullScreen = nullptr;
}

void VideoWidget::deleteSelf() {
  if (m_player)
    m_player->stop();
  removeFromPage();
}

void VideoWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  // The first paint shows the widget: only now is the player worth making.
  if (!m_player && !m_source.isEmpty())
    QMetaObject::invokeMethod(this, &VideoWidget::loadPlayer, Qt::QueuedConnection);
  // m_posterAsked limits the poster to one read per widget, even if the source changes later; a
  // web source never gets a poster.
  if (!m_posterAsked && m_source.isLocalFile()) {
    m_posterAsked = true;
    QMetaObject::invokeMethod(this, &VideoWidget::loadPoster, Qt::QueuedConnection);
  }
  painter->fillRect(boundingRect(), Qt::white);
  painter->fillRect(QRectF(0, 0, kPlayerWidth, kPlayerHeight), Qt::black);
}

WidgetDataPtr VideoWidget::data() const {
  auto record = std::make_shared<VideoWidgetData>();
  record->setCenter(center());
  record->setSize(size());
  record->setVideoName(m_videoName);
  record->setVideoPath(m_videoPath);
  record->setVideoTitle(m_videoTitle);
  return record;
}

void VideoWidget::addFilesToSave(PageSaveJob &job, int owner, const QString &resourceFolder) const {
  // A movie never changes: once in the resource folder it is stored.
  WidgetFiles::addToSave(job, owner, resourceFolder, m_videoName, false,
                         {-1, {}, temporaryPathWithName(m_videoName), {}, {}});
}

void VideoWidget::filesSaved() {
  const QString stored = StoreFiles::pathInFolder(resourcePath(), m_videoName);
  // Nothing changes when there is no stored name, when the resource copy is missing, or when the
  // path already points at it.
  if (stored.isEmpty() || stored == m_videoPath || !QFileInfo::exists(stored))
    return;
  // A movie under way keeps reading the file it opened; the next one opens the stored file.
  if (isPlaying()) {
    m_videoPath = stored;
    return;
  }
  setVideoPath(stored);
}

QStringList VideoWidget::dataToClean() const {
  return WidgetFiles::pathsToClean(m_videoName);
}

// Leaving full screen first returns the video item, so hiding it below hides the widget's own
// item.
void VideoWidget::prepareToRemove() {
  setActive(false);
  exitFullScreen();
  if (m_player)
    m_player->stop();
  m_videoItem->setVisible(false);
}

void VideoWidget::setActive(bool active) {
  NoteBookWidget::setActive(active);
  if (!active) {
    endTouch();
    EditMenuBar::hideMenuOf(this);
  }
}

void VideoWidget::setReadOnly(bool readOnly) {
  NoteBookWidget::setReadOnly(readOnly);
  if (readOnly) {
    endTouch();
    EditMenuBar::hideMenuOf(this);
  }
}

QGraphicsItem *VideoWidget::hitTest(const QPointF &point) {
  // Visible buttons take a touch before the body does, so the play and full-screen buttons work
  // even on a read-only page.
  for (QNButton *button : {m_playBtn, m_fullScreenBtn}) {
    if (button->isVisible() && button->contains(button->mapFromParent(point)))
      return button;
  }
  // A read-only page keeps the widget in place: the body only pauses a playing movie or
  // opens a link of the title there.
  if (isReadOnly() && !isPlaying() && titleLinkAt(point).isEmpty())
    return nullptr;
  return contains(point) ? this : nullptr;
}

void VideoWidget::endTouch() {
  m_touch = -1;
  m_touchLink.clear();
  m_holdTimer->stop();
}

void VideoWidget::touchesBegan(const QList<ToolTouch> &touches) {
  if (touches.isEmpty())
    return;
  if (EditMenuBar::sharedMenu()->isMenuVisible())
    EditMenuBar::sharedMenu()->hideMenu();
  // Only the first touch is followed; the later calls match other fingers against its id and
  // ignore them.
  m_touch = touches.first().touchId;
  m_touchStart = touches.first().position;
  m_touchLink = titleLinkAt(mapFromParent(m_touchStart));
  // A read-only page starts no hold timer, so touchesEnded treats every release of the followed
  // touch there as a tap.
  if (!isReadOnly())
    m_holdTimer->start();
  NoteBookWidget::touchesBegan(touches);
}

void VideoWidget::touchesMoved(const QList<ToolTouch> &touches) {
  for (const ToolTouch &touch : touches) {
    // Once the finger travels it is a drag: neither a tap nor a hold.
    if (touch.touchId == m_touch && QLineF(touch.position, m_touchStart).length() > kHoldSlop)
      endTouch();
  }
  NoteBookWidget::touchesMoved(touches);
}

void VideoWidget::touchesEnded(const QList<ToolTouch> &touches) {
  for (const ToolTouch &touch : touches) {
    if (touch.touchId != m_touch)
      continue;
    // A tap before the hold's time opens the title's link it fell on, or pauses a playing movie.
    const bool tap = m_holdTimer->isActive() || isReadOnly();
    const QUrl link = m_touchLink;
    endTouch();
    // The link has to lie under both the press and the release, so a slide from one link onto
    // another opens neither.
    if (tap && !link.isEmpty() && titleLinkAt(mapFromParent(touch.position)) == link)
      openWebPage(link);
    else if (tap && isPlaying())
      pause();
  }
  NoteBookWidget::touchesEnded(touches);
}

void VideoWidget::touchesCancelled(const QList<ToolTouch> &touches) {
  endTouch();
  NoteBookWidget::touchesCancelled(touches);
}

void VideoWidget::moveByOffset(qreal dx, qreal dy) {
  if (verticalStepAllowed(dy, 0))
    NoteBookWidget::moveByOffset(dx, dy);
}

void VideoWidget::snapAfterMove() {
  // Only the top left is taken from the snapped frame, so a move never changes the widget's size.
  setPos(snapFrame(frame()).topLeft());
}

QVariant VideoWidget::itemChange(GraphicsItemChange change, const QVariant &value) {
  // Off the page (deleted, or its addition undone) nothing could pause it.
  if (change == ItemParentHasChanged && !parentItem() && m_player)
    m_player->pause();
  return NoteBookWidget::itemChange(change, value);
}
