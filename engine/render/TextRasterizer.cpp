/*
 * Lays out label text and draws it into textures that are cached by a string key. Rasterize looks
 * up the key and calls Build on a miss; Build splits the text into pieces, measures them, then
 * draws them with SDL_ttf into one bitmap. Font may hand out the same face each time with new
 * settings, so a font pointer is good only until the next call of Font. The caller ends each frame
 * with EndFrame, which drops the images that went unused.
 */
#include "engine/render/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Quoted.h"
#include "engine/render/RichText.h"

namespace sky {
namespace {

// Clamps before scaling, so 1.2 gives 255 rather than wrapping around in a byte; 0.5 gives 128.
SDL_Color ToSdl(const Color& c) {
  auto b = [](float v) { return static_cast<Uint8>(std::lround(Math::Clamp01(v) * 255)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Source-over of one premultiplied-free RGBA32 surface onto an image at (x, y).
void BlendOnto(Bitmap& dst, SDL_Surface* src, int x, int y) {
  // RGBA32 puts the bytes in the order R, G, B, A in memory on any platform, so byte 3 is alpha
  // below. The copy is freed here; src stays the caller's.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return;
  SDL_LockSurface(rgba);
  for (int sy = 0; sy < rgba->h; ++sy) {
    int dy = y + sy;
    if (dy < 0 || dy >= dst.height) continue;
    const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + sy * rgba->pitch;
    for (int sx = 0; sx < rgba->w; ++sx) {
      int dx = x + sx;
      if (dx < 0 || dx >= dst.width) continue;
      const Uint8* s = row + sx * 4;
      Uint8* d = &dst.rgba[(static_cast<std::size_t>(dy) * dst.width + dx) * 4];
      // What the sum below gives, without it: most texels are clear, or land on clear ones.
      if (s[3] == 0) continue;
      if (d[3] == 0) {
        std::memcpy(d, s, 4);
        continue;
      }
      // Dividing by oa keeps the stored colour free of its alpha. With both alphas 51 (0.2), a
      // source channel of 200 over 100 gives oa = 0.36 and (40 + 16) / 0.36, stored as 156, with
      // alpha 92.
      float sa = s[3] / 255.0f, da = d[3] / 255.0f;
      float oa = sa + da * (1 - sa);
      if (oa <= 0) continue;
      for (int k = 0; k < 3; ++k)
        d[k] = static_cast<Uint8>(std::lround((s[k] * sa + d[k] * da * (1 - sa)) / oa));
      d[3] = static_cast<Uint8>(std::lround(oa * 255));
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
}

// Must cover each input that changes what Build draws, or a stale image is returned. The position
// of the rect is left out, so a label that moves keeps its image, and its width counts only when
// wrapping. Sizes are rounded because fonts are opened at whole sizes.
std::string CacheKey(const UiTextDraw& t) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "%d|%d|%d|%d|%.4f,%.4f,%.4f,%.4f|%.4f,%.4f,%.4f,%.4f|%d|%d|",
                int(std::lround(t.fontSize)), int(std::lround(t.outlineWidth)),
                t.wrap ? int(std::lround(t.rect.width)) : -1, int(t.align), t.color.r, t.color.g,
                t.color.b, t.color.a, t.outlineColor.r, t.outlineColor.g, t.outlineColor.b,
                t.outlineColor.a, t.rich, t.wrap);
  // The text is added outside the fixed buffer, so its length is not limited by it.
  return buf + t.text;
}

// A word with its trailing spaces, in the style of its run. The width is measured without the
// outline.
struct Piece {
  std::string text;
  TextRun style;
  int width = 0;
};

}  // namespace

TextRasterizer::TextRasterizer(std::string fontPath) : fontPath_(std::move(fontPath)) {}

TextRasterizer::~TextRasterizer() {
  // Faces have to be closed before TTF_Quit. An entry is null where the font did not open.
  for (auto& [_, font] : fonts_)
    if (font) TTF_CloseFont(static_cast<TTF_Font*>(font));
  if (initialised_) TTF_Quit();
}

bool TextRasterizer::Ready() {
  // A failure is final for this object: later calls return false without trying or logging again.
  if (failed_) return false;
  if (!initialised_) {
    if (TTF_Init() != 0) {
      Log::Error(std::string("Text: cannot start SDL_ttf: ") + TTF_GetError());
      failed_ = true;
      return false;
    }
    initialised_ = true;
  }
  if (!Font(16, 0, 0)) {
    failed_ = true;
    return false;
  }
  return true;
}

void* TextRasterizer::Font(int size, int outline, int style) {
  FontKey key{std::clamp(size, 1, 512), outline, style};
#if SDL_TTF_VERSION_ATLEAST(2, 0, 18)
  // Each open face holds its own copy of the font's tables and glyphs (a few hundred kB): one
  // face serves every size and look, set anew when they change.
  if (!fonts_.empty()) {
    auto* face = static_cast<TTF_Font*>(fonts_.begin()->second);
    // A null face is a failed open that is remembered, so it is not tried again. Otherwise only
    // the settings that differ are changed: going from {16, 0, 0} to {16, 2, 0} sets the outline
    // alone.
    if (!face || key == faceKey_) return face;
    if (key.size != faceKey_.size) TTF_SetFontSize(face, key.size);
    if (key.style != faceKey_.style) TTF_SetFontStyle(face, key.style);
    if (key.outline != faceKey_.outline) TTF_SetFontOutline(face, key.outline);
    faceKey_ = key;
    return face;
  }
#else
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
#endif
  TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), key.size);
  if (!font) {
    Log::Error("Text: cannot open font " + fontPath_ + ": " + TTF_GetError());
  } else {
    TTF_SetFontStyle(font, style);
    TTF_SetFontOutline(font, outline);
  }
  fonts_[key] = font;
  faceKey_ = key;
  return font;
}

std::shared_ptr<Texture> TextRasterizer::Rasterize(const UiTextDraw& text) {
  if (text.text.empty() || !Ready()) return nullptr;
  std::string key = CacheKey(text);
  auto it = cache_.find(key);
  if (it != cache_.end()) {
    it->second.used = true;
    return it->second.texture;
  }
  auto texture = Build(text);
  // A null result is cached too, so text that cannot be drawn is not laid out anew each frame.
  cache_[key] = {texture, true};
  return texture;
}

// Leaves the entry's used mark alone, so asking does not keep an image alive.
bool TextRasterizer::IsNew(const UiTextDraw& text) const {
  return !text.text.empty() && !failed_ && !cache_.contains(CacheKey(text));
}

// An image used this frame survives with its mark cleared, and goes at the next call unless
// Rasterize returns it in between. A texture someone still holds lives on through its shared_ptr.
void TextRasterizer::EndFrame() {
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (!it->second.used) {
      it = cache_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

std::shared_ptr<Texture> TextRasterizer::Build(const UiTextDraw& text) {
  const int outline = std::max(0, int(std::lround(text.outlineWidth)));
  auto styleBits = [](const TextRun& r) {
    return (r.bold ? TTF_STYLE_BOLD : 0) | (r.italic ? TTF_STYLE_ITALIC : 0);
  };
  auto fontOf = [&](const TextRun& r, int withOutline) {
    return static_cast<TTF_Font*>(Font(int(std::lround(r.size)), withOutline, styleBits(r)));
  };

  // Words (with their trailing spaces) so lines can break between them.
  std::vector<std::vector<Piece>> lines(1);
  std::vector<int> lineWidths(1, 0);
  // 0 means no wrapping.
  const int maxWidth = text.wrap && text.rect.width > 0 ? int(text.rect.width) : 0;
  for (const TextRun& run : ParseRichText(text.text, text.color, text.fontSize, text.rich)) {
    if (run.lineBreak) {
      lines.emplace_back();
      lineWidths.push_back(0);
      continue;
    }
    TTF_Font* font = fontOf(run, 0);
    if (!font) return nullptr;
    std::size_t start = 0;
    while (start < run.text.size()) {
      std::size_t end = run.text.find(' ', start);
      // Moves end past the spaces: "big  red box" gives "big  ", "red " and "box". end is always
      // beyond start, so the loop ends.
      end = end == std::string::npos ? run.text.size() : run.text.find_first_not_of(' ', end);
      if (end == std::string::npos) end = run.text.size();
      Piece piece{run.text.substr(start, end - start), run, 0};
      TTF_SizeUTF8(font, piece.text.c_str(), &piece.width, nullptr);
      // With a limit of 100, a piece of 50 after 60 starts a new line. The check for a line that
      // already has width keeps a word wider than the limit from leaving an empty line before it;
      // that word simply sticks out.
      if (maxWidth > 0 && lineWidths.back() > 0 && lineWidths.back() + piece.width > maxWidth) {
        lines.emplace_back();
        lineWidths.push_back(0);
      }
      lineWidths.back() += piece.width;
      lines.back().push_back(std::move(piece));
      start = end;
    }
  }

  std::vector<int> lineHeights;
  int width = 0, height = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Starts from the label's own font, so a line without pieces, as between two line breaks,
    // still has a height.
    int h = TTF_FontLineSkip(fontOf(TextRun{"", text.color, text.fontSize}, 0));
    for (const Piece& p : lines[i]) h = std::max(h, TTF_FontLineSkip(fontOf(p.style, 0)));
    lineHeights.push_back(h);
    width = std::max(width, lineWidths[i]);
    height += h;
  }
  // Room for the outline on both sides: text 100 wide with an outline of 2 makes an image 104
  // wide.
  width += 2 * outline;
  height += 2 * outline;
  if (width <= 0 || height <= 0) return nullptr;

  Bitmap image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4, 0)};
  // Outline first for the whole text, so a face never sits under a neighbour's outline.
  for (int pass = outline > 0 ? 0 : 1; pass < 2; ++pass) {
    int y = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      int x = 0;
      // The margin is taken off again, as the offset is added when drawing. In that image a line
      // of 60 starts at 20 when centred and at 40 when aligned right.
      if (text.align == TextAlign::Center) x = (width - 2 * outline - lineWidths[i]) / 2;
      if (text.align == TextAlign::Right) x = width - 2 * outline - lineWidths[i];
      for (const Piece& p : lines[i]) {
        bool outlinePass = pass == 0;
        TTF_Font* font = fontOf(p.style, outlinePass ? outline : 0);
        Color c = outlinePass ? text.outlineColor : p.style.color;
        if (font && !p.text.empty()) {
          if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, p.text.c_str(), ToSdl(c))) {
            // Moves smaller text down to the bottom of its line: a line skip of 20 in a line of 30
            // gives 10. This call of fontOf may reset the shared face, so it has to come after the
            // text is rendered.
            int baseline = lineHeights[i] - TTF_FontLineSkip(fontOf(p.style, 0));
            // The outline surface reaches further out by the outline's width on each side, so the
            // face is moved in by that much to sit in its middle.
            BlendOnto(image, s, x + (outlinePass ? 0 : outline),
                      y + baseline + (outlinePass ? 0 : outline));
            SDL_FreeSurface(s);
          }
        }
        x += p.width;
      }
      y += lineHeights[i];
    }
  }
  auto texture = std::make_shared<Texture>(width, height, std::move(image.rgba));
  texture->SetRepeat(false);
  // Laid out again by a rasterizer of its own, should its pixels be asked for once dropped.
  texture->SetPixelSource([text, font = fontPath_]() -> Result<std::vector<std::uint8_t>> {
    // The lambda holds copies of the text and font path and no pointer to this object, so it still
    // works after the rasterizer is gone.
    TextRasterizer again(font);
    const std::shared_ptr<Texture> image = again.Rasterize(text);
    if (!image) return Error{"text " + Quoted(text.text) + " cannot be laid out"};
    return image->Pixels().rgba;
  });
  return texture;
}

}  // namespace sky
