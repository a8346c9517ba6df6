#include "media/VoiceRecognizeView.h"

#include "common/DiagnosticLog.h"
#include "common/Localization.h"
#include "common/NotificationCenter.h"
#include "common/QNAlertCenter.h"
#include "common/QNAlertView.h"
#include "media/AudioCapture.h"
#include "media/AudioRecorder.h"
#include "media/ListeningDialog.h"
#include "media/RecognizeViewDelegate.h"
#include "media/SpeechRecognizer.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

namespace {
constexpr qreal kOverlayZ = 5e5; // above the screens, below the alerts
constexpr int kFadeMs = 300;

QPropertyAnimation *animation(QObject *target, const char *property, qreal to, int ms) {
  auto *step = new QPropertyAnimation(target, property, target);
  step->setEndValue(to);
  step->setDuration(ms);
  return step;
}
} // namespace

VoiceRecognizeView *VoiceRecognizeView::sharedVoiceRecognizeView() {
  static QPointer<VoiceRecognizeView> shared;
  if (!shared)
    shared = new VoiceRecognizeView;
  return shared;
}

VoiceRecognizeView::VoiceRecognizeView() : m_dialog(new ListeningDialog(this)) {
  // The application takes it down at its end, so the recogniser's thread ends cleanly.
  setParent(QCoreApplication::instance());
  setZValue(kOverlayZ);
  connect(m_dialog, &ListeningDialog::doneClicked, this, &VoiceRecognizeView::finish);
  connect(m_dialog, &ListeningDialog::cancelClicked, this, &VoiceRecognizeView::cancel);
  makeRecognizer();
}

VoiceRecognizeView::~VoiceRecognizeView() {
  if (m_capture)
    m_capture->stop();
}

void VoiceRecognizeView::setRecognizerSettings(const RecognizerSettings &settings) {
  cancel();
  m_settings = settings;
  makeRecognizer();
}

void VoiceRecognizeView::makeRecognizer() {
  // The model starts loading now, on the recogniser's thread.
  m_recognizer = std::make_unique<SpeechRecognizer>(m_settings);
  connect(m_recognizer.get(), &SpeechRecognizer::resultReady, this,
          &VoiceRecognizeView::recognized);
  connect(m_recognizer.get(), &SpeechRecognizer::ended, this, [this](int error) {
    if (m_state == State::Recognizing)
      end(error);
  });
}

QRectF VoiceRecognizeView::boundingRect() const {
  return QRectF(QPointF(0, 0), m_bounds.size());
}

void VoiceRecognizeView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  painter->fillRect(boundingRect(), QColor::fromRgbF(0.3f, 0.3f, 0.3f, 0.3f));
}

void VoiceRecognizeView::show() {
  if (m_state != State::Idle)
    return;
  NotificationCenter::defaultCenter().postNotification(kVoiceRecognizeViewWillShowNotification,
                                                       this);
  QGraphicsScene *window = QNAlertCenter::sharedQNAlertCenter().scene();
  if (!window) {
    QUILL_LOG_ERROR("dictation: show", "scene", 0, "no window scene to show in");
    return endUnshown(NoScreen);
  }
  if (!openInput())
    return;
  m_state = State::Listening;
  m_activity.reset();
  m_dialog->reset();
  m_recognizer->start();

  stopFade(); // shown again while fading out
  if (scene() != window) {
    if (scene())
      scene()->removeItem(this);
    window->addItem(this);
  }
  prepareGeometryChange();
  m_bounds = window->sceneRect();
  setPos(m_bounds.topLeft());
  setOpacity(1);
  setVisible(true);
  // The last filter installed is asked first, so the keys stop here before the
  // scene's other readers (the editor's keys) or its focused text see them.
  window->installEventFilter(this);
  m_keysOf = window;
  // Taps on the overlay take the focus from a text being edited; it gets it
  // back when the overlay goes, for the words to come and the typing after.
  if (QGraphicsItem *focused = window->focusItem())
    m_focusBefore = focused->toGraphicsObject();
  pop();
}

bool VoiceRecognizeView::openInput() {
  m_capture = AudioCapture::create();
  connect(m_capture.get(), &AudioCapture::captured, this, &VoiceRecognizeView::hear);
  const AudioCapture::Start started = m_capture->start();
  if (started == AudioCapture::Start::Started)
    return true;
  const bool none = started == AudioCapture::Start::NoInput;
  const QString why = none ? AudioRecorder::noInputText() : m_capture->errorString();
  if (!none)
    QUILL_LOG_ERROR("dictation: sound input", "capture", 0, why);
  m_capture.reset();
  alertWithDelegate({}, localizedString(QStringLiteral("WARNING")), why);
  endUnshown(none ? NoInput : InputFailed);
  return false;
}

void VoiceRecognizeView::endUnshown(int error) {
  QMetaObject::invokeMethod(
      this,
      [this, error] {
        if (m_delegate)
          m_delegate->recognizeViewDismissedWithError(this, error);
      },
      Qt::QueuedConnection);
}

void VoiceRecognizeView::pop() {
  if (m_pop)
    m_pop->stop();
  m_dialog->setPos(boundingRect().center() - m_dialog->boundingRect().center());
  m_dialog->setScale(0.001);
  auto *pop = new QSequentialAnimationGroup(this);
  pop->addAnimation(animation(m_dialog, "scale", 1.1, 200));
  pop->addAnimation(animation(m_dialog, "scale", 0.9, 150));
  pop->addAnimation(animation(m_dialog, "scale", 1.0, 150));
  m_pop = pop;
  pop->start(QAbstractAnimation::DeleteWhenStopped);
}

void VoiceRecognizeView::hear(std::span<const qint16> samples) {
  if (m_state != State::Listening)
    return;
  m_recognizer->feed(std::vector<qint16>(samples.begin(), samples.end()));
  m_activity.feed(samples);
  m_dialog->setLevel(m_activity.level());
  if (m_activity.speakerStopped())
    finish();
}

void VoiceRecognizeView::finish() {
  if (m_state != State::Listening)
    return;
  m_state = State::Recognizing;
  m_capture->stop();
  m_recognizer->finish();
  m_dialog->setRecognizing();
}

void VoiceRecognizeView::cancel() {
  if (m_state == State::Idle)
    return;
  end(Cancelled);
}

void VoiceRecognizeView::recognized(const QVariantList &results) {
  if (m_state == State::Recognizing && !results.isEmpty() && m_delegate)
    m_delegate->recognizeViewGetResult(this, results);
}

void VoiceRecognizeView::end(int error) {
  m_state = State::Idle;
  m_recognizer->cancel();
  if (m_capture) {
    m_capture->stop();
    // It may be delivering the piece that ended the dictation.
    m_capture.release()->deleteLater();
  }
  dismissAnimated(true);
  if (m_delegate)
    m_delegate->recognizeViewDismissedWithError(this, error);
}

void VoiceRecognizeView::dismissAnimated(bool animated) {
  if (!scene())
    return;
  if (m_keysOf) {
    m_keysOf->removeEventFilter(this);
    if (m_focusBefore && m_focusBefore->scene() == m_keysOf && !m_keysOf->focusItem())
      m_focusBefore->setFocus(Qt::OtherFocusReason);
  }
  m_keysOf.clear();
  m_focusBefore.clear();
  const auto remove = [this] {
    if (scene())
      scene()->removeItem(this);
    setOpacity(1);
  };
  if (!animated) {
    stopFade();
    return remove();
  }
  if (m_fade)
    return;
  auto *fade = animation(this, "opacity", 0.0, kFadeMs);
  connect(fade, &QAbstractAnimation::finished, this, remove);
  m_fade = fade;
  fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void VoiceRecognizeView::stopFade() {
  // A stopped animation is deleted only later: forget it now, or the next
  // dismissal would take it for a fade still running and never fade.
  if (m_fade)
    m_fade->stop();
  m_fade.clear();
}

bool VoiceRecognizeView::eventFilter(QObject *watched, QEvent *event) {
  const QEvent::Type type = event->type();
  if (watched != m_keysOf || (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
                              type != QEvent::ShortcutOverride && type != QEvent::InputMethod))
    return false;
  // Keys stay here while the overlay shows: Return finishes, Escape cancels.
  if (type == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
      finish();
    else if (key == Qt::Key_Escape)
      cancel();
  }
  // A shortcut override is left unaccepted: the application's own shortcuts work.
  if (type != QEvent::ShortcutOverride)
    event->accept();
  return true;
}

void VoiceRecognizeView::mousePressEvent(QGraphicsSceneMouseEvent *event) {
  event->accept();
}
