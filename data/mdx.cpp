/*
 * Writes and reads dBASE IV .MDX index files. Writing checks the tags, builds the whole file in
 * memory and only then opens the path: each tag adds a header block followed by the blocks of its
 * B-tree. Reading hands the bytes to MdxParser, which goes from the tag table to each tag header
 * and, when keys are wanted, walks that tag's tree from its root. Blocks refer to each other by
 * page number, and a page number times the page size is a byte offset.
 */
#include "data/mdx.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "data/file_io.h"
#include "data/mdx_format.h"

namespace tobrin {
namespace {

namespace fmt = mdx_format;

// ---- Little-endian fields ----------------------------------------------------------

void put8(std::string& bytes, std::size_t at, unsigned value) {
  // Overwrites a byte that must already exist; the image never grows here. The mask drops the
  // higher bits, which put16 and put32 rely on.
  bytes[at] = static_cast<char>(value & 0xFF);
}

void put16(std::string& bytes, std::size_t at, unsigned value) {
  put8(bytes, at, value);
  put8(bytes, at + 1, value >> 8);
}

void put32(std::string& bytes, std::size_t at, uint32_t value) {
  // 0x01020304 is stored as the bytes 04 03 02 01.
  for (int i = 0; i < 4; ++i) put8(bytes, at + i, value >> (8 * i));
}

void putText(std::string& bytes, std::size_t at, std::string_view text) {
  // As many bytes are replaced as are put in, so the image keeps its length and all later offsets
  // hold. The area must lie wholly inside the image.
  bytes.replace(at, text.size(), text);
}

// The cast matters where char is signed: a byte 0xFF would otherwise become -1 and fill the upper
// bits when get16 and get32 combine bytes. The offset is not checked, so callers check the range
// first.
uint8_t get8(std::string_view bytes, std::size_t at) { return static_cast<uint8_t>(bytes[at]); }

uint16_t get16(std::string_view bytes, std::size_t at) {
  return static_cast<uint16_t>(get8(bytes, at) | get8(bytes, at + 1) << 8);
}

uint32_t get32(std::string_view bytes, std::size_t at) {
  uint32_t value = 0;
  // Starts with the byte at the highest offset, the most significant one.
  for (int i = 3; i >= 0; --i) value = value << 8 | get8(bytes, at + i);
  return value;
}

// Text up to the first NUL of a fixed-size area, without trailing blanks.
std::string getText(std::string_view bytes, std::size_t at, std::size_t size) {
  // Without a NUL, find returns npos and the whole area is kept. In an area of blanks
  // find_last_not_of returns npos, and adding 1 wraps it to 0, which gives an empty text.
  std::string_view area = bytes.substr(at, size);
  area = area.substr(0, area.find('\0'));
  return std::string(area.substr(0, area.find_last_not_of(' ') + 1));
}

// Must be called before another library call can change errno.
std::string errnoText() { return std::strerror(errno); }

// ---- Writing ------------------------------------------------------------------------

struct Day {
  // 2024 is stored as 124; one byte reaches as far as 2155.
  uint8_t yearsSince1900 = 0;
  uint8_t month = 0;
  uint8_t day = 0;
};

Day today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year already counts from 1900, while tm_mon counts from 0 and needs the 1 added.
  return {static_cast<uint8_t>(local.tm_year), static_cast<uint8_t>(local.tm_mon + 1),
          static_cast<uint8_t>(local.tm_mday)};
}

void putDay(std::string& bytes, std::size_t at, Day day) {
  put8(bytes, at, day.yearsSince1900);
  put8(bytes, at + 1, day.month);
  put8(bytes, at + 2, day.day);
}

// dBASE names: 1 to 10 upper-case letters, digits and underscores.
bool isDbaseName(std::string_view name) {
  // Used for tag names and for field names alike. The character ranges are compared directly, so
  // the locale has no influence.
  return !name.empty() && name.size() <= fmt::kMaxTagNameLength &&
         std::all_of(name.begin(), name.end(), [](char c) {
           return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
         });
}

// The order of the index: by key, then by record number among equal keys. An entry is not before
// itself, which lets invalidTag refuse exact duplicates.
bool entryBefore(const MdxEntry& a, const MdxEntry& b) {
  const int order = a.key.compare(b.key);  // compares bytes as unsigned char
  return order < 0 || (order == 0 && a.recNo < b.recNo);
}

// Why the tags cannot be written as asked, or "" when they can.
std::string invalidTag(const MdxTag& tag) {
  if (!isDbaseName(tag.name))
    return "tag name \"" + tag.name + "\" must be 1 to 10 upper-case letters, digits or underscores";
  if (!isDbaseName(tag.field))
    return "tag " + tag.name + ": field name \"" + tag.field +
           "\" must be 1 to 10 upper-case letters, digits or underscores";
  if (tag.keyLength < 1 || tag.keyLength > fmt::kMaxKeyLength)
    return "tag " + tag.name + ": key length " + std::to_string(tag.keyLength) +
           " is outside 1 to " + std::to_string(fmt::kMaxKeyLength);
  // appendTree copies the entries as they come and does not sort, so order and key length have to
  // be right here.
  for (std::size_t i = 0; i < tag.entries.size(); ++i) {
    const MdxEntry& entry = tag.entries[i];
    if (entry.recNo == 0) return "tag " + tag.name + ": record number 0 names no record";
    // A key of another length would not match the fixed item layout: a longer one would run past
    // the key's place in its item.
    if (entry.key.size() != static_cast<std::size_t>(tag.keyLength))
      return "tag " + tag.name + ": the key of record " + std::to_string(entry.recNo) + " has " +
             std::to_string(entry.key.size()) + " bytes instead of " +
             std::to_string(tag.keyLength);
    // Comparing neighbours is enough, as the order is transitive. Records 3 and 5 may share a key
    // in that order; record 3 twice with the same key is refused.
    if (i > 0 && !entryBefore(tag.entries[i - 1], entry))
      return "tag " + tag.name + ": record " + std::to_string(entry.recNo) +
             " is out of (key, record number) order";
  }
  return {};
}

// Returns the first fault found, or "" when fileImage may run. The functions that build the image
// repeat none of these checks.
std::string invalidInput(std::string_view dbfStem, const std::vector<MdxTag>& tags) {
  if (dbfStem.empty() || dbfStem.size() > fmt::kDbfNameSize)
    return "the table name \"" + std::string(dbfStem) + "\" must have 1 to 16 characters";
  if (tags.empty()) return "there is no index tag to write";
  if (tags.size() > static_cast<std::size_t>(fmt::kMaxTags))
    return std::to_string(tags.size()) + " tags are more than the 47 an index file holds";
  for (std::size_t i = 0; i < tags.size(); ++i) {
    if (std::string fault = invalidTag(tags[i]); !fault.empty()) return fault;
    // Each name is compared with those before it; 47 tags need at most 1081 comparisons.
    for (std::size_t j = 0; j < i; ++j)
      if (tags[j].name == tags[i].name) return "tag name " + tags[i].name + " appears twice";
  }
  return {};
}

// Exact only while the image consists of whole pages, which holds as it grows by blocks.
uint32_t pageAt(std::size_t offset) { return static_cast<uint32_t>(offset / fmt::kPageSize); }

// Appends a zeroed block to the file image and returns its page number.
uint32_t appendBlock(std::string& file) {
  // The page number is taken before the append, when the file's end is the new block's start.
  // Appending may move the string's memory, so callers keep page numbers and offsets, never
  // pointers into the image.
  const uint32_t page = pageAt(file.size());
  file.append(fmt::kBlockSize, '\0');
  return page;
}

// Splits count items into as few groups of at most capacity as possible, sizes differing
// by at most one, so no interior node is left with a single child.
std::vector<std::size_t> evenGroups(std::size_t count, std::size_t capacity) {
  // Ten items with capacity 4 make 3 groups of 4, 3 and 3. Five make 3 and 2, where filling up the
  // first would leave 4 and 1. No items still make one group of 0, which becomes the empty leaf.
  const std::size_t groups = std::max<std::size_t>(1, (count + capacity - 1) / capacity);
  std::vector<std::size_t> sizes(groups, count / groups);
  for (std::size_t i = 0; i < count % groups; ++i) ++sizes[i];
  return sizes;
}

// The page numbers and page count that the tag header records about a finished tree.
struct Tree {
  uint32_t root = 0;
  uint32_t firstLeaf = 0;
  uint32_t lastLeaf = 0;
  uint32_t pages = 0;
};

// A written node as its parent sees it.
struct Child {
  uint32_t page = 0;
  // Points into the tag's entries, not into the file image, so it stays valid while the image
  // grows.
  std::string_view highestKey;
};

// Builds the tag's B-tree bottom-up at the end of the file image: full leaves in key
// order, then interior levels until one node, the root, is left. An empty tag is a
// single empty leaf.
Tree appendTree(std::string& file, const MdxTag& tag) {
  const std::size_t itemBytes = fmt::itemLength(static_cast<std::size_t>(tag.keyLength));
  const std::size_t maxKeys = fmt::maxKeysPerNode(itemBytes);
  // The tag header's block is already in place, so the count taken at the end covers the tree
  // alone.
  const uint32_t firstPage = pageAt(file.size());

  std::vector<Child> level;
  std::size_t next = 0;
  // With 100 entries and room for 42 keys, the leaves get 34, 33 and 33 keys, and one root above
  // them holds 3 children and 2 keys.
  for (std::size_t count : evenGroups(tag.entries.size(), maxKeys)) {
    const uint32_t page = appendBlock(file);
    const std::size_t node = page * fmt::kPageSize;
    put32(file, node + fmt::kKeyCountAt, static_cast<uint32_t>(count));
    // `next` runs on across the leaves, so together they hold the entries once each and in order.
    for (std::size_t i = 0; i < count; ++i, ++next) {
      const std::size_t item = node + fmt::kItemsAt + i * itemBytes;
      // An item is the record number followed by the key; items lie itemBytes apart, which may be
      // more than the two take up.
      put32(file, item, tag.entries[next].recNo);
      putText(file, item + fmt::kItemPointerSize, tag.entries[next].key);
    }
    // `next` is still 0 only for a tag without entries, where there is no last key to refer to.
    level.push_back({page, next > 0 ? std::string_view(tag.entries[next - 1].key) : ""});
  }

  Tree tree;
  // Must be noted before the loop replaces `level` with the interior nodes.
  tree.firstLeaf = level.front().page;
  tree.lastLeaf = level.back().page;
  while (level.size() > 1) {
    std::vector<Child> parents;
    std::size_t child = 0;
    // A node with k keys has k + 1 children, hence a capacity one above maxKeys. Each round leaves
    // fewer nodes than it started with, so the loop ends at a single root.
    for (std::size_t children : evenGroups(level.size(), maxKeys + 1)) {
      const uint32_t page = appendBlock(file);
      const std::size_t node = page * fmt::kPageSize;
      put32(file, node + fmt::kKeyCountAt, static_cast<uint32_t>(children - 1));
      for (std::size_t i = 0; i < children; ++i, ++child) {
        const std::size_t item = node + fmt::kItemsAt + i * itemBytes;
        put32(file, item, level[child].page);
        // Each key is the highest below the child it follows. The last child gets a pointer
        // without a key; its highest key goes up to the parent level instead.
        if (i + 1 < children) putText(file, item + fmt::kItemPointerSize, level[child].highestKey);
      }
      parents.push_back({page, level[child - 1].highestKey});
    }
    level = std::move(parents);
  }
  tree.root = level.front().page;
  // Appended blocks are the only growth since firstPage was taken, so the difference is the tree's
  // size in pages.
  tree.pages = pageAt(file.size()) - firstPage;
  return tree;
}

// The threads of the binary tree of tag names: tags inserted in table order, tag 1 the
// root, each thread a 1-based tag number.
struct NameThreads {
  uint8_t lower = 0;
  uint8_t higher = 0;
  uint8_t parent = 0;
};

// For the names M, C, R, A, tag 1 gets lower 2 and higher 3, and tag 2 gets lower 4; the parents
// of tags 2 to 4 are 1, 1 and 2. A thread of 0 means there is none.
std::vector<NameThreads> nameTree(const std::vector<MdxTag>& tags) {
  std::vector<NameThreads> threads(tags.size());
  for (std::size_t i = 1; i < tags.size(); ++i) {
    std::size_t at = 0;
    for (;;) {
      // A reference, so that filling the free slot changes the thread in place.
      uint8_t& slot = tags[i].name < tags[at].name ? threads[at].lower : threads[at].higher;
      if (slot == 0) {
        slot = static_cast<uint8_t>(i + 1);
        threads[i].parent = static_cast<uint8_t>(at + 1);
        break;
      }
      // Threads count from 1, the vector from 0.
      at = slot - 1u;
    }
  }
  return threads;
}

// Fills the block reserved for the header. It needs the finished tree, since the root and the leaf
// pages are known only then.
void putTagHeader(std::string& file, uint32_t headerPage, const MdxTag& tag, const Tree& tree,
                  Day day) {
  const std::size_t keyLength = static_cast<std::size_t>(tag.keyLength);
  const std::size_t itemBytes = fmt::itemLength(keyLength);
  const std::size_t header = headerPage * fmt::kPageSize;
  put32(file, header + fmt::kRootPageAt, tree.root);
  put32(file, header + fmt::kTreePagesAt, tree.pages);
  put8(file, header + fmt::kKeyFormatAt, fmt::kKeyFormat);
  put8(file, header + fmt::kKeyTypeAt, fmt::kCharacterKey);
  put8(file, header + fmt::kTagMarkerAt, fmt::kTagMarker);
  put16(file, header + fmt::kKeyLengthAt, static_cast<unsigned>(keyLength));
  put16(file, header + fmt::kMaxKeysAt, static_cast<unsigned>(fmt::maxKeysPerNode(itemBytes)));
  put16(file, header + fmt::kItemLengthAt, static_cast<unsigned>(itemBytes));
  put8(file, header + fmt::kSerialAt, fmt::kFirstSerial);
  putText(file, header + fmt::kExpressionAt, tag.field);
  // A tag without entries still has a root page, its empty leaf; this flag tells it from a tag
  // with keys.
  put8(file, header + fmt::kHasKeysAt, tag.entries.empty() ? 0 : 1);
  put32(file, header + fmt::kFirstLeafAt, tree.firstLeaf);
  put32(file, header + fmt::kLastLeafAt, tree.lastLeaf);
  putDay(file, header + fmt::kTagDateAt, day);
  put8(file, header + fmt::kPlainFieldKeyAt, fmt::kPlainFieldKey);
}

void putTagEntry(std::string& file, std::size_t number, uint32_t headerPage, const MdxTag& tag,
                 NameThreads threads) {
  // `number` counts from 1, so the first slot's space in the table stays zero. readTag computes
  // the place in the same way, and both must change together.
  const std::size_t entry = fmt::kTagTableAt + number * fmt::kTagEntrySize;
  put32(file, entry + fmt::kEntryHeaderPageAt, headerPage);
  putText(file, entry + fmt::kEntryNameAt, tag.name);
  put8(file, entry + fmt::kEntryKeyFormatAt, fmt::kEntryKeyFormat);
  put8(file, entry + fmt::kEntryLowerAt, threads.lower);
  put8(file, entry + fmt::kEntryHigherAt, threads.higher);
  put8(file, entry + fmt::kEntryParentAt, threads.parent);
  put8(file, entry + fmt::kEntryMarkerAt, fmt::kEntryMarker);
  put8(file, entry + fmt::kEntryKeyTypeAt, fmt::kCharacterKey);
}

// Expects input that invalidInput has passed. Bytes that no put call sets stay zero.
std::string fileImage(std::string_view dbfStem, const std::vector<MdxTag>& tags) {
  // Taken once, so the created, updated and tag dates agree even when midnight passes during the
  // work.
  const Day day = today();
  std::string file(fmt::kHeaderSize, '\0');
  put8(file, fmt::kVersionAt, fmt::kVersion);
  putDay(file, fmt::kCreatedAt, day);
  for (std::size_t i = 0; i < dbfStem.size(); ++i) {
    const char c = dbfStem[i];
    // Only a to z are raised; other characters are copied as they are. A short name is followed by
    // the zeros already there, and one of 16 characters fills the area without a NUL.
    put8(file, fmt::kDbfNameAt + i, static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
  }
  put16(file, fmt::kBlockPagesAt, fmt::kPagesPerBlock);
  put16(file, fmt::kBlockBytesAt, static_cast<unsigned>(fmt::kBlockSize));
  put8(file, fmt::kProductionAt, fmt::kProduction);
  put8(file, fmt::kTagSlotsAt, fmt::kTagSlots);
  put8(file, fmt::kTagEntrySizeAt, fmt::kTagEntrySize);
  put16(file, fmt::kTagsUsedAt, static_cast<unsigned>(tags.size()));
  // Three tags in use make this 4.
  put8(file, fmt::kNextTagAt, static_cast<unsigned>(tags.size() + 1));
  put8(file, fmt::kHeaderMarkerAt, fmt::kHeaderMarker);
  // nameTree makes the first tag the root, whatever its name.
  put8(file, fmt::kTagNameRootAt, 1);

  const std::vector<NameThreads> threads = nameTree(tags);
  for (std::size_t i = 0; i < tags.size(); ++i) {
    // The header block is reserved ahead of the tree and filled after it, so each tag's header
    // comes before its nodes in the file.
    const uint32_t headerPage = appendBlock(file);
    const Tree tree = appendTree(file, tags[i]);
    putTagHeader(file, headerPage, tags[i], tree, day);
    putTagEntry(file, i + 1, headerPage, tags[i], threads[i]);
  }

  // Known only once the last tree is written. The reader refuses a file with fewer pages than this
  // count.
  put32(file, fmt::kPageCountAt, pageAt(file.size()));
  put32(file, fmt::kFirstFreePageAt, 0);
  put32(file, fmt::kFreeBlocksAt, 0);
  putDay(file, fmt::kUpdatedAt, day);
  return file;
}

Status writeFile(const std::string& path, const std::string& bytes) {
  // Reads errno at the moment it is called, so it has to run straight after the failing call.
  const auto failure = [&path] {
    return Status::Error("Cannot write index file " + path + ": " + errnoText() + ".");
  };
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return failure();
  if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
    // The message is made before fclose, which could overwrite errno.
    Status failed = failure();
    std::fclose(out);
    return failed;
  }
  // Buffered bytes may reach the disk only now, so a full disk can first show up here.
  if (std::fclose(out) != 0) return failure();
  return Status::Ok();
}

// ---- Reading ------------------------------------------------------------------------

Result<std::string> readFile(const std::string& path) {
  // As in writeFile, the error text is taken from errno when this is called.
  const auto failure = [&path] {
    return Status::Error("Cannot read index file " + path + ": " + errnoText() + ".");
  };
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return failure();
  std::string bytes;
  char buffer[64 * 1024];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, got);
  // fread returns 0 both at the end of the file and on an error; ferror tells them apart, so a
  // partial read is not taken for the whole file.
  if (std::ferror(in) != 0) {
    Status failed = failure();
    std::fclose(in);
    return failed;
  }
  std::fclose(in);
  return bytes;
}

// A node as the walk sees it.
struct Node {
  // A copy of the few facts the walk needs; the items themselves stay in the file's bytes and are
  // read through `at`.
  std::size_t at = 0;      // byte offset of the block
  uint32_t page = 0;
  uint32_t keyCount = 0;
  bool leaf = true;
  uint32_t nextChild = 0;  // interior nodes: the child to visit next, 0..keyCount
};

// Parses a whole .MDX held in memory. Every offset is checked against the file size
// before it is read, and every block may be visited once, so any input ends in a result
// or an error after at most one visit per page.
class MdxParser {
 public:
  // `bytes` is the whole file; with withKeys false only its header and tag headers are read.
  MdxParser(const std::string& path, std::string_view bytes, bool withKeys)
      : path_(path), bytes_(bytes), withKeys_(withKeys), used_(bytes_.size() / fmt::kPageSize, false) {}

  // The checks build on each other: the length comes first because the get functions do not check
  // offsets, and the block size must be known before a block is claimed. The first fault ends the
  // reading, and no partial list is returned.
  Result<std::vector<MdxTag>> tags() {
    if (bytes_.size() < fmt::kHeaderSize)
      return damaged("the file is truncated: " + std::to_string(bytes_.size()) +
                     " bytes are less than its 2048-byte header");
    if (get8(bytes_, fmt::kVersionAt) != fmt::kVersion)
      return damaged("version byte " + std::to_string(get8(bytes_, fmt::kVersionAt)) +
                     " is not the 2 of a dBASE IV index");
    const uint16_t blockPages = get16(bytes_, fmt::kBlockPagesAt);
    blockBytes_ = get16(bytes_, fmt::kBlockBytesAt);
    // Two pages must come with 1024 bytes. Refusing 0 keeps blockBytes_ at one page or more for
    // the divisions and subtractions that follow.
    if (blockPages < 1 || blockPages > kMaxBlockPages || blockBytes_ != blockPages * fmt::kPageSize)
      return damaged("block size of " + std::to_string(blockPages) + " pages and " +
                     std::to_string(blockBytes_) + " bytes is impossible");
    if (get8(bytes_, fmt::kTagEntrySizeAt) != fmt::kTagEntrySize)
      return damaged("tag entries of " + std::to_string(get8(bytes_, fmt::kTagEntrySizeAt)) +
                     " bytes are not the 32 of a dBASE IV index");
    const uint16_t tagCount = get16(bytes_, fmt::kTagsUsedAt);
    if (tagCount > fmt::kMaxTags)
      return damaged("it claims " + std::to_string(tagCount) + " tags where at most 47 fit");
    const uint64_t pageCount = get32(bytes_, fmt::kPageCountAt);
    // used_ counts the whole pages really present, leaving out a partial last one. A file longer
    // than its header says is accepted.
    if (pageCount > used_.size())
      return damaged("the file is truncated: its header counts " + std::to_string(pageCount) +
                     " pages but only " + std::to_string(used_.size()) + " are present");
    claim(0, fmt::kHeaderPages);

    std::vector<MdxTag> tags;
    // The tags are returned in table order, not by name.
    for (std::size_t number = 1; number <= tagCount; ++number) {
      Result<MdxTag> tag = readTag(number);
      if (!tag.ok()) return tag.status();
      tags.push_back(std::move(tag.value()));
    }
    return tags;
  }

 private:
  // dBASE IV's SET BLOCKSIZE ranges from 1 to 32 pages.
  static constexpr uint16_t kMaxBlockPages = 32;

  Status damaged(const std::string& fault) const {
    return Status::Error("Index file " + path_ + " is damaged: " + fault + ".");
  }

  // Does no checking of its own: the pages must lie inside used_.
  void claim(std::size_t firstPage, std::size_t pages) {
    std::fill_n(used_.begin() + static_cast<std::ptrdiff_t>(firstPage), pages, true);
  }

  // Checks that a block at `page` lies inside the file and overlaps nothing read before,
  // then marks it as read. Returns the fault, or "" when the block may be read.
  std::string claimBlock(uint32_t page) {
    // blockBytes_ was checked to be a whole number of pages, so nothing is lost here.
    const std::size_t blockPages = blockBytes_ / fmt::kPageSize;
    if (page < fmt::kHeaderPages) return "page " + std::to_string(page) + " lies inside the file header";
    // In a file of 20 pages with blocks of 2, page 18 passes and page 19 fails. Testing the page
    // against the size first keeps the unsigned subtraction from wrapping round.
    if (page > used_.size() || used_.size() - page < blockPages)
      return "page " + std::to_string(page) + " lies past the end of the file";
    const auto first = used_.begin() + page;
    // Looks at all pages of the block, so one that only partly overlaps an earlier block is caught
    // too.
    if (std::find(first, first + static_cast<std::ptrdiff_t>(blockPages), true) !=
        first + static_cast<std::ptrdiff_t>(blockPages))
      return "page " + std::to_string(page) + " is reached a second time (the tree loops or shares pages)";
    claim(page, blockPages);
    return {};
  }

  Result<MdxTag> readTag(std::size_t number) {
    const std::size_t entry = fmt::kTagTableAt + number * fmt::kTagEntrySize;
    MdxTag tag;
    tag.name = getText(bytes_, entry + fmt::kEntryNameAt, fmt::kTagNameSize);
    // A nameless tag is called by its number, so the error still says which one is meant.
    const std::string label = "tag " + (tag.name.empty() ? std::to_string(number) : tag.name) + ": ";

    const uint32_t headerPage = get32(bytes_, entry + fmt::kEntryHeaderPageAt);
    if (std::string fault = claimBlock(headerPage); !fault.empty())
      return damaged(label + "its header " + fault);
    const std::size_t header = headerPage * fmt::kPageSize;
    tag.field = getText(bytes_, header + fmt::kExpressionAt, fmt::kExpressionSize);
    tag.keyLength = get16(bytes_, header + fmt::kKeyLengthAt);
    const std::size_t itemBytes = get16(bytes_, header + fmt::kItemLengthAt);
    // These tests protect the later reads: an item large enough for pointer and key keeps the key
    // inside it, and an item size above 0 can be divided by in node().
    if (tag.keyLength < 1 ||
        itemBytes < static_cast<std::size_t>(tag.keyLength) + fmt::kItemPointerSize ||
        fmt::maxKeysPerNode(itemBytes, blockBytes_) < 1)
      return damaged(label + "keys of " + std::to_string(tag.keyLength) + " bytes in items of " +
                     std::to_string(itemBytes) + " bytes do not fit its nodes");

    // Here the root page is neither claimed nor read, and `entries` stays empty.
    if (!withKeys_) return tag;
    if (Status walked = walk(tag, get32(bytes_, header + fmt::kRootPageAt), itemBytes, label);
        !walked.ok())
      return walked;
    return tag;
  }

  // Claims the page before reading anything from it, so a pointer that loops back or leaves the
  // file ends in an error.
  Result<Node> node(uint32_t page, std::size_t itemBytes, const std::string& label) {
    if (std::string fault = claimBlock(page); !fault.empty()) return damaged(label + fault);
    Node node;
    node.page = page;
    node.at = page * fmt::kPageSize;
    node.keyCount = get32(bytes_, node.at + fmt::kKeyCountAt);
    // With the key count held to this, the items lie wholly inside the claimed block.
    const std::size_t fit = (blockBytes_ - fmt::kItemsAt) / itemBytes;
    if (node.keyCount > fit)
      return damaged(label + "page " + std::to_string(page) + " claims " +
                     std::to_string(node.keyCount) + " keys where at most " + std::to_string(fit) +
                     " fit");
    const std::size_t after = fmt::kItemsAt + node.keyCount * itemBytes;
    // An interior node has one more child pointer after its last item, where a leaf has 0. Page 0
    // is the file header and never a child, so 0 is unambiguous. Without room for a pointer the
    // node must be a leaf.
    node.leaf = after + fmt::kItemPointerSize > blockBytes_ || get32(bytes_, node.at + after) == 0;
    return node;
  }

  // Visits the tree depth-first, children in order, so leaves yield keys in index order.
  Status walk(MdxTag& tag, uint32_t root, std::size_t itemBytes, const std::string& label) {
    // The nodes from the root down to the current one. An explicit stack keeps a very deep tree
    // from using up the call stack.
    std::vector<Node> path;
    Result<Node> first = node(root, itemBytes, label + "its root ");
    if (!first.ok()) return first.status();
    path.push_back(first.value());
    while (!path.empty()) {
      Node& top = path.back();
      const std::size_t items = top.at + fmt::kItemsAt;
      if (top.leaf) {
        for (std::size_t i = 0; i < top.keyCount; ++i) {
          const std::size_t item = items + i * itemBytes;
          // Entries come from leaves alone; the keys in interior nodes only separate children and
          // are not collected. The text is copied, so the tag does not depend on the file's bytes.
          MdxEntry entry{std::string(bytes_.substr(item + fmt::kItemPointerSize,
                                                   static_cast<std::size_t>(tag.keyLength))),
                         get32(bytes_, item)};
          if (entry.recNo == 0)
            return damaged(label + "page " + std::to_string(top.page) + " holds record number 0");
          tag.entries.push_back(std::move(entry));
        }
        path.pop_back();
      } else if (top.nextChild > top.keyCount) {
        // A node with 2 keys has children 0 to 2 and is finished when nextChild reaches 3.
        path.pop_back();
      } else {
        const uint32_t child = get32(bytes_, items + top.nextChild * itemBytes);
        // Has to be counted before push_back, which may move the vector's memory and leave `top`
        // dangling.
        ++top.nextChild;
        Result<Node> next = node(child, itemBytes, label);
        if (!next.ok()) return next.status();
        path.push_back(next.value());
      }
    }
    return Status::Ok();
  }

  // The path and the bytes belong to the caller and must outlive the parser.
  const std::string& path_;
  std::string_view bytes_;
  bool withKeys_;
  // Set by tags() before the first block is claimed.
  std::size_t blockBytes_ = 0;
  // Sized from bytes_, so it must stay declared after it: members are initialised in the order of
  // declaration.
  std::vector<bool> used_;  // one flag per page: already read as header, tag header or node
};

}  // namespace

Status writeMdx(const std::string& path, std::string_view dbfStem, const std::vector<MdxTag>& tags) {
  // Refused input returns before the file is opened, so an index already at the path is left as it
  // was.
  if (std::string fault = invalidInput(dbfStem, tags); !fault.empty())
    return Status::Error("Cannot write index file " + path + ": " + fault + ".");
  return writeFile(path, fileImage(dbfStem, tags));
}

Result<std::vector<MdxTag>> readMdx(const std::string& path) {
  Result<std::string> bytes = readFile(path);
  if (!bytes.ok()) return bytes.status();
  // `bytes` outlives the parser, and the tags hold their own copies of names and keys.
  return MdxParser(path, bytes.value(), true).tags();
}

// Maps the file rather than reading it: only the pages of the header and the tag headers
// are touched, however large the trees are.
Result<std::vector<MdxTag>> readMdxTags(const std::string& path) {
  auto file = fileio::File::open(path, false);
  if (!file.ok()) return file.status();
  auto size = file->size();
  if (!size.ok()) return size.status();
  // A file too short for the header is not mapped; the empty view makes tags() report it as
  // truncated.
  if (*size < fmt::kHeaderSize) return MdxParser(path, std::string_view(), false).tags();
  auto mapped = file->map(*size);
  if (!mapped.ok()) return mapped.status();
  // `mapped` stays in scope until tags() has copied the names out of it.
  return MdxParser(path, std::string_view(mapped->data(), static_cast<std::size_t>(*size)), false).tags();
}

}  // namespace tobrin
