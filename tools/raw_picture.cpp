// raw_picture IN.png OUT.rgb32: writes a picture in the program's raw picture format
// (app/program_pictures.h), so that the pictures on the way to the main menu are shown
// without being decoded at start-up. Run by the build.
#include <QFile>
#include <QImage>
#include <QtEndian>
#include <cstdio>

#include "app/raw_picture_format.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: raw_picture IN.png OUT.rgb32\n");
    return 2;
  }
  const QImage image = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) {
    std::fprintf(stderr, "raw_picture: cannot read %s\n", argv[1]);
    return 1;
  }
  QByteArray bytes(tobrin::raw_picture::kHeaderSize, '\0');
  qToLittleEndian<quint32>(quint32(image.width()), bytes.data() + tobrin::raw_picture::kWidthAt);
  qToLittleEndian<quint32>(quint32(image.height()), bytes.data() + tobrin::raw_picture::kHeightAt);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      char pixel[4];
      qToLittleEndian<quint32>(image.pixel(x, y) | 0xFF000000u, pixel);
      bytes.append(pixel, 4);
    }
  QFile out(QString::fromLocal8Bit(argv[2]));
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "raw_picture: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
