#pragma once
// A picture control: the picture file the field names, stretched to the control, or the
// placeholder picture the binding names when the field is empty.

#include <QLabel>

#include "screens/machine/kinds/bound_control.h"

namespace tobrin {

// Picture control that stretches its picture to its size.
class PictureBox : public QLabel {
  Q_OBJECT
 public:
  explicit PictureBox(QWidget* parent = nullptr);
  // Shows the picture file (PNG, JPEG or BMP); an empty path clears the control. A file
  // that cannot be read leaves the control as it was and returns the reason.
  Status showFile(const QString& path);
  const QString& file() const { return file_; }

 private:
  QString file_;
};

class PictureControl : public BoundControl {
 public:
  PictureControl(FieldBinding binding, BindingHost& host, QWidget* parent);
  Status load() override;
};

}  // namespace tobrin
