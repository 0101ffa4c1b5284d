/*
 * Draws labels with TextRasterizer and judges the returned textures by their size and pixel
 * values, so no GL renderer is set up here. The tests cover outline and wrapping, independence
 * from earlier labels, and the cache together with a font that cannot be opened. One rasterizer is
 * often reused on purpose, since its cache and font state are what is being checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/TextRasterizer.h"

namespace sky {
namespace {

int CountPixels(const Bitmap& image, std::uint32_t rgbMask, std::uint32_t rgb) {
  int n = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      std::uint32_t p = image.Pixel(x, y);
      // Red is the top byte and alpha the lowest, so opaque red 0xff0000ff masked with 0xffffff00
      // gives 0xff000000. The alpha limit leaves out faint edge pixels.
      if ((p & 255) > 200 && (p & rgbMask) == rgb) ++n;
    }
  return n;
}

TEST(TextRasterizerTest, OutlineSurroundsTheFaceAndWrapBreaksLines) {
  TextRasterizer text;
  ASSERT_TRUE(text.Ready()) << "DejaVu Sans is part of the build environment";
  UiTextDraw label;
  label.text = "Hi";
  label.fontSize = 40;
  label.color = {1, 1, 1, 1};
  auto plain = text.Rasterize(label);
  ASSERT_TRUE(plain);
  EXPECT_GT(CountPixels(plain->Pixels(), 0xffffff00, 0xffffff00), 20);

  label.outlineWidth = 3;
  label.outlineColor = {1, 0, 0, 1};
  auto outlined = text.Rasterize(label);
  ASSERT_TRUE(outlined);
  // The outline adds its width on both sides: 2 * 3 = 6.
  EXPECT_EQ(outlined->Width(), plain->Width() + 6);
  EXPECT_GT(CountPixels(outlined->Pixels(), 0xffffff00, 0xff000000), 20);  // red rim
  EXPECT_GT(CountPixels(outlined->Pixels(), 0xffffff00, 0xffffff00), 20);  // white face on top

  label = {};
  label.text = "one two three four";
  label.fontSize = 20;
  auto wide = text.Rasterize(label);
  // Half the unwrapped width cannot hold the text on one line, so at least two are needed.
  label.rect.width = wide->Width() / 2.0f;
  auto wrapped = text.Rasterize(label);
  EXPECT_LE(wrapped->Width(), int(label.rect.width));
  EXPECT_GE(wrapped->Height(), 2 * wide->Height() - 2);
}

// Labels of several sizes and looks drawn one after another give the images each gives drawn
// alone: nothing of one label's size, style or outline stays for the next.
TEST(TextRasterizerTest, EachLabelLooksTheSameWhateverWasDrawnBefore) {
  struct Case {
    const char* text;
    float size, outline;
  };
  // Bold comes right before the same text in plain at the same size, so a leftover style would
  // show in the second image.
  const Case cases[] = {{"<b>Runway</b>", 21, 0},
                        {"Runway", 21, 0},
                        {"<b>Level</b> 12", 34, 3},
                        {"<i>91</i> KMH", 76, 0},
                        {"Runway", 15, 0}};
  TextRasterizer together;
  ASSERT_TRUE(together.Ready());
  std::vector<std::shared_ptr<Texture>> images;
  for (const Case& c : cases) {
    UiTextDraw label;
    label.text = c.text;
    label.rich = true;
    label.fontSize = c.size;
    label.outlineWidth = c.outline;
    label.outlineColor = {0, 0, 0, 1};
    // Built anew for each case, so it has no earlier label to be affected by.
    TextRasterizer alone;
    const auto expected = alone.Rasterize(label), image = together.Rasterize(label);
    ASSERT_TRUE(expected && image) << c.text;
    EXPECT_EQ(image->Width(), expected->Width()) << c.text;
    EXPECT_EQ(image->Pixels().rgba, expected->Pixels().rgba) << c.text;
    images.push_back(image);
  }
  // The comparisons above would also pass if both rasterizers ignored the bold tag.
  EXPECT_NE(images[0]->Pixels().rgba, images[1]->Pixels().rgba) << "bold looks plain";
}

TEST(TextRasterizerTest, CachesWhileUsedAndReportsAMissingFont) {
  TextRasterizer text;
  UiTextDraw label;
  label.text = "cached";
  auto first = text.Rasterize(label);
  EXPECT_EQ(text.Rasterize(label), first);
  // The label was used in this frame, so its entry survives.
  text.EndFrame();
  EXPECT_EQ(text.CachedCount(), 1u);
  text.EndFrame();  // a frame without it
  EXPECT_EQ(text.CachedCount(), 0u);
  EXPECT_FALSE(text.Rasterize(UiTextDraw{}));

  // Capturing starts before construction, so the single error expected covers the constructor and
  // the failed Rasterize together.
  LogCapture log;
  TextRasterizer missing("/nonexistent/font.ttf");
  EXPECT_FALSE(missing.Ready());
  EXPECT_FALSE(missing.Rasterize(label));
  ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
  // rfind from position 0 matches only a prefix, leaving the rest of the message free.
  EXPECT_EQ(log.Texts(LogLevel::Error)[0].rfind("Text: cannot open font /nonexistent/font.ttf", 0),
            0u);
}

}  // namespace
}  // namespace sky
