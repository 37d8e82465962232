#pragma once
// The names the pedigree form tests give each slot of a tree, so that a word read back from
// the PDF tells which slot printed it: "Subject", then "Anc1", "Anc2", ... by slot number.

#include <QString>

namespace tobrin::test {

inline QString nameOf(int slot) { return slot == 0 ? QStringLiteral("Subject") : QStringLiteral("Anc%1").arg(slot); }

}  // namespace tobrin::test
