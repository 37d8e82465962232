#pragma once
// What plays the error sound. Linking the program with Qt Multimedia (and the sound
// libraries it brings) would cost about a third of a bare window's start-up on every run,
// for a sound most runs never play; so the player lives in its own module,
// libtobrin_sound.so, loaded the first time a sound is opened.

#include <QString>
#include <functional>
#include <memory>

namespace tobrin {

class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  virtual void setSource(const QString& path) = 0;  // a wave file; empty: none
  virtual void play() = 0;                          // returns at once
  virtual void stop() = 0;

  // Called when the sound data turns out not to decode, after play() returned.
  std::function<void()> decodeFailed;
};

// The module's one entry point, exported under this name with C linkage.
using MakeSoundOutput = SoundOutput* (*)();
inline constexpr const char* kMakeSoundOutput = "tobrin_make_sound_output";

// Where the module is: the installed one (<prefix>/lib/tobrin, beside <prefix>/bin) when it
// exists, else the one in the build tree.
QString soundModulePath();
// A player from the module at `path`; null, with *error saying why, when it cannot be loaded.
std::unique_ptr<SoundOutput> loadSoundOutput(const QString& path, QString* error);

}  // namespace tobrin
