/*
 * Sorts errno values into the numbers of the error list and turns such a number back into its
 * message: ENOSPC becomes 112, which is told as a full disk with the detail below.
 */
#include "maintenance/copy_error.h"

#include <cerrno>

namespace tobrin {

int errorListNumber(int err) {
  switch (err) {
    case EROFS:
    case EACCES:
    case EPERM:
      return 19;
    case ENOENT:
    case ENOTDIR:
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
      return 21;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return 112;
    default:
      // With 0, describe() gives the detail alone.
      return 0;
  }
}

std::string describe(const CopyError& error) {
  switch (error.number) {
    case 19: return "I/O Error 19 - Disk Write Protect is on.\n" + error.detail;
    case 21: return "I/O Error 21 - No Disk in Target Drive.\n" + error.detail;
    case 112: return "I/O Error 112 - Disk is Full.\n" + error.detail;
    default: return error.detail;
  }
}

}  // namespace tobrin
