#pragma once
// frmAbout: the feedback window's directions, in the order the steps must be done.

#include <QDialog>
#include <QString>

namespace tobrin::mail {

class TfrmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmAbout(QWidget* parent = nullptr);

  static QString directions();
};

}  // namespace tobrin::mail
