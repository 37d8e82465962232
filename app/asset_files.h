#pragma once
// The program's files that the database names by path (the placeholder picture and the
// error sound) are real files, not resources: they are looked up next to an installed
// program (<prefix>/share/tobrin) and, for a program run from its build tree, in the
// source tree's assets folder.

#include <QString>

namespace tobrin {

// Full path of the asset `name` ("example.png"); the installed location when no
// candidate exists, so that an error names the place the file belongs.
QString assetFile(const QString& name);

inline const QString kPlaceholderPicture = QStringLiteral("example.png");
inline const QString kErrorSound = QStringLiteral("aladmin.wav");

}  // namespace tobrin
