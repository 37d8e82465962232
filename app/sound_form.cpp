#include "app/sound_form.h"

namespace tobrin {

Tsound_form::Tsound_form(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("sound_form"));
  setWindowTitle(QStringLiteral("Error Sound Selector"));
}

}  // namespace tobrin
