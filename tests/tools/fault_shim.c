/* Preloaded into tobrin-db by the crash tests (LD_PRELOAD) to stop it at a chosen step of
 * its writing. A step is a call that changes files: pwrite, pwritev, write (other than to
 * the standard descriptors), copy_file_range, ftruncate, fsync, fdatasync, rename, unlink,
 * and an open that creates or truncates a file.
 *   TOBRIN_FAULT=kill:N   the process is killed (SIGKILL) as it makes step N
 *   TOBRIN_FAULT=stop:N   the process stops (SIGSTOP) as it makes step N, until continued
 *   TOBRIN_FAULT=full:N   from step N on, every write that would grow a file fails with
 *                         ENOSPC, as on a full disk (writes inside a file still succeed)
 *   TOBRIN_FAULT_COUNT=F  the number of steps made is written to file F at exit
 *   TOBRIN_FAULT_JOURNAL=F  every step made is appended to file F before it is made, with
 *                         the bytes it writes, so that a test can build from the files as
 *                         they were before the run what a power cut at the stop could have
 *                         left (tests/tools/power_cut.h reads it). sync_file_range is no
 *                         flush and is not a step.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdint.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

static long target = -1;
static int mode; /* 0 count only, 1 kill, 2 full disk, 3 stop */
static long steps;
static int journal = -1;

typedef int (*open_fn)(const char*, int, ...);
typedef ssize_t (*write_fn)(int, const void*, size_t);

static void configure(void) {
  static int done;
  if (done) return;
  done = 1;
  const char* fault = getenv("TOBRIN_FAULT");
  const char* journalPath = getenv("TOBRIN_FAULT_JOURNAL");
  if (journalPath) {
    open_fn realOpen = (open_fn)dlsym(RTLD_NEXT, "open");
    journal = realOpen(journalPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  }
  if (!fault) return;
  if (strncmp(fault, "kill:", 5) == 0) mode = 1;
  else if (strncmp(fault, "full:", 5) == 0) mode = 2;
  else if (strncmp(fault, "stop:", 5) == 0) mode = 3;
  target = atol(fault + 5);
}

/* Counts a step; kills the process at the chosen one. Returns whether the disk is full. */
static int step(void) {
  configure();
  ++steps;
  if (mode == 1 && steps == target) raise(SIGKILL);
  if (mode == 3 && steps == target) raise(SIGSTOP);
  return mode == 2 && steps >= target;
}

/* Journal entries, in the byte order of this machine: the kind of step (one letter), the
 * length of its path and the path, the same for a second path (rename's target, else
 * empty), a 64-bit offset, a 64-bit length, then that many bytes written.
 *   W write of the bytes at the offset      T truncation to the offset
 *   S flush of a file                       D flush of a folder
 *   C creation of an empty file             R rename of the path to the second path
 *   U unlink of the path
 * Paths are absolute as the process wrote them, or as /proc names its descriptors. */
static void record(char kind, const char* path, const char* second, uint64_t offset, const void* bytes, uint64_t length) {
  if (journal < 0) return;
  static write_fn realWrite;
  if (!realWrite) realWrite = (write_fn)dlsym(RTLD_NEXT, "write");
  char full[2][PATH_MAX + 1];
  const char* paths[2] = {path, second ? second : ""};
  size_t head = 1;
  char buffer[2 * (PATH_MAX + 8) + 32];
  buffer[0] = kind;
  for (int i = 0; i < 2; ++i) {
    const char* p = paths[i];
    if (p[0] && p[0] != '/' && getcwd(full[i], sizeof full[i])) {
      strncat(full[i], "/", sizeof full[i] - strlen(full[i]) - 1);
      strncat(full[i], p, sizeof full[i] - strlen(full[i]) - 1);
      p = full[i];
    }
    const uint32_t n = (uint32_t)strlen(p);
    memcpy(buffer + head, &n, 4);
    memcpy(buffer + head + 4, p, n);
    head += 4 + n;
  }
  memcpy(buffer + head, &offset, 8);
  memcpy(buffer + head + 8, &length, 8);
  head += 16;
  realWrite(journal, buffer, head);
  for (uint64_t done = 0; done < length;) {
    const ssize_t n = realWrite(journal, (const char*)bytes + done, length - done);
    if (n <= 0) break;
    done += (uint64_t)n;
  }
}

static const char* pathOf(int fd, char* buffer) {
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, buffer, PATH_MAX);
  buffer[n > 0 ? n : 0] = 0;
  return buffer;
}

static void recordWrite(int fd, off_t offset, const void* bytes, size_t length) {
  char path[PATH_MAX + 1];
  if (journal >= 0) record('W', pathOf(fd, path), NULL, (uint64_t)offset, bytes, length);
}

static void recordVector(int fd, off_t offset, const struct iovec* vectors, int count) {
  for (int i = 0; i < count; ++i) {
    recordWrite(fd, offset, vectors[i].iov_base, vectors[i].iov_len);
    offset += (off_t)vectors[i].iov_len;
  }
}

static void recordFlush(int fd) {
  struct stat st;
  char path[PATH_MAX + 1];
  if (journal >= 0 && fstat(fd, &st) == 0) record(S_ISDIR(st.st_mode) ? 'D' : 'S', pathOf(fd, path), NULL, 0, NULL, 0);
}

static int grows(int fd, off_t offset, size_t length) {
  struct stat st;
  return fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && offset + (off_t)length > st.st_size;
}

__attribute__((destructor)) static void report(void) {
  const char* path = getenv("TOBRIN_FAULT_COUNT");
  if (!path) return;
  /* The C library's own fopen: this is no step of the program's. */
  FILE* (*realFopen)(const char*, const char*) = (FILE * (*)(const char*, const char*)) dlsym(RTLD_NEXT, "fopen");
  FILE* f = realFopen(path, "w");
  if (!f) return;
  fprintf(f, "%ld\n", steps);
  fclose(f);
}

typedef ssize_t (*pwrite_fn)(int, const void*, size_t, off_t);
typedef ssize_t (*pwritev_fn)(int, const struct iovec*, int, off_t);
typedef ssize_t (*copy_file_range_fn)(int, off_t*, int, off_t*, size_t, unsigned int);
typedef int (*ftruncate_fn)(int, off_t);
typedef int (*fsync_fn)(int);
typedef int (*fdatasync_fn)(int);
typedef int (*rename_fn)(const char*, const char*);
typedef int (*unlink_fn)(const char*);

/* The C library's own function of that name. */
#define REAL(name)                  \
  static name##_fn real_##name;      \
  if (!real_##name) real_##name = (name##_fn)dlsym(RTLD_NEXT, #name)

ssize_t pwrite(int fd, const void* buffer, size_t length, off_t offset) {
  REAL(pwrite);
  if (fd > 2 && step() && grows(fd, offset, length)) {
    errno = ENOSPC;
    return -1;
  }
  if (fd > 2) recordWrite(fd, offset, buffer, length);
  return real_pwrite(fd, buffer, length, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t length, off_t offset) { return pwrite(fd, buffer, length, offset); }

ssize_t pwritev(int fd, const struct iovec* vectors, int count, off_t offset) {
  REAL(pwritev);
  size_t length = 0;
  for (int i = 0; i < count; ++i) length += vectors[i].iov_len;
  if (fd > 2 && step() && grows(fd, offset, length)) {
    errno = ENOSPC;
    return -1;
  }
  if (fd > 2) recordVector(fd, offset, vectors, count);
  return real_pwritev(fd, vectors, count, offset);
}

ssize_t pwritev64(int fd, const struct iovec* vectors, int count, off_t offset) {
  return pwritev(fd, vectors, count, offset);
}

ssize_t write(int fd, const void* buffer, size_t length) {
  REAL(write);
  if (fd > 2 && step() && grows(fd, lseek(fd, 0, SEEK_CUR), length)) {
    errno = ENOSPC;
    return -1;
  }
  if (fd > 2) recordWrite(fd, lseek(fd, 0, SEEK_CUR), buffer, length);
  return real_write(fd, buffer, length);
}

ssize_t copy_file_range(int in, off_t* inOffset, int out, off_t* outOffset, size_t length, unsigned int flags) {
  REAL(copy_file_range);
  if (step() && grows(out, outOffset ? *outOffset : lseek(out, 0, SEEK_CUR), length)) {
    errno = ENOSPC;
    return -1;
  }
  if (journal >= 0) {
    /* Recorded as the write of the bytes it copies, which are read first. */
    const off_t from = inOffset ? *inOffset : lseek(in, 0, SEEK_CUR);
    char* bytes = malloc(length ? length : 1);
    const ssize_t got = bytes ? pread(in, bytes, length, from) : -1;
    if (got > 0) recordWrite(out, outOffset ? *outOffset : lseek(out, 0, SEEK_CUR), bytes, (size_t)got);
    free(bytes);
    length = got > 0 ? (size_t)got : 0;
  }
  return real_copy_file_range(in, inOffset, out, outOffset, length, flags);
}

int ftruncate(int fd, off_t length) {
  REAL(ftruncate);
  step();
  char path[PATH_MAX + 1];
  if (journal >= 0) record('T', pathOf(fd, path), NULL, (uint64_t)length, NULL, 0);
  return real_ftruncate(fd, length);
}

int ftruncate64(int fd, off_t length) { return ftruncate(fd, length); }

int fsync(int fd) {
  REAL(fsync);
  step();
  recordFlush(fd);
  if (journal >= 0) return 0; /* the journal, not the disk, says what a cut keeps */
  return real_fsync(fd);
}

int fdatasync(int fd) {
  REAL(fdatasync);
  step();
  recordFlush(fd);
  if (journal >= 0) return 0; /* the journal, not the disk, says what a cut keeps */
  return real_fdatasync(fd);
}

int rename(const char* from, const char* to) {
  REAL(rename);
  step();
  record('R', from, to, 0, NULL, 0);
  return real_rename(from, to);
}

int unlink(const char* path) {
  REAL(unlink);
  step();
  record('U', path, NULL, 0, NULL, 0);
  return real_unlink(path);
}

/* An open that creates a file, or truncates one, is a step; other opens are not. */
static void opening(const char* path, int flags) {
  if (!(flags & (O_CREAT | O_TRUNC)) || (flags & O_ACCMODE) == O_RDONLY) return;
  struct stat st;
  const int existed = stat(path, &st) == 0;
  if (existed && !(flags & O_TRUNC)) return;
  if (existed && !S_ISREG(st.st_mode)) return;
  step();
  record(existed ? 'T' : 'C', path, NULL, 0, NULL, 0);
}

int open(const char* path, int flags, ...) {
  REAL(open);
  mode_t permissions = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list args;
    va_start(args, flags);
    permissions = va_arg(args, mode_t);
    va_end(args);
  }
  opening(path, flags);
  return real_open(path, flags, permissions);
}

int open64(const char* path, int flags, ...) {
  mode_t permissions = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list args;
    va_start(args, flags);
    permissions = va_arg(args, mode_t);
    va_end(args);
  }
  return open(path, flags, permissions);
}

/* The index writer's stdio streams write through the C library's inner calls, which no
 * preloaded function sees: opening one for writing is a creation (or truncation), and its
 * bytes are recorded as one write of the whole file when it is closed. */
typedef FILE* (*fopen_fn)(const char*, const char*);
typedef int (*fclose_fn)(FILE*);

FILE* fopen(const char* path, const char* how) {
  REAL(fopen);
  if (how[0] == 'w' || how[0] == 'a') opening(path, O_WRONLY | O_CREAT | (how[0] == 'w' ? O_TRUNC : 0));
  return real_fopen(path, how);
}

FILE* fopen64(const char* path, const char* how) { return fopen(path, how); }

int fclose(FILE* stream) {
  REAL(fclose);
  const int fd = fileno(stream);
  if (journal >= 0 && fd > 2 && (fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY) {
    fflush(stream);
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      char* bytes = malloc((size_t)st.st_size + 1);
      const ssize_t got = bytes ? pread(fd, bytes, (size_t)st.st_size, 0) : -1;
      if (got >= 0) recordWrite(fd, 0, bytes, (size_t)got);
      free(bytes);
    }
  }
  return real_fclose(stream);
}
