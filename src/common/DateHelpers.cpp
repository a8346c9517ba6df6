/*
 * Turns dates into short relative texts or zero-padded month-day texts, and reads dates from text
 * by a Unicode date pattern that is first rewritten into Qt's format language. Relative texts come
 * from localized keys with "%d" replaced by the number. Clock times and parsing use a fixed US
 * English locale, so month names and AM/PM do not follow the user's language.
 */
#include "DateHelpers.h"

#include "Localization.h"

#include <QLocale>

namespace {
QLocale usLocale() {
  return QLocale(QLocale::English, QLocale::UnitedStates);
}

QString filled(const char *key, qint64 number) {
  return localizedString(QString::fromLatin1(key))
      .replace(QLatin1String("%d"), QString::number(number));
}

// Qt's field for one run of a Unicode pattern letter, or a null text for a
// field Qt cannot read.
QString qtField(QChar letter, qsizetype count) {
  switch (letter.unicode()) {
  case 'y':
  case 'Y':
    // Only a run of exactly two gives a two-digit year; runs of one, three or more all read as
    // four digits.
    return count == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
  case 'M':
  case 'L':
    // Runs are capped at Qt's longest form: "MMMMM" becomes "MMMM", the full month name.
    return QString(qMin<qsizetype>(count, 4), QLatin1Char('M'));
  case 'd':
  case 'H':
  case 'h':
  case 'm':
  case 's':
    // Capped at two letters, so "ddd" becomes "dd" (the day number), not Qt's weekday name.
    return QString(qMin<qsizetype>(count, 2), letter);
  case 'E':
    return count >= 4 ? QStringLiteral("dddd") : QStringLiteral("ddd");
  case 'S':
    return count >= 3 ? QStringLiteral("zzz") : QStringLiteral("z");
  case 'a':
    return QStringLiteral("AP");
  case 'Z':
  case 'z':
  case 'x':
  case 'X':
  case 'O':
    // Every zone letter, whatever its length, maps to Qt's single time-zone field.
    return QStringLiteral("t");
  default:
    return {};
  }
}

// Rewrites a Unicode (platform) date pattern into Qt's format language, with
// every literal quoted; a null text when a field has no Qt counterpart.
QString qtFormat(const QString &pattern) {
  QString format;
  QString literal;
  auto flushLiteral = [&] {
    if (!literal.isEmpty())
      format += QLatin1Char('\'') + literal + QLatin1Char('\'');
    literal.clear();
  };
  for (qsizetype i = 0; i < pattern.size();) {
    const QChar c = pattern.at(i);
    if (c == QLatin1Char('\'')) {
      // A quoted run becomes literal text; an unclosed quote turns the rest of the pattern into
      // literal text.
      const qsizetype end = pattern.indexOf(QLatin1Char('\''), i + 1);
      if (end == i + 1) {
        // Kept doubled because Qt also reads two quotes as one quote character, inside quotes as
        // well.
        literal += QStringLiteral("''"); // a doubled quote is one quote character
        i += 2;
        continue;
      }
      literal += pattern.mid(i + 1, end < 0 ? -1 : end - i - 1);
      i = end < 0 ? pattern.size() : end + 1;
      continue;
    }
    // Non-letters and letters outside ASCII are literal text, so "yyyy-MM-dd HH:mm" becomes
    // "yyyy'-'MM'-'dd' 'HH':'mm".
    if (!(c.isLetter() && c.unicode() < 128)) {
      literal += c;
      ++i;
      continue;
    }
    qsizetype count = 1;
    // Counts the run of one letter: in "MMM" the count is 3.
    while (i + count < pattern.size() && pattern.at(i + count) == c)
      ++count;
    const QString field = qtField(c, count);
    if (field.isNull())
      return {};
    flushLiteral();
    format += field;
    i += count;
  }
  flushLiteral();
  return format;
}
} // namespace

QString descriptionFromNow(const QDateTime &date, const QDateTime &now) {
  if (!date.isValid())
    return {};
  // Positive when date lies in the past; a date in the future or in the same second reads as "Just
  // Now".
  const qint64 s = date.secsTo(now);
  if (s <= 0)
    return localizedString(QStringLiteral("Just Now"));
  if (s < 60)
    return filled("%d seconds ago", s);
  if (s < 3600)
    return filled("%d minutes ago", s / 60);
  // 86399 is the last second of a day: 7200 s gives "2 hours ago", while 86400 s falls through to
  // the "MM-dd HH:mm" clock text.
  if (s <= 86399)
    return filled("%d hours ago", s / 3600);
  return usLocale().toString(date.toLocalTime(), QStringLiteral("MM-dd HH:mm"));
}

QString stringWithSeperator(const QDateTime &date, const QString &separator, bool includeYear) {
  if (!date.isValid())
    return {};
  // Only a null separator falls back to "-"; an empty but non-null one joins the fields with
  // nothing.
  const QString sep = separator.isNull() ? QStringLiteral("-") : separator;
  const QDate day = date.toLocalTime().date();
  const auto twoDigits = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
  QString text = twoDigits(day.month()) + sep + twoDigits(day.day());
  // Month 3, day 5 gives "03-05"; with the year, four zero-padded year digits and the separator go
  // in front.
  if (includeYear)
    text.prepend(QStringLiteral("%1").arg(day.year(), 4, 10, QLatin1Char('0')) + sep);
  return text;
}

QDateTime dateWithString(const QString &text, const QString &pattern) {
  const QString format = qtFormat(pattern);
  // Also covers an empty pattern, which yields an empty format.
  if (format.isEmpty() || text.isEmpty())
    return {};
  return usLocale().toDateTime(text, format);
}
