/*
 * Keeps an RGBA image on the CPU, and reads and writes it as PNG through the stb libraries. Both
 * ways of making a texture here go through the constructor into SetPixels, which fixes the
 * buffer's size, works out opacity and raises the version. A loaded texture also carries a
 * callback that reads its file again, so DropPixels can free the buffer and Pixels can refill it
 * on the next access. That refill runs in a const method and leaves the version alone.
 */
#include "engine/render/Texture.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "engine/core/Log.h"
#include "engine/core/Quoted.h"
#include "engine/core/WholeFile.h"

namespace sky {
namespace {
// Ids start at 1, and the atomic counter keeps them distinct even when textures are made on
// several threads.
std::uint64_t NextId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}
}  // namespace

std::uint32_t Bitmap::Pixel(int x, int y) const {
  // Coordinates outside the image read as 0, transparent black, so no caller indexes past the
  // buffer.
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  // Widening y first keeps the product out of int range limits. In an image 4 wide, pixel (1, 2)
  // starts at byte (2 * 4 + 1) * 4 = 36.
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
         p[3];
}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba) : id_(NextId()) {
  SetPixels(width, height, std::move(rgba));
}

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  // A negative side counts as zero and gives an empty image. The resize also cuts a buffer that is
  // too long: 2 by 2 pixels hold exactly 16 bytes.
  const std::size_t need = static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0) * 4;
  rgba.resize(need, 255);  // a short buffer reads as white rather than past its end
  image_ = Bitmap{std::max(width, 0), std::max(height, 0), std::move(rgba)};
  dropped_ = false;
  // An old source would bring back the old image after a drop, so a new one has to be set after
  // this call, as LoadPng does.
  source_ = nullptr;
  opaque_ = true;
  // Alpha is the fourth byte of each texel. The scan stops at the first value below 255, and an
  // empty image counts as opaque.
  for (std::size_t i = 3; i < image_.rgba.size() && opaque_; i += 4)
    opaque_ = image_.rgba[i] == 255;
  ++version_;
}

bool Texture::DropPixels() {
  if (!source_ || dropped_) return dropped_;
  // Width and height stay, because Pixels checks the refilled buffer against them.
  image_.rgba = std::vector<std::uint8_t>();  // its memory too, not only its size
  dropped_ = true;
  return true;
}

const Bitmap& Texture::Pixels() const {
  if (!dropped_) return image_;
  // Cleared before the source runs, so a failure is logged once and the white fill then serves as
  // the held copy instead of a new try on each access.
  dropped_ = false;
  Result<std::vector<std::uint8_t>> again = source_();
  const std::size_t need = std::size_t(image_.width) * image_.height * 4;
  if (again && again->size() == need) {
    image_.rgba = std::move(*again);
  } else {
    Log::Error("Render: a texture's pixels cannot be made again (" +
               (again ? std::string("they changed size") : again.Error().message) + ")");
    image_.rgba.assign(need, 255);
  }
  return image_;
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, std::uint32_t rgba) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    // The packed colour has red in the top byte: 0xFF800040 becomes 255, 128, 0, 64.
    px[i] = rgba >> 24;
    px[i + 1] = (rgba >> 16) & 255;
    px[i + 2] = (rgba >> 8) & 255;
    px[i + 3] = rgba & 255;
  }
  return std::make_shared<Texture>(width, height, std::move(px));
}

namespace {

// The RGBA pixels of a PNG file and their size.
Result<std::vector<std::uint8_t>> ReadPng(const std::string& path, int& w, int& h) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error{path + ": cannot open (" + std::strerror(errno) + ")"};
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  int channels = 0;
  // The final 4 makes stb expand any PNG to four channels; `channels` receives the file's own
  // count.
  unsigned char* data =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) return Error{path + ": not a readable PNG (" + stbi_failure_reason() + ")"};
  std::vector<std::uint8_t> px(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  return px;
}

}  // namespace

Result<std::shared_ptr<Texture>> Texture::LoadPng(const std::string& path) {
  int w = 0, h = 0;
  Result<std::vector<std::uint8_t>> px = ReadPng(path, w, h);
  if (!px) return px.Error();
  auto texture = std::make_shared<Texture>(w, h, std::move(*px));
  // The path is captured by value because the callback outlives this call.
  texture->SetPixelSource([path]() -> Result<std::vector<std::uint8_t>> {
    int w = 0, h = 0;
    return ReadPng(path, w, h);
  });
  return texture;
}

Result<void> WritePng(const std::string& path, const Bitmap& image) {
  if (image.width <= 0 || image.height <= 0) return Error{Printable(path) + ": empty image"};
  // Encoded whole in memory first: the file is written once, checked, and never left half done.
  std::string png;
  // stb passes the string back as `to` and may call this several times, so each piece is appended.
  const auto append = [](void* to, void* data, int size) {
    static_cast<std::string*>(to)->append(static_cast<const char*>(data), std::size_t(size));
  };
  // The last argument is the row stride in bytes; rows are packed without padding, so `rgba` must
  // hold width * height * 4 bytes.
  if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(),
                              image.width * 4))
    return Error{Printable(path) + ": cannot encode PNG"};
  return WriteWholeFile(path, png, "PNG");
}

}  // namespace sky
