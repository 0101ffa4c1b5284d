// The Main scene's screens as the player sees them, checked on rendered pictures: every text
// over the 3D view stands out from what lies right around it, and the level-complete confetti
// is drawn above the screen's dimming backdrop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/JsonAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "framework/GameManagerBase.h"
#include "framework/MenuManagerBase.h"
#include "framework/MenuScreensRefs.h"
#include "tests/engine/render/OffscreenRenderer.h"
#include "ui/ConfettiShower.h"

namespace {

struct Rgb {
  double r, g, b;
};

Rgb At(const sky::Bitmap& picture, int x, int y) {  // y from the bottom, as on the canvas
  const std::uint32_t p = picture.Pixel(x, picture.height - 1 - y);
  return {(p >> 24 & 255) / 255.0, (p >> 16 & 255) / 255.0, (p >> 8 & 255) / 255.0};
}

double Linear(double c) {
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance of an sRGB colour, as contrast ratios are defined on.
double Luminance(Rgb c) {
  return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

double Contrast(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

bool Near(Rgb a, Rgb b, double tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

struct TextContrast {
  int glyphPixels = 0;
  double ratio = 0;
};

// The glyphs are the pixels that change when the label is hidden and that have its colour; what
// is behind them is the ring 2 to 4 pixels around the glyphs (past the anti-aliased edge): the
// 3D view, a shade or the text's outline.
TextContrast Measure(const sky::Bitmap& with, const sky::Bitmap& without, const sky::Label& label) {
  const sky::Rect r = label.Rect()->ScreenRect();
  const int x0 = std::max(0, static_cast<int>(r.min.x) - 5);
  const int y0 = std::max(0, static_cast<int>(r.min.y) - 5);
  const int x1 = std::min(with.width - 1, static_cast<int>(r.Max().x) + 5);
  const int y1 = std::min(with.height - 1, static_cast<int>(r.Max().y) + 5);
  const double alpha = label.color.a;
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  if (w <= 0 || h <= 0) return {};
  std::vector<char> glyph(static_cast<std::size_t>(w * h), 0);
  std::vector<double> glyphLuminance;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const Rgb a = At(with, x, y), under = At(without, x, y);
      // A translucent text's colour is its own over what is behind it.
      const Rgb ink{label.color.r * alpha + under.r * (1 - alpha),
                    label.color.g * alpha + under.g * (1 - alpha),
                    label.color.b * alpha + under.b * (1 - alpha)};
      if (!Near(a, under, 0.08) && Near(a, ink, 0.12)) {
        glyph[(y - y0) * w + (x - x0)] = 1;
        glyphLuminance.push_back(Luminance(a));
      }
    }
  std::vector<double> behind;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      int nearest = 99;
      for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
          const int gx = x - x0 + dx, gy = y - y0 + dy;
          if (gx >= 0 && gy >= 0 && gx < w && gy < h && glyph[gy * w + gx])
            nearest = std::min(nearest, std::max(std::abs(dx), std::abs(dy)));
        }
      if (nearest >= 2 && nearest <= 4) behind.push_back(Luminance(At(with, x, y)));
    }
  if (glyphLuminance.empty() || behind.empty()) return {};
  return {static_cast<int>(glyphLuminance.size()),
          Contrast(Median(glyphLuminance), Median(behind))};
}

struct ScreenPictures : ::testing::Test {
  void SetUp() override {
    sky::Log::SetConsoleEnabled(false);
    sky::SettingsStore::ResetCurrent();
    GameManagerBase::ResetEvents();
  }
  void TearDown() override {
    GameManagerBase::ResetEvents();
    sky::SettingsStore::ResetCurrent();
  }
};

// The welcome screen, the controls of a level in play and the end screens' paper panels, upright
// and on its side.
TEST_F(ScreenPictures, EveryTextOverThePlayHasAContrastOfFourAndAHalf) {
  struct Shown {
    const char* root;    // under MenuScreens
    const char* screen;  // opened over the level in play; null: none
    const char* only;    // the control whose text is measured; null: every text
  };
  // On the end screens' paper panels, the quiet choice under the big button.
  const Shown shown[] = {
      {"Welcome", nullptr, nullptr},
      {"Game", nullptr, nullptr},
      {"LevelCompleted", "Screen_LevelCompleted", "No Thanks"},
      {"LevelFailedwithRevive", "Screen_LevelFailedwithRevive", "No Thanks Button"}};
  for (auto [width, height] : {std::pair{540, 960}, std::pair{960, 540}}) {
    for (const Shown& c : shown) {
      const bool inPlay = std::string(c.root) != "Welcome";
      SCOPED_TRACE(std::string(c.root) + " at " + std::to_string(width) + "x" +
                   std::to_string(height));
      SKY_OFFSCREEN_RENDERER_OR_SKIP(renderer, width, height);
      sky::Engine phone;
      sky::InstallJsonAssets(phone);
      phone.System<sky::RenderSystem>().SetRenderer(std::move(renderer));
      phone.System<sky::Input>().SetScreen(width, height, 400);
      ASSERT_TRUE(phone.LoadSceneNow("Main"));
      phone.RunFrames(60, 1.0f / 60);
      if (inPlay) {
        phone.FindObject("Tap To Start")->GetComponent<sky::Button>()->Click();
        phone.RunFrames(60, 1.0f / 60);
      }
      if (c.screen) {
        MenuManagerBase::Instance()->CloseAll();
        MenuManagerBase::Instance()->OpenMenuScreen(c.screen);
        // The revive's "No thanks" fades in after two seconds.
        phone.RunFrames(std::string(c.root) == "LevelFailedwithRevive" ? 145 : 80, 1.0f / 60);
      }
      std::vector<sky::Label*> labels =
          phone.FindObject("MenuScreens")->Find(c.root)->GetComponentsInChildren<sky::Label>();
      if (!c.screen && inPlay)
        for (sky::Label* label : phone.FindObject("Canvas")->GetComponentsInChildren<sky::Label>())
          labels.push_back(label);
      std::erase_if(labels, [&](sky::Label* l) {
        return l->text.empty() || (c.only && l->Object().Parent()->Name() != c.only);
      });
      ASSERT_GE(labels.size(), c.only ? 1u : 5u);

      sky::Bitmap with, without;
      ASSERT_TRUE(phone.System<sky::RenderSystem>().GetRenderer().ReadPixels(with));
      for (sky::Label* label : labels) label->SetEnabled(false);
      phone.RunFrames(1, 0);  // the same moment, without the texts
      ASSERT_TRUE(phone.System<sky::RenderSystem>().GetRenderer().ReadPixels(without));
      for (sky::Label* label : labels) {
        const std::string name = label->Object().Parent()->Name() + "/" + label->Object().Name();
        const TextContrast measured = Measure(with, without, *label);
        EXPECT_GE(measured.glyphPixels, 20) << name << " '" << label->text << "' not drawn";
        EXPECT_GE(measured.ratio, 4.5) << name << " '" << label->text << "'";
      }
    }
  }
}

// Pieces of confetti beside the card show their own bright colour, not a dimmed one.
TEST_F(ScreenPictures, ConfettiFallsAboveTheEndScreensDimming) {
  SKY_OFFSCREEN_RENDERER_OR_SKIP(renderer, 540, 960);
  sky::Engine phone;
  sky::InstallJsonAssets(phone);
  phone.System<sky::RenderSystem>().SetRenderer(std::move(renderer));
  phone.System<sky::Input>().SetScreen(540, 960, 400);
  ASSERT_TRUE(phone.LoadSceneNow("Main"));
  phone.RunFrames(3, 1.0f / 60);
  MenuManagerBase* menus = MenuManagerBase::Instance();
  menus->CloseAll();
  menus->OpenMenuScreen("Screen_LevelComplete");
  phone.RunFrames(80, 1.0f / 60);
  sky::Bitmap picture;
  ASSERT_TRUE(phone.System<sky::RenderSystem>().GetRenderer().ReadPixels(picture));

  sky::SceneObject* screen = phone.FindObject("LevelComplete");
  ASSERT_TRUE(screen);
  const auto* shower = screen->GetComponentInChildren<ConfettiShower>();
  ASSERT_TRUE(shower);
  EXPECT_GT(shower->PieceCount(), 0u);
  const sky::Rect card =
      screen->Find("Safe/Panel")->GetComponent<sky::RectTransform>()->ScreenRect();
  int seen = 0, bright = 0;
  for (sky::Image* piece : shower->Object().GetComponentsInChildren<sky::Image>()) {
    const sky::Vec2 c = piece->Rect()->ScreenRect().Center();
    if (c.x < 2 || c.y < 2 || c.x > 537 || c.y > 957 || card.Contains(c)) continue;
    ++seen;
    if (Near(At(picture, static_cast<int>(c.x), static_cast<int>(c.y)),
             {piece->color.r, piece->color.g, piece->color.b}, 0.1))
      ++bright;
  }
  EXPECT_GE(seen, 5);
  EXPECT_GE(bright, seen * 3 / 4) << bright << " of " << seen << " pieces in their own colour";
}

}  // namespace
