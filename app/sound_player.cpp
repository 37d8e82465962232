#include "app/sound_player.h"

#include <QFile>
#include <QMessageBox>
#include <QUrl>

namespace tobrin {

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("soundplayer"));
  // Decoding happens after play() returned; a wave the decoder rejects ends up here.
  connect(&effect_, &QSoundEffect::statusChanged, this, [this] {
    if (effect_.status() == QSoundEffect::Error) showError(QStringLiteral("the sound data cannot be decoded"));
  });
}

void SoundPlayer::close() {
  effect_.stop();
  effect_.setSource(QUrl());
  opened_ = false;
}

bool SoundPlayer::open() {
  QFile file(fileName_);
  if (fileName_.isEmpty() || !file.open(QIODevice::ReadOnly)) {
    showError(fileName_.isEmpty() ? QStringLiteral("no sound file is chosen") : file.errorString());
    return false;
  }
  // A wave file starts with "RIFF", its length, then "WAVE".
  const QByteArray header = file.read(12);
  if (header.size() < 12 || !header.startsWith("RIFF") || header.mid(8, 4) != "WAVE") {
    showError(QStringLiteral("it is not a wave sound"));
    return false;
  }
  effect_.setSource(QUrl::fromLocalFile(fileName_));
  opened_ = true;
  return true;
}

void SoundPlayer::play() {
  if (opened_) effect_.play();
}

void SoundPlayer::playFile(const QString& path) {
  close();
  setFileName(path);
  if (open()) play();
}

void SoundPlayer::showError(const QString& reason) {
  const QString message = QStringLiteral("The sound file \"%1\" cannot be played: %2.").arg(fileName_, reason);
  auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Tobrin"), message, QMessageBox::Ok);
  box->setObjectName(QStringLiteral("soundplayererror"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->show();
  emit errorShown(message);
}

}  // namespace tobrin
