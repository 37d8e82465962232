#pragma once
// Small POSIX file layer for the table store: whole reads and writes at an offset, fsync,
// durable renames, and locks.
//
// Locks: every open of a table holds a shared lock on its .DBF; pack, empty, imports and
// exclusive open need the exclusive one. Each lock is taken twice, as an OFD record lock
// (which also conflicts with the fcntl and lockf locks of other programs) and as a flock(2)
// lock (which Linux keeps apart from those): a program that uses either kind is seen, and
// sees us. Both belong to the open file description, so they also keep two opens inside one
// process apart, and they vanish when the process dies.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/status.h"

namespace tobrin::fileio {

class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  static Result<File> open(const std::string& path, bool writable);
  // Opens for reading and writing where the file system and the file's permissions allow,
  // else for reading only; *readOnlyWhy then says why, in words for a message.
  static Result<File> openForUse(const std::string& path, std::string* readOnlyWhy);
  static Result<File> create(const std::string& path);  // truncates

  bool isOpen() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  void close();

  Result<uint64_t> size() const;
  // Reads up to `length` bytes at `offset`; fewer only at the end of the file.
  Result<std::string> read(uint64_t offset, size_t length) const;
  Status readInto(uint64_t offset, char* buffer, size_t length, size_t* got) const;
  Status write(uint64_t offset, std::string_view bytes);
  // Writes the pieces one after another from `offset`, in as few system calls as it can.
  Status write(uint64_t offset, const std::vector<std::string_view>& pieces);
  // Copies `length` bytes at `fromOffset` of `from` to `offset` of this file inside the
  // system (copy_file_range: the bytes do not pass through the program, and a file system
  // that shares extents shares them). Returns how many it copied: all, or fewer when the
  // system cannot copy between these two files, and the caller writes the rest itself.
  Result<uint64_t> copyFrom(const File& from, uint64_t fromOffset, uint64_t offset, uint64_t length);
  Status truncate(uint64_t length);
  Status sync();
  // Starts writing a range to disk without waiting, so a later sync() has less left to do.
  void startWriteback(uint64_t offset, uint64_t length);

  // A read-only view of the file's first `length` bytes (which must exist), for reading
  // large parts of it without copying them.
  class Mapping {
   public:
    Mapping(Mapping&& other) noexcept;
    Mapping& operator=(Mapping&& other) noexcept;
    ~Mapping();
    const char* data() const { return static_cast<const char*>(address_); }

   private:
    friend class File;
    Mapping(void* address, size_t length) : address_(address), length_(length) {}
    void* address_;
    size_t length_;
  };
  Result<Mapping> map(uint64_t length) const;

  enum class Lock { Shared, Exclusive };
  // Non-blocking; fails with "<path> is in use by another program" when held elsewhere.
  Status lock(Lock kind);

 private:
  int fd_ = -1;
  std::string path_;
  bool locked_ = false;  // holds a lock of either kind
};

// A table opened while stdin, stdout or stderr is closed would take that descriptor, and
// the program's own output would land in the table file. Call at start-up: a closed one
// gets /dev/null instead. Returns false if that fails; *stdoutWasClosed says whether
// descriptor 1 was one of them.
bool guardStandardDescriptors(bool* stdoutWasClosed = nullptr);

bool exists(const std::string& path);
Status remove(const std::string& path);          // missing is fine
Status rename(const std::string& from, const std::string& to);
Status syncFolder(const std::string& folder);
// The file's last modification time in nanoseconds since 1970, as its file system keeps it
// (often in steps of a clock tick, two seconds on FAT); nullopt when there is no such file.
std::optional<int64_t> modifiedNanoseconds(const std::string& path);
// Sets the file's modification time to now, by the file system's clock.
Status touch(const std::string& path);
// Sets it back to a time modifiedNanoseconds gave, leaving the access time.
Status setModified(const std::string& path, int64_t nanoseconds);
std::string folderOf(const std::string& path);
// The last part of a path: "/db/dogs.DBF" gives "dogs.DBF".
std::string fileNameOf(const std::string& path);
std::string errnoText(int err);

}  // namespace tobrin::fileio

namespace tobrin::fileio {
// The path of `name` in `folder`, matched without regard to case when the exact spelling
// is not there (tables copied from other systems come as DOGS.DBF or dogs.dbf). Returns
// folder + "/" + name when nothing matches.
std::string findInFolder(const std::string& folder, const std::string& name);
}  // namespace tobrin::fileio
