/*
 * Loads a whole Ogg file, walks it page by page, puts the given serial into each header,
 * recomputes that page's checksum and writes the bytes back over the same file. A malformed page
 * ends the walk before the file is opened for writing, so it stays as it was.
 */
#include "tools/soundgen/OggSerial.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace soundgen {
namespace {

// The Ogg page checksum: CRC-32, polynomial 0x04c11db7, not reflected, starting at 0.
std::uint32_t PageCrc(const unsigned char* data, std::size_t size) {
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= std::uint32_t(data[i]) << 24;
    for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04c11db7u : crc << 1;
  }
  return crc;
}

void Put32(unsigned char* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(v >> (8 * i));
}

}  // namespace

bool FixOggSerial(const std::string& file, unsigned serial) {
  std::vector<unsigned char> bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::size_t pos = 0;
  while (pos + 27 <= bytes.size()) {
    unsigned char* page = bytes.data() + pos;
    if (page[0] != 'O' || page[1] != 'g' || page[2] != 'g' || page[3] != 'S') return false;
    const std::size_t segments = page[26];
    if (pos + 27 + segments > bytes.size()) return false;
    std::size_t size = 27 + segments;
    // The table holds one length byte per segment: segments of 255 and 10 make a page of 27 + 2 +
    // 265 = 294 bytes.
    for (std::size_t s = 0; s < segments; ++s) size += page[27 + s];
    if (pos + size > bytes.size()) return false;
    Put32(page + 14, serial);
    // The checksum covers its own four bytes too, and they must be zero while it is computed.
    Put32(page + 22, 0);
    Put32(page + 22, PageCrc(page, size));
    pos += size;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // A tail shorter than 27 bytes ends the loop and is written back unchanged, but makes the result
  // false.
  return pos == bytes.size() && bool(out);
}

}  // namespace soundgen
