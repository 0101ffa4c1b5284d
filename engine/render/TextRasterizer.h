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
  void* Font(int size, int outline, int style);  // TTF_Font*
  void MapFontFile();
  std::shared_ptr<Texture> Build(const UiTextDraw& text);

  std::string fontPath_;
  // The font file mapped into memory, once: every size opens from it, and glyphs are read
  // without a system call each. Empty where it cannot be mapped (the file is then opened).
  struct MappedFile;
  std::unique_ptr<MappedFile> file_;
  bool initialised_ = false;
  bool failed_ = false;
  std::map<FontKey, void*> fonts_;
  struct Entry {
    std::shared_ptr<Texture> texture;
    bool used = true;
  };
  std::map<std::string, Entry> cache_;
};

}  // namespace sky
