// libFuzzer entry point for the .MDX readers (whole, and tags only): any bytes must end in
// tags or an error, never a crash, a read outside the file or an endless walk.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/mdx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  char path[] = "/tmp/fuzz_mdx_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) std::abort();
  const bool written = write(fd, data, size) == static_cast<ssize_t>(size);
  close(fd);
  if (!written) std::abort();
  (void)tobrin::readMdx(path);
  (void)tobrin::readMdxTags(path);
  unlink(path);
  return 0;
}
