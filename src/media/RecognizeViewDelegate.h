#pragma once

#include <QVariantList>

class VoiceRecognizeView;

// What the dictation overlay tells whoever asked for the text, on the main
// thread: the results of a dictation, then its end.
class RecognizeViewDelegate {
public:
  virtual ~RecognizeViewDelegate() = default;
  // Candidates, best first, each a map whose "NAME" holds the recognised text.
  virtual void recognizeViewGetResult(VoiceRecognizeView *view, const QVariantList &results) = 0;
  // The overlay has gone; error is 0 or one of VoiceRecognizeView::Error.
  virtual void recognizeViewDismissedWithError(VoiceRecognizeView *view, int error) = 0;
};
