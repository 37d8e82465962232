#pragma once
// The program's own pictures and icons, read from its resources (":/pictures/splash.rgb32",
// "paw" for ":/icons/paw.png").

#include <QIcon>
#include <QPixmap>
#include <QString>

#include "screens/machine/program_png.h"

namespace tobrin {

// A picture in the raw format (raw_picture_format.h, ".rgb32") is shown from the resource's
// bytes without decoding; any other is a PNG (program_png.h). The decoded image is handed
// over to the pixmap: QPixmap(path) would copy it once more just to mark an opaque picture
// as opaque, a second full-size image before the first paint.
QPixmap programPicture(const QString& resource);

// The icons are drawn at 24 pixels, the one size each file holds.
inline QIcon programIcon(const char* name) {
  QIcon icon;
  addProgramPng(icon, QStringLiteral(":/icons/%1.png").arg(QLatin1String(name)));
  return icon;
}

}  // namespace tobrin
