#pragma once
// The usual tool tips of the record screen's tool-bar buttons, by button name; a screen
// whose wording differs changes the entries it words otherwise.

#include <map>

#include <QString>

namespace tobrin {

std::map<QString, QString> usualHints();

}  // namespace tobrin
