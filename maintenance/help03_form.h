#pragma once
// help03_form: the warning note shown each time the bulk-deletion screen opens.

#include <QDialog>

class QPushButton;
class QTextEdit;

namespace tobrin {

class Thelp03_form : public QDialog {
  Q_OBJECT
 public:
  explicit Thelp03_form(QWidget* parent = nullptr);

  QTextEdit* text;
  QPushButton* closebtn;
};

}  // namespace tobrin
