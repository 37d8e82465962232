#pragma once
// The raw picture format (".rgb32") of the program's large built-in pictures: decoding a
// PNG at start-up costs more than the rest of the splash screen, while raw pixels are shown
// straight from the program's own (uncompressed) resources. Written by tools/raw_picture at
// build time from the PNGs in assets/pictures.
//
//   offset 0   width in pixels, u32 little-endian
//   offset 4   height in pixels, u32 little-endian
//   offset 8   height rows of width pixels, top row first, each pixel a u32 little-endian
//              0xFFRRGGBB: opaque, as QImage::Format_RGB32 holds it on a little-endian machine

#include <cstddef>

namespace tobrin::raw_picture {

inline constexpr std::size_t kWidthAt = 0;
inline constexpr std::size_t kHeightAt = 4;
inline constexpr std::size_t kHeaderSize = 8;
inline constexpr std::size_t kBytesPerPixel = 4;

}  // namespace tobrin::raw_picture
