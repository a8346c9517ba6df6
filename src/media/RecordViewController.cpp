/*
 * Builds and runs the recording panel as a graphics item. The constructor places the status title,
 * the progress ring and five buttons, whose clicks drive the state kept in m_status. The record,
 * stop and play actions move between recording, pausing, stopping and playing: the AudioRecorder
 * is made on the first recording and the AudioPlayer on the first play. A looping 100 ms timer
 * calls tick, which copies time, level and progress from whichever of the two is active. popView
 * puts the panel and a dimmed Backdrop into the alert centre's scene, and dismiss fades both out
 * and deletes the panel.
 */
#include "RecordViewController.h"

#include "common/DiagnosticLog.h"
#include "common/FolderPaths.h"
#include "common/ImageHelpers.h"
#include "common/Localization.h"
#include "common/QNAlertCenter.h"
#include "common/QNAlertView.h"
#include "common/QNButton.h"
#include "common/QNCircleProgressView.h"
#include "common/QNScrollTitleView.h"
#include "common/ValueAnimation.h"
#include "media/AudioCapture.h"
#include "media/AudioPlayer.h"
#include "media/AudioRecorder.h"
#include "media/RecordTimeText.h"
#include "store/RecordWidgetData.h"

#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>
#include <cmath>

namespace {
constexpr QSizeF kPanelSize(255, 225);
constexpr QRectF kBackgroundRect(0, 0, 255, 185);
constexpr QRectF kTimeRect(127.5 - 40, 130 - 15, 80, 30);
constexpr qreal kPanelZ = 5e5; // above the screens, below the alerts
constexpr int kTickMs = 100;
constexpr qreal kRingRadius = 79;
constexpr qreal kSegmentWidth = 3, kSegmentGap = 3, kSegmentHeight = 9;
const QColor kRingColour = QColor::fromRgbF(0.945f, 0.337f, 0.188f);

QFont panelFont() {
  QFont font;
  font.setPixelSize(18);
  font.setBold(true);
  return font;
}

QPixmap picture(const QString &name) {
  return QPixmap::fromImage(artworkImage(name));
}

// The button gets the artwork named name and the one named name with "s" appended as its two
// pictures.
void setPictures(QNButton *button, const QString &name) {
  button->setPictures(picture(name), picture(name + u's'));
}

// The dimmed screen behind the panel: it takes the touches and keys meant
// for the screens below.
class Backdrop : public QGraphicsObject {
public:
  explicit Backdrop(const QRectF &rect) : m_rect(rect) {
    setFlags(ItemIsPanel | ItemIsFocusable);
    setOpacity(0.3);
  }
  QRectF boundingRect() const override { return m_rect; }
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override {
    painter->fillRect(m_rect, Qt::black);
  }

protected:
  // Key presses and releases that reach the backdrop, which they do through the keyboard grab in
  // popView, are accepted and go no further.
  bool sceneEvent(QEvent *event) override {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
      event->accept();
      return true;
    }
    return QGraphicsObject::sceneEvent(event);
  }
  // Accepting the press keeps clicks on the dimmed area from going any lower.
  void mousePressEvent(QGraphicsSceneMouseEvent *event) override { event->accept(); }

private:
  QRectF m_rect;
};

QPropertyAnimation *animation(QObject *target, const char *property, qreal to, int ms) {
  // The animation is parented to target, so it is deleted with target even if it never stops;
  // callers start it with DeleteWhenStopped.
  auto *step = new QPropertyAnimation(target, property, target);
  step->setEndValue(to);
  step->setDuration(ms);
  return step;
}

// Gives the localization key of each status's title; None gives an empty key.
QString statusKey(RecordViewController::Status status) {
  switch (status) {
  case RecordViewController::None:
    return {};
  case RecordViewController::Recording:
    return QStringLiteral("Recording");
  case RecordViewController::PauseRecord:
    return QStringLiteral("Pause Record");
  case RecordViewController::StopRecord:
    return QStringLiteral("Stop Record");
  case RecordViewController::PlayingRecord:
    return QStringLiteral("Playing Record");
  case RecordViewController::PlayPaused:
    return QStringLiteral("Play Paused");
  case RecordViewController::PlayStop:
    return QStringLiteral("Play Stop");
  }
  return {};
}
} // namespace

RecordViewController::RecordViewController(QGraphicsItem *parent)
    : QGraphicsObject(parent), m_timeText(QStringLiteral("00:00")),
      m_timer(makeAnimationDelay(kTickMs, this)) {
  // A loop count of -1 repeats the timer indefinitely, and each new loop emits currentLoopChanged,
  // which drives tick.
  m_timer->setLoopCount(-1);
  connect(m_timer, &QVariantAnimation::currentLoopChanged, this, &RecordViewController::tick);
  // The scale animation in popView then grows the panel from its middle.
  setTransformOriginPoint(kPanelSize.width() / 2, kPanelSize.height() / 2);
  const qreal middle = kPanelSize.width() / 2;

  m_statusLabel = new QNScrollTitleView(QRectF(middle - 45, 45 - 15, 90, 30), this);
  m_statusLabel->setFont(panelFont());
  m_statusLabel->setTextColor(Qt::white);
  m_statusLabel->startAnimating();

  m_progressView = new QNCircleProgressView(kRingRadius, this);
  m_progressView->setOuterWidth(5);
  m_progressView->setInnerWidth(5);
  m_progressView->setInnerColor(kRingColour);
  m_progressView->setOuterColor(Qt::transparent);
  m_progressView->setEmptyColor(Qt::transparent);
  // Centres the ring at (middle, 90) by subtracting the centre of its own bounding rectangle.
  m_progressView->setPos(QPointF(middle, 90) - m_progressView->boundingRect().center());
  // The record button lies inside the ring, so the ring takes no mouse buttons and presses reach
  // the button.
  m_progressView->setAcceptedMouseButtons(Qt::NoButton);

  const auto button = [this](const QString &name, const QPointF &centre, qreal side,
                             void (RecordViewController::*action)()) {
    auto *made = new QNButton(QPixmap(), QPixmap(), this);
    setPictures(made, name);
    made->setSize(QSizeF(side, side));
    made->setCenter(centre);
    connect(made, &QNButton::clicked, this, action);
    return made;
  };
  m_stopButton = button(QStringLiteral("stop_btn"), {27, 92}, 40, &RecordViewController::stopBtn);
  m_recordButton =
      button(QStringLiteral("record_btn"), {128, 92}, 52, &RecordViewController::recordBtn);
  m_playButton = button(QStringLiteral("play_btn"), {228, 92}, 40, &RecordViewController::playBtn);
  m_okButton =
      button(QStringLiteral("ok_btn"), {middle - 40, 200}, 32, &RecordViewController::finishBtn);
  m_cancelButton = button(QStringLiteral("cancle_btn"), {middle + 40, 200}, 32,
                          &RecordViewController::cancelBtn);
}

// The backdrop is a separate scene item rather than a child, so it is deleted here; the QPointer
// is already null if it went earlier.
RecordViewController::~RecordViewController() {
  delete m_backdrop;
}

QString RecordViewController::takePath() const {
  return m_recorder ? m_recorder->takePath() : QString();
}

QRectF RecordViewController::meterRect() {
  // 12 segments of width 3 with 11 gaps of 3 give 36 + 33 = 69, centred across the panel.
  const qreal width = kMeterSegments * kSegmentWidth + (kMeterSegments - 1) * kSegmentGap;
  return QRectF(kPanelSize.width() / 2 - width / 2, 152, width, kSegmentHeight);
}

QRectF RecordViewController::meterSegmentRect(int segment) {
  const QRectF meter = meterRect();
  return QRectF(meter.left() + segment * (kSegmentWidth + kSegmentGap), meter.top(), kSegmentWidth,
                kSegmentHeight);
}

QRectF RecordViewController::boundingRect() const {
  return QRectF(QPointF(0, 0), kPanelSize);
}

void RecordViewController::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  painter->setRenderHint(QPainter::Antialiasing);
  painter->drawImage(kBackgroundRect, artworkImage(QStringLiteral("recording_bg")));
  // The OK and Cancel icons are drawn for light ground; they sit on plates
  // below the dark panel, over the dimmed screen.
  painter->setPen(QPen(QColor(0, 0, 0, 40), 1));
  painter->setBrush(QColor(250, 250, 248));
  for (const QNButton *plated : {m_okButton, m_cancelButton})
    painter->drawEllipse(plated->mapRectToParent(plated->boundingRect()).center(), 19, 19);
  painter->setFont(panelFont());
  painter->setPen(Qt::white);
  painter->drawText(kTimeRect, Qt::AlignCenter, m_timeText);
  if (m_status == Recording || m_status == PauseRecord) {
    // Lit from the left as far as the level reaches; the rest stay faint.
    const int lit = int(std::lround(m_level * kMeterSegments));
    painter->setPen(Qt::NoPen);
    for (int i = 0; i < kMeterSegments; ++i) {
      painter->setBrush(i < lit ? kRingColour : QColor(255, 255, 255, 50));
      painter->drawRoundedRect(meterSegmentRect(i), 1.5, 1.5);
    }
  }
}

void RecordViewController::popView() {
  QGraphicsScene *scene = QNAlertCenter::sharedQNAlertCenter().scene();
  // With no scene nothing is shown, and the panel schedules its own deletion.
  if (!scene) {
    QUILL_LOG_ERROR("record panel: show", "scene", 0, "no window scene to show in");
    deleteLater();
    return;
  }
  auto *backdrop = new Backdrop(scene->sceneRect());
  backdrop->setZValue(kPanelZ);
  scene->addItem(backdrop);
  // The keyboard grab routes key events to the backdrop, which swallows them.
  backdrop->grabKeyboard();
  m_backdrop = backdrop;
  scene->addItem(this);
  // One above the backdrop, so the panel draws over its own dimming.
  setZValue(kPanelZ + 1);
  setPos(scene->sceneRect().center() - boundingRect().center());

  auto *pop = new QSequentialAnimationGroup(this);
  // Starts near zero, overshoots to 1.1, dips to 0.9, then settles at 1.0 over 500 ms; the group
  // deletes itself when done.
  setScale(0.001);
  pop->addAnimation(animation(this, "scale", 1.1, 200));
  pop->addAnimation(animation(this, "scale", 0.9, 150));
  pop->addAnimation(animation(this, "scale", 1.0, 150));
  pop->start(QAbstractAnimation::DeleteWhenStopped);
}

void RecordViewController::dismiss(bool animated) {
  // m_closing makes any later call do nothing, for example a second tap on OK. Disabling the item
  // stops further button clicks.
  if (m_closing)
    return;
  m_closing = true;
  setEnabled(false);
  m_timer->stop();
  if (!animated) {
    deleteLater();
    return;
  }
  // The backdrop fades alongside the panel. The destructor, run by the deleteLater after the
  // panel's own fade, deletes it.
  if (m_backdrop)
    animation(m_backdrop, "opacity", 0, 300)->start(QAbstractAnimation::DeleteWhenStopped);
  auto *fade = animation(this, "opacity", 0, 300);
  connect(fade, &QAbstractAnimation::finished, this, &QObject::deleteLater);
  fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void RecordViewController::recordBtn() {
  if (m_status == Recording) {
    tick(); // the label shows the take's length up to the pause
    m_timer->stop();
    m_recorder->pause();
    setLevel(0);
    setPictures(m_recordButton, QStringLiteral("record_btn"));
    setStatus(PauseRecord);
    return;
  }
  startRecording();
}

void RecordViewController::startRecording() {
  // Any playback is stopped before recording begins, since the take's file may be replaced.
  stopPlaying();
  if (!m_recorder) {
    // The recorder is made once and then reused for every later take.
    const QString folder = confirmFileAtPath(temporaryPathWithName(QString()), true);
    m_recorder = std::make_unique<AudioRecorder>(AudioCapture::create(), folder);
  }
  // Read before record(): resuming a paused take keeps the player, while a fresh take after a stop
  // drops it.
  const bool newTake = m_recorder->state() != AudioRecorder::State::Paused;
  switch (m_recorder->record()) {
  case AudioRecorder::RecordResult::NoInput:
    // On either failure the status and the record button's pictures stay as they were; only an
    // alert shows.
    alertWithDelegate({}, localizedString(QStringLiteral("WARNING")), AudioRecorder::noInputText());
    return;
  case AudioRecorder::RecordResult::Failed:
    alertWithDelegate({}, QStringLiteral("Warning"), m_recorder->errorString());
    return;
  case AudioRecorder::RecordResult::Recording:
    break;
  }
  if (newTake)
    m_player.reset(); // it holds the samples of the take being replaced
  setPictures(m_recordButton, QStringLiteral("pause_btn"));
  setStatus(Recording);
  tick();
  m_timer->start();
}

void RecordViewController::stopRecording() {
  tick(); // the label keeps the take's whole length
  m_timer->stop();
  setPictures(m_recordButton, QStringLiteral("record_btn"));
  setStatus(StopRecord);
  setLevel(0);
  m_recorder->stop();
}

void RecordViewController::stopBtn() {
  switch (m_status) {
  case PlayingRecord:
  case PlayPaused:
    stopPlaying();
    break;
  case Recording:
  case PauseRecord:
    stopRecording();
    break;
  default:
    break;
  }
}

void RecordViewController::playBtn() {
  // Without a take path, play does nothing.
  if (takePath().isEmpty())
    return;
  // Pressing play while recording first stops the take, leaving status StopRecord, so the code
  // below reaches startPlaying.
  if (m_status == Recording || m_status == PauseRecord)
    stopRecording();
  // A second tap while playing pauses; every other status goes to startPlaying.
  if (m_status == PlayingRecord) {
    m_player->pause();
    tick();
    m_timer->stop();
    setPictures(m_playButton, QStringLiteral("play_btn"));
    setStatus(PlayPaused);
    return;
  }
  startPlaying();
}

void RecordViewController::startPlaying() {
  // The player is opened once and kept; startRecording resets it only when a new take begins.
  if (!m_player) {
    m_player = AudioPlayer::open(takePath()); // null, with a log line, when no take was written
    if (!m_player)
      return;
    m_player->setVolume(1.0);
    connect(m_player.get(), &AudioPlayer::finished, this, &RecordViewController::playFinished);
  }
  setPictures(m_playButton, QStringLiteral("pause_btn"));
  setStatus(PlayingRecord);
  m_player->play();
  tick();
  m_timer->start();
}

void RecordViewController::stopPlaying() {
  // Outside playing or paused this returns early, so m_player is touched only after startPlaying
  // has made it.
  if (m_status != PlayingRecord && m_status != PlayPaused)
    return;
  m_player->stop();
  m_timer->stop();
  m_progressView->setProgress(0);
  setPictures(m_playButton, QStringLiteral("play_btn"));
  setStatus(PlayStop);
}

void RecordViewController::playFinished() {
  m_timer->stop();
  m_progressView->setProgress(0);
  setPictures(m_playButton, QStringLiteral("play_btn"));
  setStatus(PlayStop);
  // The timer has stopped, so no tick follows; the label is set to its end value here.
  setTimeText(QStringLiteral("-00:00"));
}

void RecordViewController::finishBtn() {
  if (takePath().isEmpty())
    return;
  if (m_status == Recording || m_status == PauseRecord)
    stopRecording();
  stopPlaying();
  // A take that could not be written is not worth a widget; Cancel still closes.
  if (!QFileInfo::exists(takePath())) {
    QUILL_LOG_ERROR("record panel: OK", "file", 0, takePath() + ": no take written");
    return;
  }
  RecordWidgetData data;
  // Only the file name goes into the record; the full path travels beside it in the signal.
  data.setRecordPath(QFileInfo(takePath()).fileName());
  // The length is stored as text with six decimals: 12.5 s becomes "12.500000".
  data.setSeconds(QString::asprintf("%f", m_recorder->seconds()));
  data.setTitle(localizedString(QStringLiteral("Record")));
  Q_EMIT recordingReady(data, takePath());
  dismiss(true);
}

void RecordViewController::cancelBtn() {
  // Playback is dropped and the recorder told to cancel the take before the fade begins.
  m_player.reset();
  if (m_recorder)
    m_recorder->cancel();
  dismiss(true);
}

void RecordViewController::setStatus(Status status) {
  // The meter is drawn only while recording or paused, so its area is repainted when the status
  // moves into or out of those two.
  if ((status == Recording || status == PauseRecord) !=
      (m_status == Recording || m_status == PauseRecord))
    update(meterRect());
  m_status = status;
  m_statusLabel->setTitle(localizedString(statusKey(status)));
}

void RecordViewController::setTimeText(const QString &text) {
  // Unchanged text skips the repaint that every tick would otherwise cause.
  if (text == m_timeText)
    return;
  m_timeText = text;
  update(kTimeRect);
}

void RecordViewController::setLevel(double level) {
  if (level == m_level)
    return;
  m_level = level;
  update(meterRect());
}

void RecordViewController::tick() {
  switch (m_status) {
  case Recording:
  case PauseRecord:
    // During recording the ring stays empty; it shows play progress only.
    m_progressView->setProgress(0);
    setTimeText(m_recorder->timeText());
    setLevel(m_recorder->level());
    break;
  case PlayingRecord:
  case PlayPaused: {
    const double duration = m_player->duration();
    const double position = m_player->currentTime();
    // A duration of 0 gives progress 0 rather than a division by zero. Three seconds into 12 gives
    // 0.25 and the label -00:10.
    m_progressView->setProgress(duration > 0 ? position / duration : 0);
    setTimeText(RecordTimeText::remaining(duration, position));
    break;
  }
  default:
    break;
  }
}
