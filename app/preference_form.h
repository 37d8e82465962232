#pragma once
// preference_form: the preferences dialog. Seven check boxes bound to the flags of "dogdef"
// (checked "y", unchecked "n"), the generations a coefficient of inbreeding counts
// (dogdef.COI_GEN), the error-sound selector and the About box. The record is
// put into editing when the dialog opens; "OK" saves it, any other way of closing drops
// every change made meanwhile, a sound chosen in the selector included.

#include <QDialog>
#include <functional>
#include <vector>

class QCheckBox;
class QSpinBox;

namespace tobrin {

class DataModule1;

class Tpreference_form : public QDialog {
  Q_OBJECT

 public:
  Tpreference_form(DataModule1& data, std::function<void()> showSound, std::function<void()> showAbout,
                   QWidget* parent = nullptr);

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct Binding {
    QCheckBox* box;
    const char* field;
  };
  void FormActivate();
  void okbtnClick();
  void boxClick(const Binding& binding);

  DataModule1& data_;
  bool opened_ = false;  // this dialog holds an open count on "dogdef"
  std::vector<Binding> bindings_;
  QSpinBox* generations_ = nullptr;
};

}  // namespace tobrin
