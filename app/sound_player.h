#pragma once
// The program's one media player for the error sound. Like a media player control it is
// driven in four steps (close, set the file, open, play); play() returns at once and the
// sound plays while the caller shows its message. A file that cannot be opened or played
// is reported in the player's own error box, which does not block the caller. The sound
// output itself is loaded on the first open (sound_output.h).

#include <QObject>
#include <QString>
#include <memory>

#include "app/sound_output.h"

namespace tobrin {

class SoundPlayer : public QObject {
  Q_OBJECT

 public:
  explicit SoundPlayer(QObject* parent = nullptr);
  ~SoundPlayer() override;

  void close();
  void setFileName(const QString& path) { fileName_ = path; }
  const QString& fileName() const { return fileName_; }
  // Checks that the file is a readable wave file; false after showing the error box.
  bool open();
  void play();

  // close, set the file, open, play: what every screen's playsound does.
  void playFile(const QString& path);

 signals:
  // The error box was shown (tests wait for it instead of looking for the window).
  void errorShown(const QString& message);

 private:
  void showError(const QString& reason);

  QString fileName_;
  std::unique_ptr<SoundOutput> output_;
  bool opened_ = false;
};

}  // namespace tobrin
