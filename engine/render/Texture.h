#pragma once
// An RGBA8 image that meshes and UI images draw with. Pixels are kept on the CPU so they can be
// edited; the renderer uploads them again whenever Version() changes. A texture that can make
// its pixels again (read from its file, a text laid out anew) lets its CPU copy go once the
// driver holds it, and makes it again when asked.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace sky {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows top to bottom

  std::uint32_t Pixel(int x, int y) const;  // 0xRRGGBBAA
};

class Texture {
 public:
  // The pixels again, as first given; an error when they cannot be had.
  using PixelSource = std::function<Result<std::vector<std::uint8_t>>()>;

  Texture(int width, int height, std::vector<std::uint8_t> rgba);

  // An error "<path>: <reason>" when the file is missing or not an image.
  static Result<std::shared_ptr<Texture>> LoadPng(const std::string& path);
  static std::shared_ptr<Texture> Solid(int width, int height, std::uint32_t rgba);

  std::uint64_t Id() const { return id_; }
  std::uint64_t Version() const { return version_; }
  int Width() const { return image_.width; }
  int Height() const { return image_.height; }
  // Made again from the source when dropped (white where that fails, with one error line).
  const Bitmap& Pixels() const;
  void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
  // Where the pixels given last can be had again; SetPixels forgets it.
  void SetPixelSource(PixelSource source) { source_ = std::move(source); }
  // Lets the CPU copy go when a source can make it again (after an upload). False when kept.
  bool DropPixels();
  bool HoldsPixels() const { return !dropped_; }
  // Every texel at full alpha: nothing drawn with it can be cut out.
  bool Opaque() const { return opaque_; }

  bool Repeat() const { return repeat_; }
  void SetRepeat(bool repeat) { repeat_ = repeat; }
  bool Smooth() const { return smooth_; }
  void SetSmooth(bool smooth) { smooth_ = smooth; }

 private:
  std::uint64_t id_;
  std::uint64_t version_ = 1;
  mutable Bitmap image_;
  mutable bool dropped_ = false;
  PixelSource source_;
  bool opaque_ = true;
  bool repeat_ = true;
  bool smooth_ = true;
};

// Writes an image as PNG.
Result<void> WritePng(const std::string& path, const Bitmap& image);

}  // namespace sky
