#pragma once
// sound_form: the error-sound selector "Error Sound Selector". It owns the program's one
// media player, soundplayer, which every screen's playsound uses.

#include <QDialog>

#include "app/sound_player.h"

namespace tobrin {

class Tsound_form : public QDialog {
  Q_OBJECT

 public:
  explicit Tsound_form(QWidget* parent = nullptr);

  SoundPlayer soundplayer;
};

}  // namespace tobrin
