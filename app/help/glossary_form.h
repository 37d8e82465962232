#pragma once
// glossary_form "GLOSSARY": general computer terms. The terms stand in a list on the left;
// choosing one shows its definition on the right. "Done" closes it.

#include <QDialog>

class QLabel;
class QListWidget;

namespace tobrin {

class Tglossary_form : public QDialog {
  Q_OBJECT

 public:
  explicit Tglossary_form(QWidget* parent = nullptr);

 private:
  void termlistClick(int row);

  QListWidget* termlist;
  QLabel* definition;
};

}  // namespace tobrin
