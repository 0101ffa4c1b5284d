// The README's pictures of an autoplayed run: launch, descent, flight, landing and the level
// complete screen. The run draws nothing (null renderer) but at the picture frames, where the GL
// renderer draws the scene and the UI offscreen, into the test's temporary folder, and each must
// match the committed one. SKYRAMP_PICTURES=folder writes them there instead
// (tools/redraw_pictures.sh: docs/screenshots).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/JsonAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Input.h"
#include "framework/GameManager.h"
#include "gameplay/AutoPlayer.h"
#include "tests/e2e/CommittedPicture.h"
#include "tests/engine/render/OffscreenRenderer.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;

// Distinct colours in a picture: a blank or one-colour frame has a handful.
std::size_t Colours(const sky::Bitmap& image) {
  std::set<std::uint32_t> seen;
  for (int y = 0; y < image.height; y += 3)
    for (int x = 0; x < image.width; x += 3) seen.insert(image.Pixel(x, y) >> 8);
  return seen.size();
}

TEST(StandardPicturesTest, AutoplayedRunFromLaunchToCompletion) {
  SKY_OFFSCREEN_RENDERER_OR_SKIP(gl, kWidth, kHeight);
  const skyramp_test::PictureFolder pictures =
      skyramp_test::PictureFolderFor("SKYRAMP_PICTURES", "standard_pictures");
  const std::filesystem::path& folder = pictures.path;
  std::filesystem::create_directories(folder);

  sky::Log::SetConsoleEnabled(false);
  sky::Random::Seed(4);
  sky::Engine engine;
  sky::InstallJsonAssets(engine);
  engine.System<sky::Input>().SetScreen(kWidth, kHeight, 160);
  auto& render = engine.System<sky::RenderSystem>();
  render.SetRenderer(std::make_unique<sky::NullRenderer>(kWidth, kHeight));
  ASSERT_TRUE(engine.LoadSceneNow("Main"));
  engine.AddSystem(std::make_unique<AutoPlayer>(engine));

  std::vector<std::string> written;
  auto picture = [&](const std::string& name) {
    gl->Render(engine, render.BuildUi(kWidth, kHeight));
    sky::Bitmap image;
    ASSERT_TRUE(gl->ReadPixels(image));
    EXPECT_GT(Colours(image), 400u) << name << " looks blank";
    EXPECT_LE(gl->Stats().drawCalls, 40) << name;
    const std::string path = (folder / (name + ".png")).string();
    auto saved = sky::WritePng(path, image);
    ASSERT_TRUE(saved) << saved.Error().message;
    written.push_back(path);
    if (!pictures.redrawing) {
      EXPECT_TRUE(skyramp_test::MatchesCommittedPicture(path, name + ".png"));
    }
  };
  auto runTo = [&](std::uint64_t frame) {
    while (engine.Time().frameCount < frame && !engine.QuitRequested()) engine.RunFrame(1.0f / 60);
  };

  const std::pair<int, const char*> shots[] = {
      {40, "launch"}, {230, "descent"}, {395, "flight"}, {470, "landing"}};
  for (const auto& [frame, name] : shots) {
    runTo(frame);
    ASSERT_FALSE(engine.QuitRequested()) << "the run ended before the " << name << " picture";
    picture(name);
  }
  // The built-in player asks to stop once the car rests; the level is won then (by the run's
  // own referee, else here).
  runTo(3000);
  ASSERT_TRUE(engine.QuitRequested()) << "the car never came to rest";
  ASSERT_TRUE(GameManager::Instance());
  if (GameManager::Instance()->GameState == eGameState::Playing)
    GameManager::Instance()->LevelCompleted();
  for (int i = 0; i < 150; ++i) engine.RunFrame(1.0f / 60);
  picture("completion");
  EXPECT_EQ(written.size(), 5u);
}

}  // namespace
