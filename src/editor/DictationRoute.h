#pragma once

#include "common/NotificationCenter.h"
#include "media/RecognizeViewDelegate.h"

#include <QObject>
#include <QPointer>

class NotePageView;
class TextWidget;

// Brings dictated text into the editor's page. start() opens the dictation
// overlay with the route as its delegate; while listening (the editor is on
// screen), a dictation opened from elsewhere (the text settings' microphone)
// announces itself and the route takes its text as well. The best candidate
// goes in at the cursor of the active text box, replacing its selection (at
// the end of a box that is not being edited), with a space between it and the
// words around it; with no text box active it becomes a new box of the text
// tool's colour in the 14-point system font, as wide as its text plus 40
// (at most 540), centred on the page, added for undo and made active. A
// read-only page becomes editable when text arrives. The page view is not
// owned. Main thread.
class DictationRoute : public QObject, public RecognizeViewDelegate {
  Q_OBJECT
public:
  explicit DictationRoute(NotePageView *page, QObject *parent = nullptr);
  ~DictationRoute() override;

  void start();
  // Whether dictations opened by others come here.
  void setListening(bool listening);

  // RecognizeViewDelegate
  void recognizeViewGetResult(VoiceRecognizeView *view, const QVariantList &results) override;
  void recognizeViewDismissedWithError(VoiceRecognizeView *, int) override {}

private:
  void becomeDelegateOf(VoiceRecognizeView *view);
  static void insertInto(TextWidget *box, const QString &text);
  void addBox(const QString &text);

  QPointer<NotePageView> m_page;
  QPointer<VoiceRecognizeView> m_overlay;
  NotificationObservation m_willShow;
};
