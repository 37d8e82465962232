/*
 * Enters Liberation substitutes for two font families in Qt's application-wide table, once per
 * process.
 */
#include "reports/report_fonts.h"

#include <mutex>

#include <QFont>

namespace tobrin {

void useReportFonts() {
  static std::once_flag once;
  // Concurrent first callers wait here until both entries are in.
  std::call_once(once, [] {
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
  });
}

}  // namespace tobrin
