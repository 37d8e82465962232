#pragma once
// The picture in the middle of the pedigree wizard: a small drawn pedigree, the subject on
// the left and three generations branching to the right, sires above and dams below in
// their own tints, so the window says at a glance what it builds. Drawn, not loaded: it is
// sharp at any screen's pixel ratio and costs no picture file.

#include <QWidget>

namespace tobrin {

class PedigreeSketch : public QWidget {
 public:
  explicit PedigreeSketch(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {190, 132}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tobrin
