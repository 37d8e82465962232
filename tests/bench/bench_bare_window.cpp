// The reference for bench_startup: a bare Qt Widgets program that ends when its one
// window first paints. It links nothing but Qt Widgets.
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstdlib>

namespace {
class EndOnPaint : public QWidget {
 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::Paint) std::_Exit(0);
    return QWidget::event(e);
  }
};
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  EndOnPaint window;
  window.resize(483, 428);
  window.show();
  return app.exec();
}
