/*
 * Routes speech results into the page by making the route the dictation overlay's delegate. This
 * happens either through start() or, while listening, whenever the overlay announces it will show.
 * The first candidate is trimmed, then either inserted at the active text box's cursor or placed
 * in a new box sized to the text.
 */
#include "DictationRoute.h"

#include "NotePageView.h"
#include "TextTool.h"
#include "TextWidget.h"
#include "media/SpeechRecognizer.h"
#include "media/VoiceRecognizeView.h"
#include "store/StyledTextDocument.h"

#include <QFontMetricsF>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>

namespace {
constexpr qreal kBoxHeight = 100;
constexpr QSizeF kMeasureWithin(500, 300);
constexpr qreal kBoxPadding = 40;
constexpr qreal kBoxFontPoints = 14;

// A null character covers positions outside the document, so the start and end count as separated.
bool separates(QChar character) {
  return character.isNull() || character.isSpace() || character == QChar::ParagraphSeparator;
}
} // namespace

DictationRoute::DictationRoute(NotePageView *page, QObject *parent)
    : QObject(parent), m_page(page) {}

DictationRoute::~DictationRoute() {
  // The link is cleared only while the overlay still points at this route, so a newer delegate is
  // kept.
  if (m_overlay && m_overlay->delegate() == this)
    m_overlay->setDelegate(nullptr);
}

void DictationRoute::start() {
  VoiceRecognizeView *overlay = VoiceRecognizeView::sharedVoiceRecognizeView();
  becomeDelegateOf(overlay);
  overlay->show();
}

void DictationRoute::setListening(bool listening) {
  if (!listening) {
    m_willShow = {};
    return;
  }
  m_willShow = NotificationObservation(
      kVoiceRecognizeViewWillShowNotification, nullptr, this, [this](const Notification &shown) {
        // Only the overlay posts this, with itself as the object.
        if (shown.object)
          becomeDelegateOf(static_cast<VoiceRecognizeView *>(const_cast<void *>(shown.object)));
      });
}

void DictationRoute::becomeDelegateOf(VoiceRecognizeView *view) {
  m_overlay = view;
  view->setDelegate(this);
}

void DictationRoute::recognizeViewGetResult(VoiceRecognizeView *, const QVariantList &results) {
  // A missing first result or key yields an empty string, and then nothing happens.
  const QString text =
      results.value(0).toMap().value(SpeechRecognizer::resultName).toString().trimmed();
  if (text.isEmpty() || !m_page)
    return;
  if (m_page->isReadOnly())
    m_page->setReadOnly(false);
  if (auto *box = qobject_cast<TextWidget *>(m_page->activeWidget()))
    insertInto(box, text);
  else
    addBox(text);
}

void DictationRoute::insertInto(TextWidget *box, const QString &text) {
  QGraphicsTextItem *editor = box->textView();
  QTextDocument *document = editor->document();
  QTextCursor cursor = editor->textCursor();
  // A box that is not being edited takes the text at its end, ignoring its cursor.
  if (!box->isEditing())
    cursor.movePosition(QTextCursor::End);
  // Dictated words do not run into the words around them.
  QString words = text;
  // With the cursor right after "hello", a leading space gives "hello world". At position 0 the
  // lookup at -1 is null, so no space is added.
  if (!separates(document->characterAt(cursor.selectionStart() - 1)))
    words.prepend(u' ');
  const int after = cursor.selectionEnd();
  // characterCount includes the final paragraph separator, so at the real end no trailing space is
  // added.
  if (after < document->characterCount() - 1 && !separates(document->characterAt(after)))
    words.append(u' ');
  cursor.insertText(words);
  editor->setTextCursor(cursor);
}

void DictationRoute::addBox(const QString &text) {
  QFont font = QGuiApplication::font();
  font.setPointSizeF(kBoxFontPoints);
  const QFontMetricsF metrics(StyledTextDocument::documentFont(font));
  // The text wraps within 500, so the box is at most 540 wide; its height stays 100 whatever the
  // text.
  const qreal width =
      metrics.boundingRect(QRectF(QPointF(), kMeasureWithin), Qt::TextWordWrap, text).width();
  auto *box = new TextWidget(QRectF(0, 0, std::ceil(width) + kBoxPadding, kBoxHeight));
  box->setTextColor(TextTool::sharedTextTool()->textColor());
  box->setFont(font);
  box->setText(text);
  box->setCenter(m_page->boundingRect().center());
  m_page->addWidget(box);
  m_page->setActiveWidget(box);
}
