/*
 * Reads the preference through an OpenFor, so a table opened here is closed again on every return.
 */
#include "data/pedigree/coi_preference.h"

#include "data/open_for.h"

namespace tobrin {

int preferredCoiGenerations(Table& dogdef) {
  OpenFor reading(dogdef);
  if (!reading.open().ok() || !dogdef.hasField("COI_GEN")) return kCoiGenerations;
  const std::optional<double> generations = dogdef.number("COI_GEN");
  if (!generations || *generations < 1 || *generations > kMostCoiGenerations) return kCoiGenerations;
  // The range was checked before the cut: 0.5 is refused, 12.5 gives 12.
  return int(*generations);
}

}  // namespace tobrin
