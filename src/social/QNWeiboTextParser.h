#pragma once

#include "AttributedText.h"

#include <QColor>

// Turns a post's text into attributed text: mentions ("@name", up to a colon or space) and
// topics ("#topic#", or closed by a colon or space) get the mark colour without their closing
// colon or space; http(s) addresses get the link colour and carry their address, and a mention
// or topic inside an address is part of the address. One process-wide instance that keeps no
// state between calls, so any thread may parse at the same time.
class QNWeiboTextParser {
public:
  static inline const QColor kMarkColor = QColor::fromRgbF(1.0f, 0.382f, 0.213f);
  static inline const QColor kLinkColor = QColor::fromRgbF(0.263f, 0.627f, 0.914f);

  static QNWeiboTextParser &sharedQNWeiboTextParser();

  AttributedText parseString(const QString &text) const;

private:
  QNWeiboTextParser() = default;
};

// The shared parser's parseString of text.
AttributedText weiboAttributedString(const QString &text);
