#pragma once
// Prints the working pedigree record of "peds" as it stands in the record buffer, on the
// three-generation form (Letter), the four-generation form (Legal) or the five-generation
// pedigree, headed by the kennel name and owners of the business header, and tells the
// user where a PDF went.

class QWidget;

namespace tobrin {

class DataModule1;
class PedigreeCache;
class Table;

// Whether the preferences (dogdef.REG_NAME "n" or "y") let the wizard build the tree from
// the registers; any other value prints the record as it is.
bool buildsFromRegisters(const Table& dogdef);

// generations: 3 for ped4rpt_form, 4 for ped5rpt_form, 5 for the five-generation pedigree,
// whose fifth generation is grown from the record's fourth (corrections included) through
// `registers`, with the registers' numbers, titles and pictures and the coefficient of
// inbreeding. "headers" is opened for the print if it is closed; the registers, "dogs" and
// "dogdef" are open.
void printPedigree(QWidget* parent, DataModule1& data, int generations, PedigreeCache& registers);

}  // namespace tobrin
