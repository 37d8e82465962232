#pragma once
// The usual tool tips of the record screen's tool-bar buttons, by button name. A screen whose
// wording differs gives the entries it words otherwise: an entry with a text replaces or
// adds a hint, an empty one drops it.

#include <map>

#include <QString>

namespace tobrin {

std::map<QString, QString> usualHints(const std::map<QString, QString>& otherwise = {});

}  // namespace tobrin
