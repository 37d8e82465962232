/*
 * Turns dates and amounts into display text. formatDate walks the format one run of equal letters
 * at a time, and the run's length picks the form in dayPart, monthPart or yearPart. Nothing is
 * kept between calls.
 */
#include "reports/display_format.h"

namespace tobrin {
namespace {

QString twoDigits(int value) { return QStringLiteral("%1").arg(value % 100, 2, 10, QLatin1Char('0')); }

QString dayPart(const QDate& date, qsizetype run, const QLocale& locale) {
  switch (run) {
    case 1: return QString::number(date.day());
    case 2: return twoDigits(date.day());
    case 3: return locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
    default: return locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
  }
}

QString monthPart(const QDate& date, qsizetype run, const QLocale& locale) {
  switch (run) {
    case 1: return QString::number(date.month());
    case 2: return twoDigits(date.month());
    case 3: return locale.monthName(date.month(), QLocale::ShortFormat);
    default: return locale.monthName(date.month(), QLocale::LongFormat);
  }
}

QString yearPart(const QDate& date, qsizetype run) {
  // One or two letters give two digits, three or more the whole number: 2005 becomes "05" or
  // "2005".
  return run <= 2 ? twoDigits(date.year()) : QString::number(date.year());
}

}  // namespace

QString formatDate(const QDate& date, const QString& format, const QLocale& locale) {
  if (!date.isValid()) return {};
  if (format.isEmpty()) return locale.toString(date, QLocale::ShortFormat);

  QString out;
  qsizetype i = 0;
  while (i < format.size()) {
    const QChar letter = format[i].toLower();
    qsizetype run = 1;
    while (i + run < format.size() && format[i + run].toLower() == letter) ++run;
    if (letter == QLatin1Char('d')) {
      out += dayPart(date, run, locale);
    } else if (letter == QLatin1Char('m')) {
      out += monthPart(date, run, locale);
    } else if (letter == QLatin1Char('y')) {
      out += yearPart(date, run);
    } else {
      // Taken from the format, not from the lower-cased letter, so capitals in plain text survive.
      // There is no quoting: a d, m or y inside a word is replaced too.
      out += format.mid(i, run);
    }
    i += run;
  }
  return out;
}

QString formatCurrency(double amount, const QLocale& locale) {
  return locale.toCurrencyString(amount);
}

}  // namespace tobrin
