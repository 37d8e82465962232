#pragma once
// The program's own pictures and icons, read from its resources (":/pictures/splash.png",
// "paw" for ":/icons/paw.png").

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace tobrin {

// The decoded image is handed over to the pixmap: QPixmap(path) would copy it once more
// just to mark an opaque picture as opaque, a second full-size image before the first paint.
inline QPixmap programPicture(const QString& resource) { return QPixmap::fromImage(QImage(resource)); }

// A QIcon decodes its file when it is made; make each icon once and share the copies.
inline QIcon programIcon(const char* name) {
  return QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(name)));
}

}  // namespace tobrin
