/*
 * Checks a sound file, loads the output module when first needed and hands the file to it. opened_
 * is true only after open() has succeeded, which also means output_ exists, and play() relies on
 * that. Failures found while opening, and those the output reports later while decoding, end in
 * the same error box.
 */
#include "app/sound_player.h"

#include <QFile>
#include <QMessageBox>

namespace tobrin {

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("soundplayer")); }

SoundPlayer::~SoundPlayer() = default;

// The loaded output is kept for the next file; only its source is dropped.
void SoundPlayer::close() {
  if (output_) {
    output_->stop();
    output_->setSource(QString());
  }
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
  // The size test also turns away an empty file.
  if (header.size() < 12 || !header.startsWith("RIFF") || header.mid(8, 4) != "WAVE") {
    showError(QStringLiteral("it is not a wave sound"));
    return false;
  }
  // A failed load leaves output_ null, so the next open() tries again.
  if (!output_) {
    QString why;
    output_ = loadSoundOutput(soundModulePath(), &why);
    if (!output_) {
      showError(QStringLiteral("the sound module cannot be loaded (%1)").arg(why));
      return false;
    }
    output_->decodeFailed = [this] { showError(QStringLiteral("the sound data cannot be decoded")); };
  }
  output_->setSource(fileName_);
  opened_ = true;
  return true;
}

void SoundPlayer::play() {
  if (opened_) output_->play();
}

void SoundPlayer::playFile(const QString& path) {
  close();
  setFileName(path);
  if (open()) play();
}

void SoundPlayer::showError(const QString& reason) {
  const QString message = QStringLiteral("The sound file \"%1\" cannot be played: %2.").arg(fileName_, reason);
  // The box has no parent and is shown without blocking, so it must delete itself when closed.
  auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Tobrin"), message, QMessageBox::Ok);
  box->setObjectName(QStringLiteral("soundplayererror"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->show();
  emit errorShown(message);
}

}  // namespace tobrin
