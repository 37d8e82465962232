#pragma once
// On-disk layout of a dBASE IV production index (.MDX), shared by the writer and the
// reader in mdx.cpp. All integers are little-endian. Offsets are in bytes from the start
// of the structure named in each block below.
//
// A file is a run of 512-byte pages. Every page number stored in the file counts these
// pages from the start of the file. Nodes of the B-trees and tag headers each take one
// block of kPagesPerBlock pages. The first kHeaderPages pages hold the file header and the
// tag table; each tag then owns a tag-header block and the blocks of its tree.

#include <cstddef>
#include <cstdint>

namespace tobrin::mdx_format {

// --- Sizes -------------------------------------------------------------------------

// The unit of every page number in the file.
inline constexpr std::size_t kPageSize = 512;
// dBASE IV's default SET BLOCKSIZE: a node is two pages. XBase and other readers that
// ignore the header's block size assume exactly this, so we never write anything else.
inline constexpr std::uint16_t kPagesPerBlock = 2;
inline constexpr std::size_t kBlockSize = kPageSize * kPagesPerBlock;
// Bytes 0..2047: the 48-byte header, its unused tail, and the tag table that ends the
// fourth page. Tag headers and nodes start at page 4.
inline constexpr std::uint32_t kHeaderPages = 4;
inline constexpr std::size_t kHeaderSize = kHeaderPages * kPageSize;
// dBASE IV limits character keys to 100 bytes.
inline constexpr int kMaxKeyLength = 100;

// --- File header (offset 0) --------------------------------------------------------

inline constexpr std::size_t kVersionAt = 0;
// dBASE IV (and its successors) mark .MDX files with version 2.
inline constexpr std::uint8_t kVersion = 2;
// Creation date: year - 1900, month, day, one byte each.
inline constexpr std::size_t kCreatedAt = 1;
// Stem of the table's .DBF, upper case, NUL padded; no extension.
inline constexpr std::size_t kDbfNameAt = 4;
inline constexpr std::size_t kDbfNameSize = 16;
// Block size twice: in pages (u16) and in bytes (u16).
inline constexpr std::size_t kBlockPagesAt = 20;
inline constexpr std::size_t kBlockBytesAt = 22;
// 1: this is the table's production index, opened together with the .DBF.
inline constexpr std::size_t kProductionAt = 24;
inline constexpr std::uint8_t kProduction = 1;
// Number of 32-byte slots in the tag table counted from offset 512. Slot 0 overlaps the
// header page's tail and is not a tag, so 48 slots leave room for 47 tags.
inline constexpr std::size_t kTagSlotsAt = 25;
inline constexpr std::uint8_t kTagSlots = 48;
inline constexpr int kMaxTags = kTagSlots - 1;
// Length of one tag-table entry (u8 followed by a reserved zero byte).
inline constexpr std::size_t kTagEntrySizeAt = 26;
inline constexpr std::uint8_t kTagEntrySize = 32;
// Number of tags in use (u16).
inline constexpr std::size_t kTagsUsedAt = 28;
// The tag-table slot a new tag would take next: tags in use + 1.
inline constexpr std::size_t kNextTagAt = 30;
// dBASE IV always writes 0x1B here; no reader depends on it, we copy it for fidelity.
inline constexpr std::size_t kHeaderMarkerAt = 31;
inline constexpr std::uint8_t kHeaderMarker = 0x1B;
// Pages in the file (u32); also the page where the next block would be appended.
inline constexpr std::size_t kPageCountAt = 32;
// Head of the free-block list and number of free blocks (u32 each). A freshly built file
// has no free blocks, so both are 0.
inline constexpr std::size_t kFirstFreePageAt = 36;
inline constexpr std::size_t kFreeBlocksAt = 40;
// Date of the last update, as the creation date.
inline constexpr std::size_t kUpdatedAt = 44;

// --- Tag table (offset 512) --------------------------------------------------------

inline constexpr std::size_t kTagTableAt = 512;
// Slot 0's '>' thread: dBASE IV keeps 1 here, naming tag 1 as the root of the binary
// tree of tag names that the threads below form.
inline constexpr std::size_t kTagNameRootAt = kTagTableAt + 17;
// Entry for tag i (1-based) starts at kTagTableAt + i * kTagEntrySize, i.e. 544 for tag 1.
inline constexpr std::size_t kEntryHeaderPageAt = 0;  // u32: page of the tag header
inline constexpr std::size_t kEntryNameAt = 4;        // 10 characters + NUL
inline constexpr std::size_t kTagNameSize = 11;
inline constexpr int kMaxTagNameLength = 10;
// Key format: 0x10 is what dBASE IV writes for every tag it creates.
inline constexpr std::size_t kEntryKeyFormatAt = 15;
inline constexpr std::uint8_t kEntryKeyFormat = 0x10;
// Threads of the binary tree of tag names, as 1-based tag numbers (0 = none): the tag
// whose name sorts lower, the one that sorts higher, and the parent.
inline constexpr std::size_t kEntryLowerAt = 16;
inline constexpr std::size_t kEntryHigherAt = 17;
inline constexpr std::size_t kEntryParentAt = 18;
// dBASE IV always writes 0x02 here; copied for fidelity.
inline constexpr std::size_t kEntryMarkerAt = 19;
inline constexpr std::uint8_t kEntryMarker = 0x02;
// Key type of the tag: 'C' for a character key.
inline constexpr std::size_t kEntryKeyTypeAt = 20;
inline constexpr char kCharacterKey = 'C';

// --- Tag header (one block at the entry's header page) -----------------------------

inline constexpr std::size_t kRootPageAt = 0;   // u32: page of the root node
inline constexpr std::size_t kTreePagesAt = 4;  // u32: pages taken by the tag's nodes
// Key format bits: 0x10 set on every tag, 0x08 descending, 0x40 unique. Ours: ascending,
// duplicates allowed.
inline constexpr std::size_t kKeyFormatAt = 8;
inline constexpr std::uint8_t kKeyFormat = 0x10;
inline constexpr std::size_t kKeyTypeAt = 9;  // 'C'
// dBASE IV always writes 0x1B here; copied for fidelity.
inline constexpr std::size_t kTagMarkerAt = 11;
inline constexpr std::uint8_t kTagMarker = 0x1B;
inline constexpr std::size_t kKeyLengthAt = 12;  // u16: bytes of key
inline constexpr std::size_t kMaxKeysAt = 14;    // u16: keys that fit in one node
// u16: 0 marks a dBASE IV key (1 would be a dBASE III style date key).
inline constexpr std::size_t kSecondaryKeyTypeAt = 16;
inline constexpr std::size_t kItemLengthAt = 18;  // u16: bytes per node item
// Serial number, raised by dBASE on every update; a new tag starts at 1.
inline constexpr std::size_t kSerialAt = 20;
inline constexpr std::uint8_t kFirstSerial = 1;
// 1 for a unique index; ours keep every record, so 0.
inline constexpr std::size_t kUniqueAt = 23;
// Key expression (here a field name), NUL terminated, in a 220-byte area.
inline constexpr std::size_t kExpressionAt = 24;
inline constexpr std::size_t kExpressionSize = 220;
// 1 when a FOR filter follows at offset 762; ours have none.
inline constexpr std::size_t kHasFilterAt = 245;
// 1 once the tag holds at least one key.
inline constexpr std::size_t kHasKeysAt = 246;
// u32 each: pages of the leftmost and rightmost leaf.
inline constexpr std::size_t kFirstLeafAt = 248;
inline constexpr std::size_t kLastLeafAt = 252;
// Date the tag was built, as the header dates.
inline constexpr std::size_t kTagDateAt = 257;
// 1: the key expression is a plain field of the table (dBASE then marks that field's
// descriptor in the .DBF as indexed).
inline constexpr std::size_t kPlainFieldKeyAt = 480;
inline constexpr std::uint8_t kPlainFieldKey = 1;

// --- Node (one block) --------------------------------------------------------------
//
// u32 key count n, u32 link, then items of kItemLength bytes: a u32 followed by the key,
// zero padded. In a leaf the u32 is the record number (1-based) and the u32 slot after
// item n is 0. In an interior node the u32 is a child page, the key is the highest key
// under that child, and the slot after item n holds the page of the rightmost child,
// whose keys are above every key of the node: n keys, n + 1 children. Readers tell the
// two apart by that slot alone.

inline constexpr std::size_t kKeyCountAt = 0;
// Free-list link, or the page a node was split from; a freshly built tree has neither: 0.
inline constexpr std::size_t kNodeLinkAt = 4;
inline constexpr std::size_t kItemsAt = 8;
inline constexpr std::size_t kItemPointerSize = 4;

// An item is the pointer plus the key, rounded up to a multiple of 4 bytes.
constexpr std::size_t itemLength(std::size_t keyLength) {
  return (keyLength + kItemPointerSize + 3) / 4 * 4;
}

// Keys per node: the 8 header bytes and an interior node's trailing child pointer must
// fit beside the items (1024-byte blocks: 14 keys of 72-byte items, 31 of 32-byte items).
constexpr std::size_t maxKeysPerNode(std::size_t itemBytes, std::size_t blockBytes = kBlockSize) {
  return (blockBytes - kItemsAt - kItemPointerSize) / itemBytes;
}

}  // namespace tobrin::mdx_format
