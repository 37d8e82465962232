#pragma once
// The report layouts name the fonts of the old program, "Times New Roman" and "Arial". They
// are drawn with their metric twins, Liberation Serif and Liberation Sans, so text keeps the
// widths the layouts were designed for.

namespace tobrin {

// Registers the font substitutions; safe to call any number of times.
void useReportFonts();

}  // namespace tobrin
