#pragma once
// The program's own PNG files (icons and pictures in its resources) are read with Qt's
// built-in PNG reader, named as such. Left to tell a file's format itself, Qt first loads
// every image-format plugin there is and asks each one whether it reads PNG: a few
// milliseconds of library loading, paid by whichever window reads a picture first (the
// main menu at start-up). Pictures the user names go through the plugins as they must.

#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace tobrin {

inline QImage readProgramPng(const QString& resource) {
  QImageReader reader(resource, "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

// An icon from one PNG of the resources, at the size the file holds.
inline void addProgramPng(QIcon& icon, const QString& resource) {
  icon.addPixmap(QPixmap::fromImage(readProgramPng(resource)));
}

}  // namespace tobrin
