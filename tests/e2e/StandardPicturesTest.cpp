// The README's pictures of an autoplayed run: launch, descent, flight, landing and the level
// complete screen, upright, and a landscape row of launch, flight and completion. The run draws
// nothing (null renderer) but at the picture frames, where the GL renderer draws the scene and the
// UI offscreen, into the test's temporary folder, and each must match the committed one.
// SKYRAMP_PICTURES=folder writes them there instead (tools/redraw_pictures.sh: docs/screenshots).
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
#include "engine/store/SettingsStore.h"
#include "engine/ui/Input.h"
#include "framework/GameManager.h"
#include "framework/GameManagerBase.h"
#include "gameplay/AutoPlayer.h"
#include "gameplay/RunReferee.h"
#include "tests/e2e/CommittedPicture.h"
#include "tests/engine/render/OffscreenRenderer.h"

namespace {

// Distinct colours in a picture: a blank or one-colour frame has a handful.
std::size_t Colours(const sky::Bitmap& image) {
  std::set<std::uint32_t> seen;
  for (int y = 0; y < image.height; y += 3)
    for (int x = 0; x < image.width; x += 3) seen.insert(image.Pixel(x, y) >> 8);
  return seen.size();
}

// One autoplayed run drawn at a screen size: pictures at the given frames, then the completion
// screen, each named with the size's suffix.
struct PictureRun {
  int width, height;
  std::string suffix;
  std::vector<std::pair<int, std::string>> shots;
};

class StandardPicturesTest : public ::testing::TestWithParam<PictureRun> {};

TEST_P(StandardPicturesTest, AutoplayedRunFromLaunchToCompletion) {
  const PictureRun& run = GetParam();
  SKY_OFFSCREEN_RENDERER_OR_SKIP(gl, run.width, run.height);
  const skyramp_test::PictureFolder pictures =
      skyramp_test::PictureFolderFor("SKYRAMP_PICTURES", "standard_pictures" + run.suffix);
  const std::filesystem::path& folder = pictures.path;
  std::filesystem::create_directories(folder);

  // Every run starts as a first launch at level 1, whichever ran before it in this process.
  sky::Log::SetConsoleEnabled(false);
  sky::SettingsStore::ResetCurrent();
  GameManagerBase::ResetEvents();
  RunReferee::ForgetCarryOver();
  sky::Random::Seed(4);
  sky::Engine engine;
  sky::InstallJsonAssets(engine);
  engine.System<sky::Input>().SetScreen(run.width, run.height, 160);
  auto& render = engine.System<sky::RenderSystem>();
  render.SetRenderer(std::make_unique<sky::NullRenderer>(run.width, run.height));
  ASSERT_TRUE(engine.LoadSceneNow("Main"));
  engine.AddSystem(std::make_unique<AutoPlayer>(engine));

  std::vector<std::string> written;
  auto picture = [&](const std::string& name) {
    gl->Render(engine, render.BuildUi(run.width, run.height));
    sky::Bitmap image;
    ASSERT_TRUE(gl->ReadPixels(image));
    EXPECT_GT(Colours(image), 400u) << name << " looks blank";
    EXPECT_LE(gl->Stats().drawCalls, 40) << name;
    const std::string file = name + run.suffix + ".png";
    const std::string path = (folder / file).string();
    auto saved = sky::WritePng(path, image);
    ASSERT_TRUE(saved) << saved.Error().message;
    written.push_back(path);
    if (!pictures.redrawing) {
      EXPECT_TRUE(skyramp_test::MatchesCommittedPicture(path, file));
    }
  };
  auto runTo = [&](std::uint64_t frame) {
    while (engine.Time().frameCount < frame && !engine.QuitRequested()) engine.RunFrame(1.0f / 60);
  };

  for (const auto& [frame, name] : run.shots) {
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
  EXPECT_EQ(written.size(), run.shots.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, StandardPicturesTest,
    ::testing::Values(
        PictureRun{
            540, 960, "", {{40, "launch"}, {230, "descent"}, {395, "flight"}, {470, "landing"}}},
        PictureRun{960, 540, "_landscape", {{40, "launch"}, {395, "flight"}}}),
    [](const ::testing::TestParamInfo<PictureRun>& info) {
      return info.param.suffix.empty() ? std::string("Portrait") : std::string("Landscape");
    });

}  // namespace
