#pragma once
// uninstall_form: a borderless notice telling how to remove Tobrin from this computer, and
// what stays behind (the kennel database and the settings), with "Close".

#include <QDialog>
#include <QString>

namespace tobrin {

class Tuninstall_form : public QDialog {
  Q_OBJECT

 public:
  explicit Tuninstall_form(QWidget* parent = nullptr);

  static QString notice();
};

}  // namespace tobrin
