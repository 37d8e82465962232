#pragma once
// The find dialog of a record screen: a modeless box with only a text box and a Find
// button (no match case, whole word or direction). Find emits findRequested with the text;
// the screen closes the dialog and searches.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tobrin {

class FindDialog : public QDialog {
  Q_OBJECT
 public:
  explicit FindDialog(QWidget* parent = nullptr);

  QString text() const;
  void setText(const QString& text);
  QPushButton* findButton() const { return findButton_; }

 signals:
  void findRequested(const QString& text);

 private:
  QLineEdit* text_;
  QPushButton* findButton_;
};

}  // namespace tobrin
