/*
 * Turns a journal of file operations into one state the disk could be left in, and puts that state
 * in place of the real folders' files. buildPowerCut feeds the journal entry by entry to
 * Replay::step, which keeps two pictures side by side: what the running process saw, and what had
 * been flushed plus the changes made since. Only after the last entry does Replay::cut draw from
 * the seed which of those changes survive. Names and contents are kept apart through inode
 * numbers, so a renamed file keeps its unflushed changes.
 */
#include "tests/tools/power_cut.h"

#include <cstring>
#include <filesystem>
#include <random>
#include <set>

#include "tests/data/temp_folder.h"

namespace tobrin::testing {
namespace {

constexpr uint64_t kSector = 512;

struct Change {
  bool truncate = false;
  uint64_t offset = 0;  // where the bytes go, or the length cut to
  std::string bytes;
};

// One file, whatever names it goes by.
struct Inode {
  // `current` is `flushed` with all of `since` applied in order; a flush makes the two equal and
  // empties `since`.
  std::string flushed, current;
  std::vector<Change> since;  // changes since the last flush, in order
};

struct NameChange {
  char kind;  // 'C' created, 'R' renamed, 'U' unlinked
  std::string from, to;
  int inode = -1;
};

struct Entry {
  char kind = 0;
  std::string path, second;
  uint64_t offset = 0;
  std::string bytes;
};

// Gaps are filled with zeros: 2 bytes written at offset 10 of a 3-byte file give 12 bytes, with
// bytes 3 to 9 zero. A truncation to a greater length grows the file the same way.
void applyChange(std::string& content, const Change& c) {
  if (c.truncate) {
    content.resize(c.offset, '\0');
    return;
  }
  if (content.size() < c.offset + c.bytes.size()) content.resize(c.offset + c.bytes.size(), '\0');
  std::memcpy(content.data() + c.offset, c.bytes.data(), c.bytes.size());
}

std::string folderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

class Replay {
 public:
  Replay(const std::vector<std::string>& folders, const std::map<std::string, std::string>& before) {
    // Naming the folder creates its entry even when it holds no files; step() ignores entries of
    // folders without one.
    for (const std::string& f : folders) flushedNames_[f];
    for (const auto& [path, bytes] : before) {
      const int inode = newInode(bytes);
      names_[path] = inode;
      flushedNames_[folderOf(path)][path] = inode;
    }
  }

  void step(const Entry& e) {
    const std::string folder = folderOf(e.path);
    const bool tracked = flushedNames_.count(e.kind == 'D' ? e.path : folder) > 0;
    if (!tracked) return;
    switch (e.kind) {
      case 'W':
      case 'T': {
        const int inode = inodeOf(e.path);
        Change c{e.kind == 'T', e.offset, e.bytes};
        applyChange(inodes_[static_cast<size_t>(inode)].current, c);
        inodes_[static_cast<size_t>(inode)].since.push_back(std::move(c));
        break;
      }
      case 'S': {
        // This settles the content but not the name: until its folder is flushed too, a new file's
        // creation can still be lost.
        Inode& i = inodes_[static_cast<size_t>(inodeOf(e.path))];
        i.flushed = i.current;
        i.since.clear();
        break;
      }
      case 'D': {
        auto& flushed = flushedNames_[e.path];
        flushed.clear();
        for (const auto& [path, inode] : names_)
          if (folderOf(path) == e.path) flushed[path] = inode;
        nameChanges_[e.path].clear();
        break;
      }
      case 'C': {
        // A new inode even where the path is taken: the old file stays reachable through the
        // flushed names, so a cut can bring it back.
        const int inode = newInode({});
        names_[e.path] = inode;
        nameChanges_[folder].push_back({'C', e.path, {}, inode});
        break;
      }
      case 'R': {
        const auto from = names_.find(e.path);
        if (from == names_.end()) break;
        names_[e.second] = from->second;
        nameChanges_[folder].push_back({'R', e.path, e.second, from->second});
        names_.erase(from);
        break;
      }
      case 'U':
        names_.erase(e.path);
        nameChanges_[folder].push_back({'U', e.path, {}, -1});
        break;
    }
  }

  // Each folder's names as flushed plus a chosen subset of the later changes; each file
  // as flushed plus a chosen subset of its later changes, some writes torn.
  std::map<std::string, std::string> cut(uint32_t seed) {
    std::mt19937 random(seed);
    const auto coin = [&] { return std::bernoulli_distribution(0.5)(random); };
    std::map<std::string, std::string> files;
    for (auto& [folder, flushed] : flushedNames_) {
      std::map<std::string, int> names = flushed;
      for (const NameChange& c : nameChanges_[folder]) {
        if (!coin()) continue;
        if (c.kind == 'C') names[c.from] = c.inode;
        if (c.kind == 'U') names.erase(c.from);
        // A rename does nothing when the creation of its source was dropped: with "a.tmp" created
        // and renamed to "a", losing only the creation leaves the old "a".
        if (c.kind == 'R' && names.count(c.from)) {
          names[c.to] = names[c.from];
          names.erase(c.from);
        }
      }
      for (const auto& [path, inode] : names) files[path] = contentAfterCut(inode, random);
    }
    return files;
  }

 private:
  int newInode(std::string bytes) {
    inodes_.push_back({bytes, bytes, {}});
    return static_cast<int>(inodes_.size() - 1);
  }
  // A file the journal meets without its creation (made by a call the library does not
  // see) counts as created empty then.
  int inodeOf(const std::string& path) {
    if (const auto found = names_.find(path); found != names_.end()) return found->second;
    const int inode = newInode({});
    names_[path] = inode;
    // Recorded as a change, so this name too can be lost until the folder is flushed.
    nameChanges_[folderOf(path)].push_back({'C', path, {}, inode});
    return inode;
  }

  std::string contentAfterCut(int inode, std::mt19937& random) {
    const Inode& i = inodes_[static_cast<size_t>(inode)];
    std::string content = i.flushed;
    std::uniform_int_distribution<int> fate(0, 4);  // 0-1 lost, 2-3 whole, 4 torn
    for (const Change& c : i.since) {
      const int f = fate(random);
      if (f < 2) continue;
      // A truncation is never torn, so it survives in three of five draws.
      if (f < 4 || c.truncate) {
        applyChange(content, c);
        continue;
      }
      for (uint64_t at = c.offset; at < c.offset + c.bytes.size();) {
        // Sectors count from the start of the file: 100 bytes at offset 500 split into 500 to 511
        // and 512 to 599, each with its own coin.
        const uint64_t end = std::min<uint64_t>((at / kSector + 1) * kSector, c.offset + c.bytes.size());
        if (std::bernoulli_distribution(0.5)(random))
          applyChange(content, Change{false, at, c.bytes.substr(at - c.offset, end - at)});
        at = end;
      }
    }
    return content;
  }

  std::vector<Inode> inodes_;
  std::map<std::string, int> names_;                                // as the process last saw them
  std::map<std::string, std::map<std::string, int>> flushedNames_;  // folder -> names at its last flush
  std::map<std::string, std::vector<NameChange>> nameChanges_;      // folder -> changes since
};

// An entry is one byte of kind, two strings each led by a 4-byte length, an 8-byte offset, an
// 8-byte length and that many bytes, the numbers in the machine's own byte order. On false, `at`
// and `e` may be partly advanced.
bool readEntry(const std::string& journal, size_t& at, Entry& e) {
  const auto take = [&](void* to, size_t n) {
    if (at + n > journal.size()) return false;
    std::memcpy(to, journal.data() + at, n);
    at += n;
    return true;
  };
  const auto text = [&](std::string& s) {
    uint32_t n = 0;
    if (!take(&n, 4) || at + n > journal.size()) return false;
    s.assign(journal, at, n);
    at += n;
    return true;
  };
  uint64_t length = 0;
  if (!take(&e.kind, 1) || !text(e.path) || !text(e.second) || !take(&e.offset, 8) || !take(&length, 8) ||
      at + length > journal.size())
    return false;
  e.bytes.assign(journal, at, length);
  at += length;
  return true;
}

}  // namespace

std::map<std::string, std::string> snapshot(const std::vector<std::string>& folders) {
  std::map<std::string, std::string> files;
  for (const std::string& folder : folders)
    for (const auto& f : std::filesystem::directory_iterator(folder))
      if (f.is_regular_file()) files[f.path().string()] = readFile(f.path().string());
  return files;
}

Status buildPowerCut(const std::string& journal, const std::vector<std::string>& folders,
                     const std::map<std::string, std::string>& before, uint32_t seed) {
  Replay replay(folders, before);
  const std::string bytes = readFile(journal);
  size_t at = 0;
  for (Entry e; at < bytes.size();) {
    // Returned before any file is removed, so a broken journal leaves the folders as they were.
    if (!readEntry(bytes, at, e)) return Status::Error(journal + ": the journal is cut short");
    replay.step(e);
  }
  const std::map<std::string, std::string> files = replay.cut(seed);
  // Files whose names did not survive must go, so everything is cleared before the survivors are
  // written.
  for (const std::string& folder : folders)
    for (const auto& f : std::filesystem::directory_iterator(folder))
      if (f.is_regular_file()) std::filesystem::remove(f.path());
  for (const auto& [path, content] : files) writeFile(path, content);
  return Status::Ok();
}

}  // namespace tobrin::testing
