/*
 * Holds the shared text tool's font, colour and target page, and creates text boxes from touches.
 * A double tap makes a 380 by 100 box at the touch. A drag of more than 100 points to the right
 * makes a box as wide as the drag. Font and colour changes also go to the page's active widget
 * when it is a TextWidget.
 */
#include "TextTool.h"

#include "NotePageView.h"
#include "TextWidget.h"
#include "sketch/NoteBookToolDelegate.h"

#include <QGuiApplication>

namespace {
constexpr qreal kMinimumDrag = 100;
}

TextTool *TextTool::sharedTextTool() {
  // A function-local static, built on first use and shared by every caller.
  static TextTool tool;
  return &tool;
}

TextTool::TextTool() : m_font(QGuiApplication::font()) {
  m_font.setPointSizeF(18);
}

NotePageView *TextTool::pageView() const {
  return m_pageView;
}

void TextTool::setPageView(NotePageView *view) {
  m_pageView = view;
}

TextWidget *TextTool::activeBox() const {
  return m_pageView ? qobject_cast<TextWidget *>(m_pageView->activeWidget()) : nullptr;
}

void TextTool::setFont(const QFont &font) {
  m_font = font;
  if (TextWidget *box = activeBox(); box && box->font() != font)
    box->setFont(font);
}

void TextTool::setTextColor(const QColor &color) {
  m_textColor = color;
  if (TextWidget *box = activeBox(); box && box->textColor() != color)
    box->setTextColor(color);
}

void TextTool::touchesBegan(const QList<ToolTouch> &touches) {
  if (touches.isEmpty())
    return;
  // When a delegate is set, it decides which page the new box goes on, replacing any page set
  // earlier.
  if (toolDelegate())
    m_pageView = qobject_cast<NotePageView *>(toolDelegate()->viewForEdit(this));
  const ToolTouch &touch = touches.first();
  if (touch.tapCount == 2) {
    m_addingTouch.reset();
    makeBox(QRectF(touch.position, QSizeF(380, 100)));
    return;
  }
  // Only the first touch of the list is tracked; the others in it are ignored.
  m_addingTouch = touch.touchId;
  m_startPoint = touch.position;
}

void TextTool::touchesEnded(const QList<ToolTouch> &touches) {
  for (const ToolTouch &touch : touches) {
    if (!m_addingTouch || touch.touchId != *m_addingTouch)
      continue;
    m_addingTouch.reset();
    // Width is measured to the right only. A drag to the left gives a negative width and no box,
    // and vertical travel is ignored.
    const qreal width = touch.position.x() - m_startPoint.x();
    if (width > kMinimumDrag)
      makeBox(QRectF(m_startPoint, QSizeF(width, 100)));
  }
}

void TextTool::touchesCancelled(const QList<ToolTouch> &touches) {
  for (const ToolTouch &touch : touches) {
    if (m_addingTouch && touch.touchId == *m_addingTouch)
      m_addingTouch.reset();
  }
}

void TextTool::makeBox(const QRectF &frame) {
  // Without a page there is nowhere to add the box, so the touch does nothing.
  if (!m_pageView)
    return;
  auto *box = new TextWidget(frame);
  box->setTextColor(m_textColor);
  box->setFont(m_font);
  m_pageView->addWidget(box);
  m_pageView->setActiveWidget(box);
  box->setEditing(true);
}
