#pragma once
// Pictures are stored as paths and loaded when shown or printed. A path that names no file,
// or a file that is no picture, is an error the caller shows in an error box.

#include <QImage>
#include <QString>

#include "data/status.h"

namespace tobrin {

Result<QImage> loadPicture(const QString& path);

}  // namespace tobrin
