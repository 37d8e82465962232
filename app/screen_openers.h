#pragma once
// How the menus reach the other screens: by form name ("doglist_form") the shell offers a
// function that shows that screen modally. A button whose screen is not offered is disabled.

#include <QString>
#include <functional>
#include <map>

namespace tobrin {

using ScreenOpeners = std::map<QString, std::function<void()>>;

}  // namespace tobrin
