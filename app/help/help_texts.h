#pragma once
// The wording of the help screens and of the glossary. It lives in one resource file
// (help_texts.json) so that it can be revised without touching the screens; it is read on
// the first call and kept for the run.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace tobrin {

struct HelpText {
  QString heading;
  QString text;
  QStringList labels;  // captions of labelled parts the text talks about (the status bar's panels)
};

// The text of one help screen by form name ("helpdoglist_form"); empty if there is none.
const HelpText& helpText(const QString& formName);

// Every form name that has a help text, sorted.
QStringList helpFormNames();

// The glossary's terms in list order, each with its definition.
const std::vector<std::pair<QString, QString>>& glossaryTerms();

}  // namespace tobrin
