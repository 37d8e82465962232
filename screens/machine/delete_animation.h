#pragma once
// deletearecord_form: a borderless box centred on the screen that shows a page being
// dropped into a bin, 25 frames in about a second, and closes itself when the last frame
// has been shown. Record screens show it modally while they delete.

#include <QDialog>
#include <QTimer>

namespace tobrin {

class Tdeletearecord_form : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kFrames = 25;          // frames 0 to 24
  static constexpr int kFrameMilliseconds = 40;

  explicit Tdeletearecord_form(QWidget* parent = nullptr);

  // Shows the animation once and returns when it has closed itself. With instant mode on
  // (tests) it returns at once without showing anything.
  void play();
  static void setInstant(bool instant);
  static bool instant();

  int frame() const { return frame_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void advance();

  QTimer timer_;
  int frame_ = 0;
};

}  // namespace tobrin
