#pragma once
// A field as a .DBF file declares it, and the calendar date a date field holds: what the
// header codec and the table both speak of, apart from either.

#include <chrono>
#include <string>

namespace tobrin {

using Date = std::chrono::year_month_day;

struct FileField {   // a field as the file declares it
  std::string name;  // upper case
  char type = 'C';   // 'C', 'N', 'F', 'D', 'L', 'M' (others are read as text)
  int width = 0;
  int decimals = 0;
  int offset = 0;    // within the record, after the deletion flag
};

}  // namespace tobrin
