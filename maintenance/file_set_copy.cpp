#include "maintenance/file_set_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "data/rewrite.h"

namespace tobrin {
namespace {

// Where the kernel cannot copy between the two files itself, the copy goes through a
// buffer of this size.
constexpr size_t kBufferBytes = 1 << 20;

// The backup's commit marker in the target folder (rewrite.h), under a name of its own
// ("tobrin-backup.tobrin-commit").
std::string markerStem(const std::string& folder) { return folder + "/tobrin-backup"; }

std::string systemText(int err) { return std::strerror(err); }

// An error of the folder or file being written: the error list's number when it has one.
CopyError targetError(int err, const std::string& path, const char* doing) {
  return {errorListNumber(err), path + ": cannot " + doing + ": " + systemText(err) + "."};
}

// An error of the file being read is told as it is: a missing source is not a missing medium.
CopyError sourceError(int err, const std::string& path, const char* doing) {
  if (err == ENOENT) return {0, path + ": the file does not exist."};
  return {0, path + ": cannot " + doing + ": " + systemText(err) + "."};
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// Copies the rest of `in` to `out`: in the kernel where it can, else through a buffer.
// Returns 0, or the errno and which side failed in *readSide.
int copyBytes(int in, int out, bool* readSide) {
  *readSide = false;
  for (;;) {
    const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t{1} << 30, 0);
    if (n == 0) return 0;
    if (n > 0) continue;
    if (errno == EINTR) continue;
    if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) break;
    return errno;
  }
  std::vector<char> buffer(kBufferBytes);
  for (;;) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      *readSide = true;
      return errno;
    }
    if (got == 0) return 0;
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(out, buffer.data() + done, static_cast<size_t>(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      done += put;
    }
  }
}

std::optional<CopyError> requireFolder(const std::string& folder) {
  struct stat st {};
  if (folder.empty()) return CopyError{21, "No folder is chosen."};
  if (::stat(folder.c_str(), &st) != 0) return targetError(errno, folder, "open the folder");
  if (!S_ISDIR(st.st_mode)) return targetError(ENOTDIR, folder, "open the folder");
  return std::nullopt;
}

}  // namespace

std::string temporaryName(const std::string& name) { return rewrite::temporaryPath(name); }

std::optional<CopyError> copyOneFile(const std::string& source, const std::string& target) {
  Descriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return sourceError(errno, source, "open");
  Descriptor out(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (out.get() < 0) return targetError(errno, target, "create");
  bool readSide = false;
  if (const int err = copyBytes(in.get(), out.get(), &readSide); err != 0)
    return readSide ? sourceError(err, source, "read") : targetError(err, target, "write");
  if (::fsync(out.get()) != 0) return targetError(errno, target, "write");
  if (::close(out.release()) != 0) return targetError(errno, target, "write");
  return std::nullopt;
}

std::optional<CopyError> copyToTemporaries(const FileSet& set, const CopyProgress& progress) {
  if (auto e = requireFolder(set.from)) return e;
  if (auto e = requireFolder(set.to)) return e;
  for (size_t kind = 0; kind < set.kinds.size(); ++kind) {
    const auto& names = set.kinds[kind];
    for (size_t i = 0; i < names.size(); ++i) {
      const std::string target = set.to + "/" + temporaryName(names[i]);
      if (auto e = copyOneFile(set.from + "/" + names[i], target)) {
        removeTemporaries(set);
        return e;
      }
      if (progress) progress(kind, static_cast<int>((i + 1) * 100 / names.size()));
    }
  }
  return std::nullopt;
}

std::optional<CopyError> renameIntoPlace(const FileSet& set) {
  std::vector<std::string> finals;
  for (const auto& names : set.kinds)
    for (const std::string& name : names) finals.push_back(set.to + "/" + name);
  if (Status s = rewrite::commit(markerStem(set.to), finals); !s.ok()) return CopyError{0, s.message()};
  return std::nullopt;
}

void removeTemporaries(const FileSet& set) {
  for (const auto& names : set.kinds)
    for (const std::string& name : names) ::unlink((set.to + "/" + temporaryName(name)).c_str());
}

std::optional<CopyError> copyFileSet(const FileSet& set, const CopyProgress& progress) {
  if (Status s = finishInterruptedBackup(set.to); !s.ok()) return CopyError{0, s.message()};
  if (auto e = copyToTemporaries(set, progress)) return e;
  if (auto e = renameIntoPlace(set)) {
    // Past a complete marker the new set wins: it is finished now or by the next backup or
    // restore, so its temporary files stay until it is.
    if (finishInterruptedBackup(set.to).ok()) removeTemporaries(set);
    return e;
  }
  return std::nullopt;
}

// What the recovery did is not reported: the backup or restore that runs it gives its own
// messages.
Status finishInterruptedBackup(const std::string& folder) {
  std::string what;
  return rewrite::recover(markerStem(folder), &what);
}

}  // namespace tobrin
