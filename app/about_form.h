#pragma once
// about_form: the About box with the program icon, name, version, a link to the
// program's web page and "Cancel".

#include <QDialog>
#include <QUrl>

namespace tobrin {

class Tabout_form : public QDialog {
  Q_OBJECT

 public:
  explicit Tabout_form(QWidget* parent = nullptr);

  // The program's web page, opened in the user's browser.
  static QUrl webPage();

 private:
  void weblinkClick();
};

}  // namespace tobrin
