/* Preloaded into tobrin-db by the crash tests (LD_PRELOAD) to stop it at a chosen step of
 * its writing. A step is a call that changes files: pwrite, pwritev, write (other than to
 * the standard descriptors), copy_file_range, ftruncate, fsync, fdatasync, rename, unlink.
 *   TOBRIN_FAULT=kill:N   the process is killed (SIGKILL) as it makes step N
 *   TOBRIN_FAULT=full:N   from step N on, every write that would grow a file fails with
 *                         ENOSPC, as on a full disk (writes inside a file still succeed)
 *   TOBRIN_FAULT_COUNT=F  the number of steps made is written to file F at exit
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

static long target = -1;
static int mode; /* 0 count only, 1 kill, 2 full disk */
static long steps;

static void configure(void) {
  static int done;
  if (done) return;
  done = 1;
  const char* fault = getenv("TOBRIN_FAULT");
  if (!fault) return;
  if (strncmp(fault, "kill:", 5) == 0) mode = 1;
  else if (strncmp(fault, "full:", 5) == 0) mode = 2;
  target = atol(fault + 5);
}

/* Counts a step; kills the process at the chosen one. Returns whether the disk is full. */
static int step(void) {
  configure();
  ++steps;
  if (mode == 1 && steps == target) raise(SIGKILL);
  return mode == 2 && steps >= target;
}

static int grows(int fd, off_t offset, size_t length) {
  struct stat st;
  return fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && offset + (off_t)length > st.st_size;
}

__attribute__((destructor)) static void report(void) {
  const char* path = getenv("TOBRIN_FAULT_COUNT");
  if (!path) return;
  FILE* f = fopen(path, "w");
  if (!f) return;
  fprintf(f, "%ld\n", steps);
  fclose(f);
}

typedef ssize_t (*pwrite_fn)(int, const void*, size_t, off_t);
typedef ssize_t (*pwritev_fn)(int, const struct iovec*, int, off_t);
typedef ssize_t (*write_fn)(int, const void*, size_t);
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
  return real_write(fd, buffer, length);
}

ssize_t copy_file_range(int in, off_t* inOffset, int out, off_t* outOffset, size_t length, unsigned int flags) {
  REAL(copy_file_range);
  if (step() && grows(out, outOffset ? *outOffset : lseek(out, 0, SEEK_CUR), length)) {
    errno = ENOSPC;
    return -1;
  }
  return real_copy_file_range(in, inOffset, out, outOffset, length, flags);
}

int ftruncate(int fd, off_t length) {
  REAL(ftruncate);
  step();
  return real_ftruncate(fd, length);
}

int ftruncate64(int fd, off_t length) { return ftruncate(fd, length); }

int fsync(int fd) {
  REAL(fsync);
  step();
  return real_fsync(fd);
}

int fdatasync(int fd) {
  REAL(fdatasync);
  step();
  return real_fdatasync(fd);
}

int rename(const char* from, const char* to) {
  REAL(rename);
  step();
  return real_rename(from, to);
}

int unlink(const char* path) {
  REAL(unlink);
  step();
  return real_unlink(path);
}
