#include "app/program_pictures.h"

#include <QImage>
#include <QResource>
#include <QtEndian>

#include "app/raw_picture_format.h"

namespace tobrin {
namespace {

// The pixels of a raw picture in place in the resource, or a null image when the resource
// is not one (compressed, cut short, sizes that do not add up).
QImage rawPicture(const QString& resource) {
  namespace raw = raw_picture;
  const QResource file(resource);
  if (!file.isValid() || file.compressionAlgorithm() != QResource::NoCompression ||
      file.size() < qint64(raw::kHeaderSize))
    return {};
  const uchar* bytes = file.data();
  const quint32 width = qFromLittleEndian<quint32>(bytes + raw::kWidthAt);
  const quint32 height = qFromLittleEndian<quint32>(bytes + raw::kHeightAt);
  if (width == 0 || height == 0 || width > 16384 || height > 16384 ||
      file.size() != qint64(raw::kHeaderSize + std::size_t(width) * height * raw::kBytesPerPixel))
    return {};
  return QImage(bytes + raw::kHeaderSize, int(width), int(height), int(width * raw::kBytesPerPixel),
                QImage::Format_RGB32);
}

}  // namespace

QPixmap programPicture(const QString& resource) {
  if (resource.endsWith(QLatin1String(".rgb32"))) return QPixmap::fromImage(rawPicture(resource));
  return QPixmap::fromImage(readProgramPng(resource));
}

}  // namespace tobrin
