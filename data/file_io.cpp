/*
 * Wraps POSIX descriptors in a movable owner that reads, writes, copies, maps and locks by
 * explicit offset, and adds path helpers beside it. Because no call here relies on the
 * descriptor's own position, reads and writes at different offsets do not disturb one another.
 * System failures come back as a Status carrying the path and the errno text, so errno has to be
 * read before another call can change it. Writes reach the disk for certain only after sync(), and
 * a created, renamed or removed name only after syncFolder() on its folder.
 */
#include "data/file_io.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace tobrin::fileio {

std::string errnoText(int err) { return std::strerror(err); }

File::~File() { close(); }
// The source is left with descriptor -1, so its destructor closes nothing. Locks belong to the
// open file description and therefore travel with the descriptor.
File::File(File&& o) noexcept : fd_(o.fd_), path_(std::move(o.path_)), locked_(o.locked_) { o.fd_ = -1; }
File& File::operator=(File&& o) noexcept {
  if (this != &o) {
    close();
    fd_ = o.fd_;
    path_ = std::move(o.path_);
    locked_ = o.locked_;
    o.fd_ = -1;
  }
  return *this;
}

// Closing the descriptor also gives up the locks, so there is no separate unlock. The -1 makes a
// second call do nothing; path_ stays.
void File::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  locked_ = false;
}

Result<File> File::open(const std::string& path, bool writable) {
  File f;
  // O_CLOEXEC keeps a program started by this one from inheriting the descriptor, which would hold
  // the locks after this process had closed the file.
  f.fd_ = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (f.fd_ < 0) {
    const int err = errno;
    if (err == ENOENT) return Status::Error(path + ": the file does not exist");
    return Status::Error(path + ": cannot open: " + errnoText(err));
  }
  f.path_ = path;
  return f;
}

Result<File> File::openForUse(const std::string& path, std::string* readOnlyWhy) {
  readOnlyWhy->clear();
  File f;
  f.fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  // Only refusals to write fall back to reading. With other errors, such as a missing file, open()
  // below tries again and words the message, and *readOnlyWhy stays empty.
  if (f.fd_ < 0 && (errno == EROFS || errno == EACCES || errno == EPERM)) {
    *readOnlyWhy = errno == EROFS ? "it lies on a read-only file system" : "there is no permission to write it";
    return open(path, false);
  }
  if (f.fd_ < 0) {
    readOnlyWhy->clear();
    return open(path, true);
  }
  f.path_ = path;
  return f;
}

Result<File> File::create(const std::string& path) {
  File f;
  f.fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (f.fd_ < 0) return Status::Error(path + ": cannot create: " + errnoText(errno));
  f.path_ = path;
  return f;
}

Result<uint64_t> File::size() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return Status::Error(path_ + ": cannot read its size: " + errnoText(errno));
  return static_cast<uint64_t>(st.st_size);
}

// Loops because pread may return less than asked before the end of the file. Reaching the end is
// not an error: the status is Ok and *got is below length, so callers must check it. *got is left
// unset on failure.
Status File::readInto(uint64_t offset, char* buffer, size_t length, size_t* got) const {
  size_t done = 0;
  while (done < length) {
    const ssize_t n = ::pread(fd_, buffer + done, length - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Status::Error(path_ + ": read error: " + errnoText(errno));
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  *got = done;
  return Status::Ok();
}

Result<std::string> File::read(uint64_t offset, size_t length) const {
  std::string out(length, '\0');
  size_t got = 0;
  if (Status s = readInto(offset, out.data(), length, &got); !s.ok()) return s;
  out.resize(got);
  return out;
}

Status File::write(uint64_t offset, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Status::Error(path_ + ": write error: " + errnoText(errno));
    }
    done += static_cast<size_t>(n);
  }
  return Status::Ok();
}

// Gathers up to IOV_MAX pieces, the most one pwritev accepts, into each call. When a call comes
// back short, the rest of that batch goes through the single-piece write() before the next batch
// starts.
Status File::write(uint64_t offset, const std::vector<std::string_view>& pieces) {
  size_t i = 0;
  while (i < pieces.size()) {
    iovec vectors[IOV_MAX];
    size_t n = 0;
    size_t total = 0;
    for (; n < IOV_MAX && i + n < pieces.size(); ++n) {
      vectors[n].iov_base = const_cast<char*>(pieces[i + n].data());
      vectors[n].iov_len = pieces[i + n].size();
      total += pieces[i + n].size();
    }
    const ssize_t written = ::pwritev(fd_, vectors, static_cast<int>(n), static_cast<off_t>(offset));
    if (written < 0 && errno != EINTR) return Status::Error(path_ + ": write error: " + errnoText(errno));
    if (written == static_cast<ssize_t>(total)) {
      offset += total;
      i += n;
      continue;
    }
    // Interrupted or short: finish these pieces one by one from where the system stopped.
    size_t done = written > 0 ? static_cast<size_t>(written) : 0;
    // Here done is how many written bytes are still to be accounted for. With pieces of 4 and 10
    // bytes at offset 100 and 6 bytes written, the first piece is skipped (done 2, offset 104) and
    // the second resumes at 106 with its last 8 bytes; offset then becomes 114.
    for (size_t k = 0; k < n; ++k) {
      const std::string_view piece = pieces[i + k];
      if (done >= piece.size()) {
        done -= piece.size();
        offset += piece.size();
        continue;
      }
      if (Status s = write(offset + done, piece.substr(done)); !s.ok()) return s;
      offset += piece.size();
      done = 0;
    }
    i += n;
  }
  return Status::Ok();
}

Result<uint64_t> File::copyFrom(const File& from, uint64_t fromOffset, uint64_t offset, uint64_t length) {
  uint64_t done = 0;
  while (done < length) {
    // Recomputed on each pass from done. Passing offsets by pointer leaves both descriptors' own
    // positions alone.
    auto in = static_cast<off64_t>(fromOffset + done);
    auto out = static_cast<off64_t>(offset + done);
    const ssize_t n = ::copy_file_range(from.fd_, &in, fd_, &out, static_cast<size_t>(length - done), 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      // These errors mean the system cannot copy between this pair, so the count so far is
      // returned as a success and the caller must compare it with length.
      if (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL) return done;
      return Status::Error(path_ + ": write error: " + errnoText(errno));
    }
    if (n == 0) return Status::Error(from.path_ + ": the file ends before the bytes to copy");
    done += static_cast<uint64_t>(n);
  }
  return done;
}

Status File::truncate(uint64_t length) {
  if (::ftruncate(fd_, static_cast<off_t>(length)) != 0)
    return Status::Error(path_ + ": cannot truncate: " + errnoText(errno));
  return Status::Ok();
}

// fdatasync flushes the data and the metadata needed to read it back, such as a new size, but may
// leave out the timestamps.
Status File::sync() {
  if (::fdatasync(fd_) != 0) return Status::Error(path_ + ": cannot flush to disk: " + errnoText(errno));
  return Status::Ok();
}

void File::startWriteback(uint64_t offset, uint64_t length) {
  ::sync_file_range(fd_, static_cast<off_t>(offset), static_cast<off_t>(length), SYNC_FILE_RANGE_WRITE);
}

File::Mapping::Mapping(Mapping&& other) noexcept : address_(other.address_), length_(other.length_) {
  other.address_ = nullptr;
  other.length_ = 0;
}

// Swapping hands the old mapping to other, whose destructor unmaps it.
File::Mapping& File::Mapping::operator=(Mapping&& other) noexcept {
  std::swap(address_, other.address_);
  std::swap(length_, other.length_);
  return *this;
}

File::Mapping::~Mapping() {
  if (address_) ::munmap(address_, length_);
}

// The mapping stays valid after the File is closed, until the Mapping is destroyed. A length of 0
// fails, as mmap refuses it, and touching pages beyond the end of the file raises SIGBUS.
Result<File::Mapping> File::map(uint64_t length) const {
  void* address = ::mmap(nullptr, static_cast<size_t>(length), PROT_READ, MAP_SHARED, fd_, 0);
  if (address == MAP_FAILED) return Status::Error(path_ + ": cannot map the file: " + errnoText(errno));
  ::madvise(address, static_cast<size_t>(length), MADV_SEQUENTIAL);
  return Mapping(address, static_cast<size_t>(length));
}

// Takes the flock first and the record lock second, and counts as locked only when both succeed.
// If the second fails, the flock is put back to shared when a lock was held before, or released
// otherwise, so a failed first attempt leaves nothing behind to block other programs.
Status File::lock(Lock kind) {
  const auto busyOrFailed = [&](int err) {
    if (err == EAGAIN || err == EACCES || err == EWOULDBLOCK) return Status::Error(path_ + " is in use by another program");
    return Status::Error(path_ + ": cannot lock: " + errnoText(err));
  };
  const bool exclusive = kind == Lock::Exclusive;
  if (::flock(fd_, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    const int err = errno;
    // flock() may drop a shared lock while it fails to make it exclusive: take it back.
    if (locked_) (void)::flock(fd_, LOCK_SH | LOCK_NB);
    return busyOrFailed(err);
  }
  // Must start zeroed: the F_OFD_ commands require l_pid to be 0.
  struct flock fl {};
  fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 0;  // the whole file
  if (::fcntl(fd_, F_OFD_SETLK, &fl) != 0) {
    const int err = errno;
    (void)::flock(fd_, locked_ ? LOCK_SH | LOCK_NB : LOCK_UN);
    return busyOrFailed(err);
  }
  locked_ = true;
  return Status::Ok();
}

bool guardStandardDescriptors(bool* stdoutWasClosed) {
  if (stdoutWasClosed) *stdoutWasClosed = false;
  // Goes upwards from 0 so that the lower descriptors are already taken when open() picks the
  // lowest free one.
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open() takes the lowest free descriptor, which is this one.
    if (::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) != fd) return false;
    if (fd == 1 && stdoutWasClosed) *stdoutWasClosed = true;
  }
  return true;
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

Status remove(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT)
    return Status::Error(path + ": cannot remove: " + errnoText(errno));
  return Status::Ok();
}

// An existing file at `to` is replaced in one step, so other programs see either the old file or
// the new one.
Status rename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0)
    return Status::Error(from + ": cannot rename to " + to + ": " + errnoText(errno));
  return Status::Ok();
}

// Seconds and nanoseconds share one integer: 5 s and 250 ns give 5000000250, which setModified
// splits back into 5 and 250.
std::optional<int64_t> modifiedNanoseconds(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

Status touch(const std::string& path) {
  if (::utimensat(AT_FDCWD, path.c_str(), nullptr, 0) != 0)
    return Status::Error(path + ": cannot set its modification time: " + errnoText(errno));
  return Status::Ok();
}

Status setModified(const std::string& path, int64_t nanoseconds) {
  const struct timespec times[2] = {{0, UTIME_OMIT}, {nanoseconds / 1000000000, nanoseconds % 1000000000}};
  if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
    return Status::Error(path + ": cannot set its modification time: " + errnoText(errno));
  return Status::Ok();
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is returned.
std::string fileNameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// "dogs.DBF" gives "." and "/dogs.DBF" gives "/", so the result can be opened as a folder in both
// cases.
std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

Status syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Status::Error(folder + ": cannot open the folder: " + errnoText(errno));
  const int rc = ::fsync(fd);
  // Saved before close(), which may overwrite errno.
  const int err = errno;
  ::close(fd);
  if (rc != 0) return Status::Error(folder + ": cannot flush the folder: " + errnoText(err));
  return Status::Ok();
}

}  // namespace tobrin::fileio

#include <dirent.h>
#include <strings.h>

namespace tobrin::fileio {

// The exact spelling wins. Otherwise the first match in directory order is taken, which is not
// sorted, so among names differing only in case the choice is up to the file system. An unreadable
// folder gives the exact path too.
std::string findInFolder(const std::string& folder, const std::string& name) {
  const std::string exact = folder + "/" + name;
  if (exists(exact)) return exact;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return exact;
  std::string found = exact;
  while (dirent* e = ::readdir(dir)) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0) {
      found = folder + "/" + e->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

}  // namespace tobrin::fileio
