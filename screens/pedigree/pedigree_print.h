#pragma once
// Prints the working pedigree record of "peds" as it stands in the record buffer, on the
// three-generation form (Letter) or the four-generation form (Legal), headed by the
// kennel name and owners of the business header, and tells the user where a PDF went.

class QWidget;

namespace tobrin {

class DataModule1;

// generations: 3 for ped4rpt_form, 4 for ped5rpt_form. "headers" is opened for the print
// if it is closed.
void printPedigree(QWidget* parent, DataModule1& data, int generations);

}  // namespace tobrin
