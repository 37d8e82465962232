#include "data/pedigree/indexed_lookup.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "data/codepage.h"
#include "data/dbf_header.h"
#include "data/file_io.h"
#include "data/mdx_format.h"
#include "data/rewrite.h"
#include "data/schema.h"
#include "data/table.h"

namespace tobrin {
namespace fmt = mdx_format;
namespace {

constexpr size_t kDbfHeadRead = 64 * 1024;  // more than any header of the kennel tables
constexpr int kMaxTreeDepth = 32;           // a B-tree of 2^32 records is far shallower

uint32_t get32(std::string_view bytes, size_t at) {
  uint32_t v = 0;
  for (size_t i = 4; i-- > 0;) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
  return v;
}
uint16_t get16(std::string_view bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

const char* fileOf(Register which) { return which == Register::Dams ? "dams" : which == Register::Sires ? "sires" : "pups"; }

}  // namespace

class IndexedLookup::Source {
 public:
  virtual ~Source() = default;
  // Every record whose key is `name`'s: the last live one, or nothing.
  virtual Result<std::optional<RegisterRow>> find(std::string_view name) = 0;
  virtual bool indexed() const = 0;
};

namespace {

// The register read whole, through the table store.
class WholeTable : public IndexedLookup::Source {
 public:
  static Result<std::unique_ptr<IndexedLookup::Source>> open(const std::string& folder, Register which, NameMode mode) {
    Table table(*findTable(fileOf(which)), folder);
    if (Status s = table.open(); !s.ok()) return s;
    auto rows = readRegisterRows(table);
    if (!rows.ok()) return rows.status();
    auto source = std::make_unique<WholeTable>();
    source->rows_ = std::move(rows.value());
    source->index_ = NameIndex(source->rows_, mode);
    return std::unique_ptr<IndexedLookup::Source>(std::move(source));
  }
  Result<std::optional<RegisterRow>> find(std::string_view name) override {
    const RegisterRow* found = index_.find(name);
    if (!found) return std::optional<RegisterRow>();
    return std::optional<RegisterRow>(*found);
  }
  bool indexed() const override { return false; }

 private:
  std::vector<RegisterRow> rows_;
  NameIndex index_;
};

// The register searched through one tag of its .MDX (layout in data/mdx_format.h).
class IndexedTable : public IndexedLookup::Source {
 public:
  // Null (no error) when the index cannot be used as it stands.
  static Result<std::unique_ptr<IndexedLookup::Source>> open(const std::string& folder, Register which, NameMode mode,
                                                              size_t keptBlocks) {
    const std::string dbfPath = fileio::findInFolder(folder, std::string(fileOf(which)) + ".DBF");
    const std::string mdxPath = fileio::findInFolder(folder, std::string(fileOf(which)) + ".MDX");
    // What an interrupted pack or empty left must be finished first (the table store does).
    if (fileio::exists(rewrite::markerPath(dbfPath)) || fileio::exists(rewrite::temporaryPath(dbfPath))) return std::unique_ptr<IndexedLookup::Source>();
    const auto indexTime = fileio::modifiedNanoseconds(mdxPath), tableTime = fileio::modifiedNanoseconds(dbfPath);
    if (!indexTime || !tableTime || *indexTime <= *tableTime) return std::unique_ptr<IndexedLookup::Source>();

    auto source = std::make_unique<IndexedTable>();
    source->keptBlocks_ = std::max<size_t>(keptBlocks, 1);
    auto dbfFile = fileio::File::open(dbfPath, false);
    if (!dbfFile.ok()) return dbfFile.status();
    source->dbf_ = std::move(dbfFile.value());
    auto head = source->dbf_.read(0, kDbfHeadRead);
    if (!head.ok()) return head.status();
    auto header = dbf::parseHeader(*head, dbfPath);
    if (!header.ok()) return header.status();
    source->header_ = std::move(header.value());
    const char* keyField = mode == NameMode::Call ? "CALL_NAME" : "REG_NAME";
    for (auto [name, slot] : {std::pair{keyField, &source->key_}, {"PAR_SIRE", &source->sire_}, {"PAR_DAM", &source->dam_},
                              {"BIRTH_DATE", &source->birthDate_}, {"BIRTH", &source->birth_}})
      for (size_t i = 0; i < source->header_.fields.size(); ++i)
        if (source->header_.fields[i].name == name) *slot = static_cast<int>(i);
    if (source->key_ < 0 || source->sire_ < 0 || source->dam_ < 0) return std::unique_ptr<IndexedLookup::Source>();

    auto mdxFile = fileio::File::open(mdxPath, false);
    if (!mdxFile.ok()) return std::unique_ptr<IndexedLookup::Source>();
    source->mdx_ = std::move(mdxFile.value());
    if (!source->findTag(keyField)) return std::unique_ptr<IndexedLookup::Source>();
    return std::unique_ptr<IndexedLookup::Source>(std::move(source));
  }

  Result<std::optional<RegisterRow>> find(std::string_view name) override {
    auto encoded = cp1252::fromUtf8(name);
    const FileField& keyField = header_.fields[static_cast<size_t>(key_)];
    if (!encoded || static_cast<int>(encoded->size()) > keyField.width) return std::optional<RegisterRow>();
    std::string key = *encoded;
    key.resize(keyLength_, ' ');
    std::vector<uint32_t> records;
    std::unordered_set<uint32_t> visited;
    if (Status s = collect(root_, key, records, visited, 0); !s.ok()) return s;
    std::sort(records.rbegin(), records.rend());
    for (uint32_t recNo : records) {
      if (recNo == 0 || recNo > header_.recordCount) continue;
      auto record = dbf_.read(header_.headerLength + static_cast<uint64_t>(recNo - 1) * header_.recordLength, header_.recordLength);
      if (!record.ok()) return record.status();
      if (record->size() < header_.recordLength || (*record)[0] == dbf::kDeletedFlag) continue;
      RegisterRow row = rowOf(*record, recNo);
      if (row.regName != name && row.callName != name) continue;  // an index out of step: that key is not this record's
      return std::optional<RegisterRow>(std::move(row));
    }
    return std::optional<RegisterRow>();
  }
  bool indexed() const override { return true; }

 private:
  bool findTag(const char* field) {
    auto head = mdx_.read(0, fmt::kHeaderSize);
    if (!head.ok() || head->size() < fmt::kHeaderSize || static_cast<uint8_t>((*head)[fmt::kVersionAt]) != fmt::kVersion)
      return false;
    blockBytes_ = get16(*head, fmt::kBlockBytesAt);
    if (blockBytes_ < fmt::kPageSize) return false;
    const unsigned used = get16(*head, fmt::kTagsUsedAt);
    for (unsigned i = 1; i <= used && i < fmt::kTagSlots; ++i) {
      const size_t entry = fmt::kTagTableAt + i * fmt::kTagEntrySize;
      const std::string tagName((*head).data() + entry + fmt::kEntryNameAt, strnlen((*head).data() + entry + fmt::kEntryNameAt, fmt::kTagNameSize));
      if (tagName != field) continue;
      auto tagHeader = mdx_.read(static_cast<uint64_t>(get32(*head, entry + fmt::kEntryHeaderPageAt)) * fmt::kPageSize, fmt::kPageSize);
      if (!tagHeader.ok() || tagHeader->size() < fmt::kPageSize) return false;
      root_ = get32(*tagHeader, fmt::kRootPageAt);
      keyLength_ = get16(*tagHeader, fmt::kKeyLengthAt);
      itemLength_ = get16(*tagHeader, fmt::kItemLengthAt);
      return keyLength_ == static_cast<size_t>(header_.fields[static_cast<size_t>(key_)].width) &&
             itemLength_ >= keyLength_ + fmt::kItemPointerSize && root_ != 0;
    }
    return false;
  }

  // The record numbers of every leaf entry equal to `key` under the node at `page`. An
  // interior item's key is the highest under its child, so a child can hold the key only
  // when the key lies between its lower neighbour's key and its own (equal keys may run
  // across neighbouring children). In a tree every block has one parent, so a block
  // reached twice means the index points back into itself: the walk stops there, which
  // bounds it by the blocks of the file however the pointers are crafted.
  Status collect(uint32_t page, const std::string& key, std::vector<uint32_t>& out, std::unordered_set<uint32_t>& visited,
                 int depth) {
    if (depth > kMaxTreeDepth || !visited.insert(page).second)
      return Status::Error(mdx_.path() + ": the index tree is damaged (it loops)");
    auto block = readBlock(page);
    if (!block.ok()) return block.status();
    // Held for the whole visit: the calls below may evict it from the kept blocks.
    const std::shared_ptr<const std::string> pinned = std::move(block.value());
    const std::string_view node = *pinned;
    if (node.size() < blockBytes_) return Status::Error(mdx_.path() + ": the index is cut short");
    const uint32_t count = get32(node, fmt::kKeyCountAt);
    if (fmt::kItemsAt + static_cast<size_t>(count) * itemLength_ > blockBytes_)
      return Status::Error(mdx_.path() + ": the index is damaged (a node holds too many keys)");
    const auto keyAt = [&](uint32_t i) { return node.substr(fmt::kItemsAt + i * itemLength_ + fmt::kItemPointerSize, keyLength_); };
    const auto pointerAt = [&](uint32_t i) { return get32(node, fmt::kItemsAt + i * itemLength_); };
    const size_t after = fmt::kItemsAt + static_cast<size_t>(count) * itemLength_;
    const bool leaf = after + fmt::kItemPointerSize > blockBytes_ || get32(node, after) == 0;
    if (leaf) {
      for (uint32_t i = 0; i < count; ++i)
        if (keyAt(i) == key) out.push_back(pointerAt(i));
      return Status::Ok();
    }
    for (uint32_t i = 0; i <= count; ++i) {
      if (i > 0 && keyAt(i - 1) > key) break;                // every key further on is higher
      if (i < count && keyAt(i) < key) continue;             // every key under this child is lower
      const uint32_t child = i < count ? pointerAt(i) : get32(node, after);
      if (Status s = collect(child, key, out, visited, depth + 1); !s.ok()) return s;
    }
    return Status::Ok();
  }

  // The upper levels of the tree are read for every name: they are kept after the first
  // read, up to keptBlocks_, after which the kept ones are dropped together. A caller's
  // copy of the pointer keeps its block alive past that.
  Result<std::shared_ptr<const std::string>> readBlock(uint32_t page) {
    if (const auto kept = blocks_.find(page); kept != blocks_.end()) return kept->second;
    auto block = mdx_.read(static_cast<uint64_t>(page) * fmt::kPageSize, blockBytes_);
    if (!block.ok()) return block.status();
    if (blocks_.size() >= keptBlocks_) blocks_.clear();
    auto shared = std::make_shared<const std::string>(std::move(block.value()));
    blocks_.emplace(page, shared);
    return shared;
  }

  RegisterRow rowOf(std::string_view record, uint32_t recNo) const {
    const auto text = [&](int index) {
      if (index < 0) return std::string();
      const FileField& f = header_.fields[static_cast<size_t>(index)];
      return dbf::textOf(f, record.substr(static_cast<size_t>(f.offset), static_cast<size_t>(f.width)));
    };
    RegisterRow row;
    row.recNo = recNo;
    const std::string key = text(key_);
    (header_.fields[static_cast<size_t>(key_)].name == "CALL_NAME" ? row.callName : row.regName) = key;
    row.sire = text(sire_);
    row.dam = text(dam_);
    for (int index : {birthDate_, birth_})
      if (!row.birth && index >= 0) row.birth = dbf::parseIsoDate(text(index));
    return row;
  }

  fileio::File dbf_, mdx_;
  dbf::Header header_;
  int key_ = -1, sire_ = -1, dam_ = -1, birthDate_ = -1, birth_ = -1;
  uint32_t root_ = 0;
  size_t keyLength_ = 0, itemLength_ = 0, blockBytes_ = 0;
  size_t keptBlocks_ = IndexedLookup::kDefaultKeptBlocks;
  std::unordered_map<uint32_t, std::shared_ptr<const std::string>> blocks_;
};

}  // namespace

IndexedLookup::IndexedLookup(std::string folder, NameMode mode, size_t keptBlocks)
    : folder_(std::move(folder)), mode_(mode), keptBlocks_(keptBlocks) {}
IndexedLookup::~IndexedLookup() = default;

Result<std::unique_ptr<IndexedLookup>> IndexedLookup::open(const std::string& folder, NameMode mode, size_t keptBlocks) {
  std::unique_ptr<IndexedLookup> lookup(new IndexedLookup(folder, mode, keptBlocks));
  for (Register which : {Register::Dams, Register::Sires})
    if (Status s = lookup->sourceFor(which); !s.ok()) return s;
  return lookup;
}

Status IndexedLookup::sourceFor(Register which) const {
  auto& source = sources_[static_cast<size_t>(which)];
  if (source) return Status::Ok();
  if (which != Register::Pups) {
    auto indexed = IndexedTable::open(folder_, which, mode_, keptBlocks_);
    if (!indexed.ok()) return indexed.status();
    source = std::move(indexed.value());
  }
  if (!source) {
    auto whole = WholeTable::open(folder_, which, mode_);
    if (!whole.ok()) return whole.status();
    source = std::move(whole.value());
  }
  return Status::Ok();
}

const RegisterRow* IndexedLookup::find(Register which, std::string_view name) const {
  const std::string key = std::to_string(static_cast<int>(which)) + std::string(name);
  if (const auto known = found_.find(key); known != found_.end()) return known->second.get();
  std::unique_ptr<RegisterRow> row;
  if (auto found = search(which, name); !found.ok()) {
    if (status_.ok()) status_ = found.status();
  } else if (*found) {
    row = std::make_unique<RegisterRow>(std::move(**found));
  }
  return found_.emplace(key, std::move(row)).first->second.get();
}

Result<std::optional<RegisterRow>> IndexedLookup::search(Register which, std::string_view name) const {
  if (Status s = sourceFor(which); !s.ok()) return s;
  auto& source = sources_[static_cast<size_t>(which)];
  auto found = source->find(name);
  if (found.ok() || !source->indexed()) return found;
  // An index that fails while it is walked is as untrustworthy as a stale one: the rest of
  // the lookup reads the register whole, through the table store.
  auto whole = WholeTable::open(folder_, which, mode_);
  if (!whole.ok()) return whole.status();
  source = std::move(whole.value());
  return source->find(name);
}

bool IndexedLookup::usesIndex(Register which) const {
  const auto& source = sources_[static_cast<size_t>(which)];
  return source && source->indexed();
}

}  // namespace tobrin
