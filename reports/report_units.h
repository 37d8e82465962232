#pragma once
// Report geometry is given in screen units: 96 to the inch, so a Letter page is 816 by 1056
// units. The painter maps units to the resolution of whatever device it draws on.

namespace tobrin {

inline constexpr double kUnitsPerInch = 96.0;

constexpr double inches(double value) { return value * kUnitsPerInch; }
constexpr double millimetres(double value) { return value * kUnitsPerInch / 25.4; }

}  // namespace tobrin
