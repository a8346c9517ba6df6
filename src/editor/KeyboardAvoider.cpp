/*
 * Sizes and scrolls a screen's content item so a text box stays above the on-screen keyboard.
 * layout makes the content the screen's height plus the keyboard's, and keepVisible scrolls it up
 * when a box's bottom falls into the covered part. placeContent clamps the scroll and applies it.
 */
#include "KeyboardAvoider.h"

#include "TextWidget.h"

#include <QGraphicsWidget>
#include <QGuiApplication>
#include <QInputMethod>

KeyboardAvoider::KeyboardAvoider(QGraphicsWidget *screen, QGraphicsWidget *content)
    : m_screen(screen), m_content(content) {}

void KeyboardAvoider::start() {
  m_keyboardConnection =
      connect(QGuiApplication::inputMethod(), &QInputMethod::keyboardRectangleChanged, this,
              &KeyboardAvoider::layout);
}

void KeyboardAvoider::stop() {
  disconnect(m_keyboardConnection);
}

void KeyboardAvoider::layout() {
  const QInputMethod *input = QGuiApplication::inputMethod();
  const qreal keyboard = input->isVisible() ? input->keyboardRectangle().height() : 0;
  m_contentHeight = m_screen->size().height() + keyboard;
  placeContent();
}

void KeyboardAvoider::keepVisible(TextWidget *box) {
  const qreal height = m_screen->size().height();
  const qreal bottom = box->mapRectToItem(m_screen, box->boundingRect()).bottom() + m_contentOffset;
  // With a screen height of 600 and a keyboard of 300, the content is 900 high, so a box whose
  // bottom is past 300 scrolls the content up by 300.
  if (bottom > 2 * height - m_contentHeight) {
    m_contentOffset = m_contentHeight - height;
    placeContent();
  }
}

void KeyboardAvoider::placeContent() {
  const QSizeF screen = m_screen->size();
  m_contentOffset =
      std::clamp(m_contentOffset, 0.0, std::max(0.0, m_contentHeight - screen.height()));
  m_content->setGeometry(QRectF(0, -m_contentOffset, screen.width(), m_contentHeight));
}
