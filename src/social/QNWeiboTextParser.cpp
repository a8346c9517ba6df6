#include "QNWeiboTextParser.h"

#include <QRegularExpression>

namespace {
// Each thread matches with its own expressions, so parsing needs no lock.
const QRegularExpression &markPattern() {
  thread_local const QRegularExpression pattern(
      QStringLiteral("(@[^@: ]+[: ]{0,1})|(#([^\\#|.]+)[#: ])"));
  return pattern;
}

const QRegularExpression &linkPattern() {
  thread_local const QRegularExpression pattern(
      QStringLiteral("https?://[A-Za-z0-9\\-._~:/?#\\[\\]@!$&'()*+,;=%]+"));
  return pattern;
}

// Sentence punctuation right after an address is not part of it.
int trimmedLinkLength(const QString &link) {
  int length = int(link.size());
  while (length > 0 && QStringLiteral(".,;:!?)'").contains(link.at(length - 1)))
    --length;
  return length;
}
} // namespace

QNWeiboTextParser &QNWeiboTextParser::sharedQNWeiboTextParser() {
  // Never freed: background parses may still run while the process ends.
  static QNWeiboTextParser *parser = new QNWeiboTextParser;
  return *parser;
}

AttributedText QNWeiboTextParser::parseString(const QString &text) const {
  AttributedText result{text, {}};
  QList<AttributedText::Run> links;
  for (auto it = linkPattern().globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    const int length = trimmedLinkLength(match.captured());
    if (length > 0)
      links.append({int(match.capturedStart()), length, kLinkColor, match.captured().left(length)});
  }
  auto link = links.cbegin();
  for (auto it = markPattern().globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    const int start = int(match.capturedStart());
    int length = int(match.capturedLength());
    const QChar last = text.at(start + length - 1);
    if (last == QLatin1Char(' ') || last == QLatin1Char(':'))
      --length;
    while (link != links.cend() && link->start + link->length <= start)
      result.runs.append(*link++);
    if (link != links.cend() && link->start < start + length)
      continue; // inside or across an address: the address wins
    result.runs.append({start, length, kMarkColor, {}});
  }
  while (link != links.cend())
    result.runs.append(*link++);
  return result;
}

AttributedText weiboAttributedString(const QString &text) {
  return QNWeiboTextParser::sharedQNWeiboTextParser().parseString(text);
}
