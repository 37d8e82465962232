#include "app/sound_output.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace tobrin {

QString soundModulePath() {
  // Only these two fixed places: a module is code, never looked for where others may write.
  const QString installed =
      QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/tobrin/libtobrin_sound.so"));
  return QFileInfo::exists(installed) ? installed : QStringLiteral(TOBRIN_BUILD_MODULES "/libtobrin_sound.so");
}

std::unique_ptr<SoundOutput> loadSoundOutput(const QString& path, QString* error) {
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
