#pragma once

#include "media/RecognizerSettings.h"
#include "media/SpeechActivity.h"

#include <QGraphicsObject>
#include <QPointer>
#include <QVariantList>
#include <memory>
#include <span>

class AudioCapture;
class ListeningDialog;
class QAbstractAnimation;
class QGraphicsScene;
class RecognizeViewDelegate;
class SpeechRecognizer;

inline const QString kVoiceRecognizeViewWillShowNotification =
    QStringLiteral("VoiceRecognizeViewWillShowNotification");

// Dictation over the whole window: a grey backdrop at alpha 0.3 that keeps
// touches and keys off the screens below, and the listening dialog in its
// middle. show() announces the overlay, opens the sound input (a new
// AudioCapture each time) and pops the dialog in; the sound goes to the
// offline recogniser, made once with the overlay. Done, or a stretch of quiet
// after speech, finishes the dictation; the results then reach the delegate,
// and the end follows with its code, after the overlay has begun to fade out.
// Cancel ends it at once. Without a sound input nothing is shown: the app's
// "no input" alert is, and the end reports NoInput.
//
// One shared instance, made on first use, on the main thread only. It is shown
// in the window's scene (QNAlertCenter's), under the alerts; if that scene is
// deleted while the overlay is in it, the next use makes a new one, and
// otherwise it goes with the application. The delegate is not owned and must
// be cleared before it goes.
class VoiceRecognizeView : public QGraphicsObject {
  Q_OBJECT
public:
  enum Error {
    NoError = 0,
    ModelMissing = 1, // the recogniser's model could not be loaded
    NoInput = 2,      // the machine has no sound input
    InputFailed = 3,  // the input exists but would not open
    Cancelled = 4,    // the person cancelled
    NoScreen = 5,     // no window to show in
  };

  static VoiceRecognizeView *sharedVoiceRecognizeView();
  ~VoiceRecognizeView() override;

  RecognizeViewDelegate *delegate() const { return m_delegate; }
  void setDelegate(RecognizeViewDelegate *delegate) { m_delegate = delegate; }
  // Remakes the recogniser with these settings (the model folder, say).
  void setRecognizerSettings(const RecognizerSettings &settings);

  // Does nothing while a dictation runs.
  void show();
  // Takes the overlay away, faded out over 0.3 s or at once. It does not end
  // a dictation: finish() and cancel() do.
  void dismissAnimated(bool animated);
  // What Done and Cancel do.
  void finish();
  void cancel();

  // From show() until the end.
  bool isListening() const { return m_state != State::Idle; }
  ListeningDialog *dialog() const { return m_dialog; }

  QRectF boundingRect() const override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
  enum class State { Idle, Listening, Recognizing };

  VoiceRecognizeView();
  void makeRecognizer();
  bool openInput();
  void hear(std::span<const qint16> samples);
  void pop();
  void stopFade();
  void recognized(const QVariantList &results);
  void end(int error);
  // The end of a dictation that never showed, told after show() has returned.
  void endUnshown(int error);

  RecognizerSettings m_settings;
  std::unique_ptr<SpeechRecognizer> m_recognizer;
  std::unique_ptr<AudioCapture> m_capture;
  SpeechActivity m_activity;
  ListeningDialog *m_dialog;
  RecognizeViewDelegate *m_delegate = nullptr;
  QPointer<QAbstractAnimation> m_pop;
  QPointer<QAbstractAnimation> m_fade;
  // The scene whose keys the overlay holds while shown.
  QPointer<QGraphicsScene> m_keysOf;
  // What had the keyboard focus in it before.
  QPointer<QGraphicsObject> m_focusBefore;
  QRectF m_bounds{0, 0, 768, 1024};
  State m_state = State::Idle;
};
