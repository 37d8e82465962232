#include "app/sound_output.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace tobrin {

std::unique_ptr<SoundOutput> loadSoundOutput(QString* error) {
  // Only these two fixed places: a module is code, never looked for where others may write.
  const QString installed =
      QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/tobrin/libtobrin_sound.so"));
  const QString buildTree = QStringLiteral(TOBRIN_BUILD_MODULES "/libtobrin_sound.so");
  const QString path = QFileInfo::exists(installed) ? installed : buildTree;
  // The library stays loaded for the rest of the run: the player's code lives in it.
  QLibrary library(path);
  auto make = reinterpret_cast<MakeSoundOutput>(library.resolve(kMakeSoundOutput));
  if (!make) {
    *error = library.errorString();
    return nullptr;
  }
  return std::unique_ptr<SoundOutput>(make());
}

}  // namespace tobrin
