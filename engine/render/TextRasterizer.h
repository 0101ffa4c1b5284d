#pragma once
// Turns label text into an RGBA image with SDL2_ttf and DejaVu Sans: styled runs, word wrap
// within a width, an outline drawn under the face. Images are cached by their inputs and
// dropped when a frame has not used them. Used by one thread at a time.
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"

namespace sky {

class TextRasterizer {
 public:
  static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  explicit TextRasterizer(std::string fontPath = kDefaultFont);
  ~TextRasterizer();
  TextRasterizer(const TextRasterizer&) = delete;
  TextRasterizer& operator=(const TextRasterizer&) = delete;

  // False (with one error line logged) when the font cannot be opened.
  bool Ready();

  // The text laid out for `text.rect` (wrapping at its width); nullptr for empty text. Lines
  // are aligned horizontally inside the image; the image's placement in the rect is the
  // caller's.
  std::shared_ptr<Texture> Rasterize(const UiTextDraw& text);
  // Whether Rasterize would make a new image for it.
  bool IsNew(const UiTextDraw& text) const;
  // Drops images not used since the previous call.
  void EndFrame();
  std::size_t CachedCount() const { return cache_.size(); }

 private:
  struct FontKey {
    int size, outline, style;
    auto operator<=>(const FontKey&) const = default;
  };
  // TTF_Font*, set to this size and look until the next call.
  void* Font(int size, int outline, int style);
  std::shared_ptr<Texture> Build(const UiTextDraw& text);

  std::string fontPath_;
  bool initialised_ = false;
  bool failed_ = false;
  std::map<FontKey, void*> fonts_;  // one face for all where the library can resize a face
  FontKey faceKey_{0, 0, 0};        // what that face is set to now
  struct Entry {
    std::shared_ptr<Texture> texture;
    bool used = true;
  };
  std::map<std::string, Entry> cache_;
};

}  // namespace sky
