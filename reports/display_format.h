#pragma once
// Display forms of dates and money, shared by the reports and the screens.
//
// Date format letters, case-insensitive, each run of one letter making one part:
//   d  day without a leading zero     dd  day with a leading zero
//   ddd abbreviated weekday name      dddd full weekday name
//   m  month without a leading zero   mm  month with a leading zero
//   mmm abbreviated month name        mmmm full month name
//   yy two-digit year                 yyyy four-digit year
// Every other character is copied as it is. "dddd, mmmm dd, yyyy" gives
// "Monday, June 05, 2023".

#include <QDate>
#include <QLocale>
#include <QString>

namespace tobrin {

// An empty format gives the locale's short date; an invalid date gives "".
QString formatDate(const QDate& date, const QString& format, const QLocale& locale = {});

// The locale's currency symbol and decimals: "$1,234.50" in the United States.
QString formatCurrency(double amount, const QLocale& locale = {});

}  // namespace tobrin
