/*
 * Builds the round audio player widget and drives its playback display. build() creates the
 * background, progress ring, delete and play buttons and scrolling title as children, and
 * sizeChanged() lays them out over the bounds. Each constructor that sets a recording ends in
 * openPlayer(), which opens an AudioPlayer for m_recorderFilePath when that path is not empty and
 * connects its finished signal. While playing, a looping 100 ms animation calls updateProgress()
 * on each new loop; that sets the ring to currentTime/duration and refreshes the "-mm:ss" label
 * that paint() draws. After a save, filesSaved() points the path at the resource folder and
 * reopens a player only if it is stopped at the start.
 */
#include "RecordWidget.h"

#include "WidgetFiles.h"
#include "common/DiagnosticLog.h"
#include "common/FolderPaths.h"
#include "common/ImageHelpers.h"
#include "common/QNButton.h"
#include "common/QNCircleProgressView.h"
#include "common/QNScrollTitleView.h"
#include "common/ValueAnimation.h"
#include "media/AudioPlayer.h"
#include "store/RecordWidgetData.h"
#include "store/StoreFiles.h"

#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QHash>
#include <QPainter>
#include <QVariantAnimation>

namespace {
// Interval of one progress tick in milliseconds; each loop of the progress animation lasts this
// long, so the ring and label refresh about ten times a second.
constexpr int kTickMs = 100;
constexpr qreal kRingRadius = 63;
constexpr qreal kRingWidth = 3;
const QColor kRingColor(241, 86, 48);
const QPointF kDeleteCentre(131, 24);
const QRectF kTitleFrame(40, 26, 75, 32);
const QRectF kTimeFrame(35, 100, 85, 32);
constexpr int kFontSize = 16;

// The artwork at its own size in points; drawn once per run.
QPixmap picture(const QString &name) {
  // Shared by every RecordWidget and filled on the first request for each name, so each artwork is
  // decoded once per run.
  static QHash<QString, QPixmap> cache;
  const auto found = cache.constFind(name);
  if (found != cache.constEnd())
    return *found;
  // insert() returns an iterator to the new entry, so value() is the pixmap just stored.
  return cache.insert(name, QPixmap::fromImage(artworkImage(name))).value();
}

QFont labelFont() {
  QFont font;
  font.setPixelSize(kFontSize);
  return font;
}
} // namespace

void RecordWidget::registerKind() {
  registerWidgetClass(QStringLiteral("RecordWidget"),
                      [](const WidgetData &data) -> NoteBookWidget * {
                        // Data of another kind fails the cast, and the factory then returns null
                        // instead of a widget.
                        const auto *record = dynamic_cast<const RecordWidgetData *>(&data);
                        return record ? new RecordWidget(*record) : nullptr;
                      });
}

// The frame's size is ignored: the widget is always kSide square around the frame's centre, e.g.
// frame (0,0,200,100) gives (22.5,-27.5,155,155).
RecordWidget::RecordWidget(const QRectF &frame, QGraphicsItem *parent)
    : NoteBookWidget(QRectF(frame.center() - QPointF(kSide, kSide) / 2, QSizeF(kSide, kSide)),
                     parent) {
  build();
}

RecordWidget::RecordWidget(const RecordWidgetData &data, QGraphicsItem *parent)
    : RecordWidget(data.frame(), parent) {
  const QString name = data.recordPath();
  // A name that would leave the resource folder counts as no recording.
  if (isPlainFileName(name)) {
    m_fileName = name;
    m_recorderFilePath = StoreFiles::pathInFolder(resourcePath(), name);
  } else {
    // m_recorderFilePath stays empty here, so openPlayer() creates no player and the widget reads
    // -00:00.
    QUILL_LOG_ERROR("record widget: load", "file", 0,
                    name.isEmpty() ? QStringLiteral("no file name") : name);
  }
  m_titleString = data.title();
  m_titleView->setTitle(m_titleString);
  openPlayer();
}

RecordWidget::RecordWidget(const QRectF &frame, const QString &recordingPath, const QString &title,
                           QGraphicsItem *parent)
    : RecordWidget(frame, parent) {
  // This overrides the frame's centre set by the delegated constructor.
  setCenter(QPointF(384, 512));
  m_recorderFilePath = recordingPath;
  // Only the last path component is kept as the name; data() stores it, and the save uses it as
  // the file's name in the resource folder.
  m_fileName = QFileInfo(recordingPath).fileName();
  m_titleString = title;
  m_titleView->setTitle(m_titleString);
  openPlayer();
}

RecordWidget::~RecordWidget() = default;

void RecordWidget::build() {
  // The time label is the widget's own drawing, so the background and the ring stack behind it.
  m_backgroundView = new QGraphicsPixmapItem(picture(QStringLiteral("audio_player_bg")), this);
  // Children that stack behind the parent are drawn under the label that paint() draws.
  m_backgroundView->setFlag(ItemStacksBehindParent);
  m_backgroundView->setTransformationMode(Qt::SmoothTransformation);
  m_progressView = new QNCircleProgressView(kRingRadius, this);
  m_progressView->setFlag(ItemStacksBehindParent);
  m_progressView->setInnerWidth(kRingWidth);
  m_progressView->setOuterWidth(kRingWidth);
  m_progressView->setInnerColor(kRingColor);
  m_progressView->setOuterColor(Qt::transparent);
  m_progressView->setEmptyColor(Qt::transparent);
  m_progressView->setProgress(0);

  m_deleteBtn = new QNButton(picture(QStringLiteral("audio_delete_btn")),
                             picture(QStringLiteral("audio_delete_btns")), this);
  m_deleteBtn->setCenter(kDeleteCentre);
  connect(m_deleteBtn, &QNButton::clicked, this, &RecordWidget::deleteSelf);

  m_recordBtn = new QNButton(picture(QStringLiteral("audio_play_btn")), QPixmap(), this);
  connect(m_recordBtn, &QNButton::clicked, this, [this] { m_playing ? pausePlay() : play(); });

  m_titleView = new QNScrollTitleView(kTitleFrame, this);
  m_titleView->setTextColor(Qt::black);
  m_titleView->setFont(labelFont());
  m_titleView->startAnimating();

  m_progressTimer = makeAnimationDelay(kTickMs, this);
  // A loop count of -1 repeats without end; each new loop emits currentLoopChanged, which is the
  // tick.
  m_progressTimer->setLoopCount(-1);
  connect(m_progressTimer, &QVariantAnimation::currentLoopChanged, this,
          &RecordWidget::updateProgress);
  // Runs after the children exist, so the layout happens once with everything in place.
  sizeChanged();
  showRemainingTime();
}

void RecordWidget::sizeChanged() {
  // Before build() has created the children there is nothing to lay out.
  if (!m_backgroundView)
    return;
  const QRectF bounds = boundingRect();
  const QSizeF art = m_backgroundView->pixmap().deviceIndependentSize();
  // The artwork is stretched on each axis to fill the bounds; an empty artwork size would divide
  // by zero, so it is then left unscaled.
  if (!art.isEmpty())
    m_backgroundView->setTransform(
        QTransform::fromScale(bounds.width() / art.width(), bounds.height() / art.height()));
  m_progressView->setPos(bounds.center() - m_progressView->boundingRect().center());
  // The play button sits 2 points below the centre, e.g. (77.5, 79.5) at 155 by 155.
  m_recordBtn->setCenter(QPointF(bounds.width() / 2, bounds.height() / 2 + 2));
}

void RecordWidget::openPlayer() {
  // No file name, no file: nothing to open (the reason is logged already).
  m_player = m_recorderFilePath.isEmpty() ? nullptr : AudioPlayer::open(m_recorderFilePath);
  if (m_player)
    connect(m_player.get(), &AudioPlayer::finished, this,
            &RecordWidget::audioPlayerDidFinishPlaying);
  showRemainingTime();
}

QRectF RecordWidget::timeLabelRect() const {
  // One point more for the shadow.
  return kTimeFrame.adjusted(0, 0, 1, 1);
}

void RecordWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  painter->setFont(labelFont());
  painter->setPen(QColor(0, 0, 0, 77));
  // A 30% black copy one point down and right gives the shadow, and the black text drawn next sits
  // over it.
  painter->drawText(kTimeFrame.translated(1, 1), Qt::AlignCenter, m_timeText);
  painter->setPen(Qt::black);
  painter->drawText(kTimeFrame, Qt::AlignCenter, m_timeText);
}

void RecordWidget::showRemainingTime() {
  const double left = m_player ? m_player->duration() - m_player->currentTime() : 0;
  // The remainder is truncated and clamped at zero: duration 75.6 and current time 10 leave 65.6,
  // which gives 65 seconds and "-01:05".
  const int seconds = std::max(0, int(left));
  const QString text = QString::asprintf("-%02d:%02d", seconds / 60, seconds % 60);
  // Most 100 ms ticks leave the second unchanged, so the repaint is skipped.
  if (text == m_timeText)
    return;
  m_timeText = text;
  update(timeLabelRect());
}

void RecordWidget::showPlayButton(bool playing) {
  m_playing = playing;
  const QString name =
      playing ? QStringLiteral("audio_pause_btn") : QStringLiteral("audio_play_btn");
  m_recordBtn->setPictures(picture(name), QPixmap());
}

void RecordWidget::play() {
  // Without a player the widget stays stopped and shows no progress.
  if (!m_player)
    return;
  showPlayButton(true);
  m_player->play();
  startTimer();
}

void RecordWidget::pausePlay() {
  showPlayButton(false);
  if (m_player)
    m_player->pause();
  stopTimer();
}

bool RecordWidget::isTicking() const {
  return m_progressTimer->state() == QAbstractAnimation::Running;
}

void RecordWidget::startTimer() {
  // Stopping first restarts the loop count even if the tick was running; the direct call shows the
  // ring and label at once rather than a tick later.
  m_progressTimer->stop();
  m_progressTimer->start();
  updateProgress();
}

void RecordWidget::stopTimer() {
  m_progressTimer->stop();
}

void RecordWidget::updateProgress() {
  const double duration = m_player ? m_player->duration() : 0;
  // A zero or unknown duration gives progress 0 rather than a division by zero; 30 s into 120 s
  // gives 0.25.
  m_progress = duration > 0 ? float(m_player->currentTime() / duration) : 0;
  m_progressView->setProgress(m_progress);
  showRemainingTime();
}

void RecordWidget::audioPlayerDidFinishPlaying(bool) {
  showPlayButton(false);
  stopTimer();
  m_progress = 0;
  m_progressView->setProgress(0);
  showRemainingTime();
}

void RecordWidget::stopPlaying() {
  if (m_player)
    m_player->stop();
  // After stopping the sound, the finish handler resets the button, tick and ring.
  audioPlayerDidFinishPlaying(true);
}

void RecordWidget::deleteSelf() {
  // The sound is stopped first so that it does not keep playing once the widget is off the page.
  stopPlaying();
  removeFromPage();
}

QVariant RecordWidget::itemChange(GraphicsItemChange change, const QVariant &value) {
  // Off the page (by undo too) nothing could pause it: the sound stops with the ticks.
  if (change == ItemParentHasChanged && !parentItem() && m_playing)
    stopPlaying();
  return NoteBookWidget::itemChange(change, value);
}

WidgetDataPtr RecordWidget::data() const {
  // The record holds the bare file name, not the full path; the loading constructor rebuilds the
  // path from the resource folder.
  auto record = std::make_shared<RecordWidgetData>();
  record->setCenter(center());
  record->setSize(size());
  record->setRecordPath(m_fileName);
  record->setTitle(m_titleString);
  return record;
}

void RecordWidget::addFilesToSave(PageSaveJob &job, int owner,
                                  const QString &resourceFolder) const {
  // A recording never changes: once in the resource folder it is stored.
  WidgetFiles::addToSave(job, owner, resourceFolder, m_fileName, false,
                         {-1, {}, m_recorderFilePath, {}, {}});
}

void RecordWidget::filesSaved() {
  const QString stored = StoreFiles::pathInFolder(resourcePath(), m_fileName);
  // An empty result means no path could be formed for the name; an equal one means the file has
  // not moved, so the player is kept.
  if (stored.isEmpty() || stored == m_recorderFilePath)
    return;
  m_recorderFilePath = stored;
  // The player reads its file when it first plays; one that has not yet
  // played or is back at the start reads the moved file from now on.
  if (m_player && !m_playing && m_player->currentTime() == 0)
    openPlayer();
}

QStringList RecordWidget::dataToClean() const {
  return WidgetFiles::pathsToClean(m_fileName);
}

void RecordWidget::setReadOnly(bool readOnly) {
  NoteBookWidget::setReadOnly(readOnly);
  m_deleteBtn->setVisible(!readOnly);
  // Drops any touch in progress so that a drag that began earlier does not go on on a read-only
  // page.
  if (readOnly)
    forgetTouches();
}

QGraphicsItem *RecordWidget::hitTest(const QPointF &point) {
  // Buttons are tested before the body, so a touch on them goes to the button and not to a drag;
  // the hidden delete button is skipped.
  for (QNButton *button : {m_deleteBtn, m_recordBtn}) {
    // The point is in the widget's coordinates and is mapped into each button's own coordinates.
    if (button->isVisible() && button->contains(button->mapFromParent(point)))
      return button;
  }
  // On a read-only page the widget takes no touch of its own, so it stays put.
  if (isReadOnly())
    return nullptr;
  return contains(point) ? this : nullptr;
}

void RecordWidget::moveByOffset(qreal dx, qreal dy) {
  // When verticalStepAllowed refuses dy, the whole step is dropped, its horizontal part included.
  if (verticalStepAllowed(dy, 0))
    NoteBookWidget::moveByOffset(dx, dy);
}

void RecordWidget::snapAfterMove() {
  // The position is the top-left of the snapped frame, since the frame's top-left is where the
  // item is placed.
  setPos(snapFrame(frame()).topLeft());
}
