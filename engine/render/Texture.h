#pragma once
// An RGBA8 image that meshes and UI images draw with. Pixels are kept on the CPU so they can be
// edited; the renderer uploads them again whenever Version() changes.
#include <cstdint>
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
  Texture(int width, int height, std::vector<std::uint8_t> rgba);

  // An error "<path>: <reason>" when the file is missing or not an image.
  static Result<std::shared_ptr<Texture>> LoadPng(const std::string& path);
  static std::shared_ptr<Texture> Solid(int width, int height, std::uint32_t rgba);

  std::uint64_t Id() const { return id_; }
  std::uint64_t Version() const { return version_; }
  int Width() const { return image_.width; }
  int Height() const { return image_.height; }
  const Bitmap& Pixels() const { return image_; }
  void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
  // Every texel at full alpha: nothing drawn with it can be cut out.
  bool Opaque() const { return opaque_; }

  bool Repeat() const { return repeat_; }
  void SetRepeat(bool repeat) { repeat_ = repeat; }
  bool Smooth() const { return smooth_; }
  void SetSmooth(bool smooth) { smooth_ = smooth; }

 private:
  std::uint64_t id_;
  std::uint64_t version_ = 1;
  Bitmap image_;
  bool opaque_ = true;
  bool repeat_ = true;
  bool smooth_ = true;
};

// Writes an image as PNG.
Result<void> WritePng(const std::string& path, const Bitmap& image);

}  // namespace sky
