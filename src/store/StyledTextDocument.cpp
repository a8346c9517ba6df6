/*
 * Moves styled text between a QTextDocument and StyledText runs. The document draws one scene unit
 * per point, so documentFont puts a run's point size into the font as a pixel size, and pointFont
 * turns that pixel size back into points. formatFor and runOf apply these conversions at the two
 * boundaries. toStyledText walks blocks and their fragments and adds a "\n" run between blocks;
 * setStyledText clears the document and inserts each run with its format.
 */
#include "StyledTextDocument.h"

#include "StyledText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>

namespace {
QTextCharFormat formatFor(const QFont &font, const QColor &color) {
  QTextCharFormat format;
  format.setFont(StyledTextDocument::documentFont(font));
  format.setForeground(color);
  return format;
}

StyledText::Run runOf(const QString &text, const QTextCharFormat &format) {
  const QFont font = StyledTextDocument::pointFont(format.font());
  return {text, font.family(), font.pointSizeF(), format.foreground().color()};
}
} // namespace

QFont StyledTextDocument::documentFont(const QFont &font) {
  QFont result = font;
  // Rounded to whole pixels, with at least 1: 12.4 points becomes 12 pixels, and 0.3 points
  // becomes 1. A font with no point size is returned unchanged.
  if (font.pointSizeF() > 0)
    result.setPixelSize(std::max(1, int(std::lround(font.pointSizeF()))));
  return result;
}

QFont StyledTextDocument::pointFont(const QFont &documentFont) {
  QFont result = documentFont;
  // The pixel size becomes the point size one for one, so a stored 12.4 comes back as 12 after a
  // round trip through the document.
  if (documentFont.pixelSize() > 0)
    result.setPointSizeF(documentFont.pixelSize());
  return result;
}

StyledText StyledTextDocument::toStyledText(const QTextDocument &document) {
  StyledText styled;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    // Starts from the block's own format, so an empty block still has a style for the break after
    // it. Each fragment then replaces it, so a break takes the style of the last fragment before
    // it.
    QTextCharFormat last = block.charFormat();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid())
        continue;
      last = fragment.charFormat();
      styled.append(runOf(fragment.text(), last));
    }
    // No break follows the last block, so a document of n blocks gives n - 1 newline runs.
    if (block.next().isValid())
      styled.append(runOf(QStringLiteral("\n"), last));
  }
  return styled;
}

void StyledTextDocument::setStyledText(QTextDocument &document, const StyledText &text) {
  document.clear();
  QTextCursor cursor(&document);
  for (const StyledText::Run &run : text.runs) {
    QFont font(run.fontName);
    // A stored size of zero or less falls back to 18 points.
    font.setPointSizeF(run.pointSize > 0 ? run.pointSize : 18);
    cursor.insertText(run.text, formatFor(font, run.color));
  }
}

StyledText StyledTextDocument::plainStyledText(const QString &text, const QFont &font,
                                               const QColor &color) {
  StyledText styled;
  styled.append({text, font.family(), font.pointSizeF(), color});
  return styled;
}

void StyledTextDocument::restyle(QTextDocument &document, int from, int length, const QFont &font,
                                 const QColor &color) {
  if (length <= 0)
    return;
  QTextCursor cursor(&document);
  cursor.setPosition(from);
  // The end is capped at characterCount() - 1, which leaves out the document's closing paragraph
  // separator. Example: from 3 with length 100 in a 10-character document selects 3..10.
  cursor.setPosition(std::min(from + length, document.characterCount() - 1),
                     QTextCursor::KeepAnchor);
  cursor.setCharFormat(formatFor(font, color));
}
