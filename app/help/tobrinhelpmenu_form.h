#pragma once
// tobrinhelpmenu_form: the central help menu, a borderless window headed "Tobrin Help Menu"
// with a column of labels, each opening its help screen, and "Close". The labels of subjects
// that have no help screen are shown as plain text.

#include <QDialog>

#include "app/screen_openers.h"

namespace tobrin {

class Ttobrinhelpmenu_form : public QDialog {
  Q_OBJECT

 public:
  explicit Ttobrinhelpmenu_form(const ScreenOpeners& openers, QWidget* parent = nullptr);

  // The label that opens the uninstall notice.
  static QString uninstallLabel();
};

}  // namespace tobrin
