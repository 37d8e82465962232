/*
 * Replaces fields in a table file by way of a journal of text lines. writeFields() builds and
 * flushes the whole journal before its first in-place write, and deletes it after the table's own
 * flush. recover() reads the same lines back through parse() and repeats the writes, which is
 * harmless because each carries an absolute offset and its final bytes. An error while the table
 * is being written returns at once, leaving the journal for recover().
 */
#include "data/field_patch.h"

#include <sstream>

namespace tobrin::field_patch {
namespace {

constexpr const char* kJournalSuffix = ".tobrin-patch";
constexpr const char* kJournalEnd = "end";
constexpr size_t kMostJournalBytes = 64u << 20;  // far more than the pointers of any pack
constexpr char kHex[] = "0123456789abcdef";

std::string hexOf(const std::string& bytes) {
  std::string hex;
  for (const char c : bytes) {
    // Plain char may be signed, so without the cast a byte such as 0xE9 could become a negative
    // index. Byte 0x4F gives 4 and 15, hence "4f".
    const auto b = static_cast<unsigned char>(c);
    hex += kHex[b >> 4];
    hex += kHex[b & 15];
  }
  return hex;
}

// Takes lower case only, as hexOf() writes it: 'c' gives 12, and -1 marks a character that is no
// digit.
int nibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The writes of a complete journal; nothing when it is cut short or not one of ours.
std::vector<FieldWrite> parse(const std::string& text, bool* complete) {
  std::vector<FieldWrite> writes;
  *complete = false;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line == kJournalEnd) {
      *complete = true;
      return writes;
    }
    std::istringstream fields(line);
    FieldWrite w;
    std::string hex;
    if (!(fields >> w.offset >> hex) || hex.size() % 2 != 0) return {};
    for (size_t i = 0; i < hex.size(); i += 2) {
      const int high = nibble(hex[i]), low = nibble(hex[i + 1]);
      if (high < 0 || low < 0) return {};
      w.bytes += static_cast<char>(high << 4 | low);
    }
    writes.push_back(std::move(w));
  }
  return {};
}

Status removeJournal(const std::string& journal) {
  if (Status s = fileio::remove(journal); !s.ok()) return s;
  return fileio::syncFolder(fileio::folderOf(journal));
}

}  // namespace

std::string journalPath(const std::string& dbfPath) { return dbfPath + kJournalSuffix; }

Status writeFields(fileio::File& file, const std::vector<FieldWrite>& writes) {
  if (writes.empty()) return Status::Ok();
  const std::string journal = journalPath(file.path());
  {
    std::string text;
    for (const FieldWrite& w : writes) text += std::to_string(w.offset) + " " + hexOf(w.bytes) + "\n";
    text += std::string(kJournalEnd) + "\n";
    // A leftover journal of the same name is truncated here, and the new one is closed when this
    // block ends.
    auto out = fileio::File::create(journal);
    if (!out.ok()) return out.status();
    if (Status s = out->write(0, text); !s.ok()) return s;
    if (Status s = out->sync(); !s.ok()) return s;
  }
  if (Status s = fileio::syncFolder(fileio::folderOf(journal)); !s.ok()) return s;
  for (const FieldWrite& w : writes)
    if (Status s = file.write(w.offset, w.bytes); !s.ok()) return s;
  // The journal may go only once these bytes are on disk; removed earlier, a power cut could leave
  // a half-written field with nothing to repair it.
  if (Status s = file.sync(); !s.ok()) return s;
  return removeJournal(journal);
}

Status recover(fileio::File& file, std::string* what) {
  what->clear();
  const std::string journal = journalPath(file.path());
  if (!fileio::exists(journal)) return Status::Ok();
  auto in = fileio::File::open(journal, false);
  if (!in.ok()) return in.status();
  auto text = in->read(0, kMostJournalBytes);
  if (!text.ok()) return text.status();
  bool complete = false;
  const std::vector<FieldWrite> writes = parse(*text, &complete);
  if (complete) {
    // Replays in journal order, so where entries overlap the later one wins, just as in
    // writeFields().
    for (const FieldWrite& w : writes)
      if (Status s = file.write(w.offset, w.bytes); !s.ok()) return s;
    if (Status s = file.sync(); !s.ok()) return s;
  }
  *what = complete ? "finished rewriting the memo pointers of an interrupted pack"
                   : "dropped the notes of a pack interrupted before it rewrote any memo pointer";
  return removeJournal(journal);
}

}  // namespace tobrin::field_patch
