// libtobrin_sound.so: the error-sound player on Qt Multimedia, loaded by loadSoundOutput().

#include <QSoundEffect>
#include <QUrl>

#include "app/sound_output.h"

namespace tobrin {
namespace {

class SoundEffectOutput : public SoundOutput {
 public:
  SoundEffectOutput() {
    // Decoding happens after play() returned; a wave the decoder rejects ends up here.
    QObject::connect(&effect_, &QSoundEffect::statusChanged, &effect_, [this] {
      if (effect_.status() == QSoundEffect::Error && decodeFailed) decodeFailed();
    });
  }
  void setSource(const QString& path) override {
    effect_.setSource(path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path));
  }
  void play() override { effect_.play(); }
  void stop() override { effect_.stop(); }

 private:
  QSoundEffect effect_;
};

}  // namespace
}  // namespace tobrin

extern "C" Q_DECL_EXPORT tobrin::SoundOutput* tobrin_make_sound_output() { return new tobrin::SoundEffectOutput; }
