/*
 * Checks the small static helpers of Utils: store links, UI coordinates, function names, clean-up
 * of containers, template copies and quitting. Helpers such as OpenUrlStore and QuitApplication
 * take no engine, so their tests create one first and then look at what it or the platform
 * recorded. Failures are read from a log capture, where the exact list of error lines shows that
 * nothing was reported twice.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/Templates.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "framework/GameState.h"
#include "util/Utils.h"

namespace {

// A member function, to show that the class name is left out of the result; FreeFunction covers
// the case without a class.
struct Caller {
  std::string Name() const { return Utils::GetFuncName(); }
};

std::string FreeFunction() {
  return Utils::GetFuncName();
}

TEST(Utils, StoreLinksOpenThroughThePlatformAndRefuseAnEmptyId) {
  sky::Engine engine;
  sky::LogCapture log;
  EXPECT_EQ(Utils::GetUrlStore("com.game.one"), "market://details?id=com.game.one");
  Utils::OpenUrlStore("com.game.one");
  Utils::OpenCrossPromoUrlStore("com.other");
  // Both calls build the same kind of link, and the list keeps them in the order they were opened.
  EXPECT_EQ(sky::Platform::System().OpenedUrls(),
            (std::vector<std::string>{"market://details?id=com.game.one",
                                      "market://details?id=com.other"}));
  EXPECT_TRUE(log.Contains("OpenStore: market://details?id=com.game.one"));

  log.Clear();
  EXPECT_EQ(Utils::GetUrlStore(""), "");
  Utils::OpenUrlStore("");
  Utils::OpenCrossPromoUrlStore("");
  // Still the two links from above, so an empty id opened nothing.
  EXPECT_EQ(sky::Platform::System().OpenedUrls().size(), 2u);
  // Three calls give three lines, each naming its own function. OpenUrlStore must therefore check
  // the id itself before it asks GetUrlStore, which would add a line of its own.
  EXPECT_EQ(log.Texts(sky::LogLevel::Error),
            (std::vector<std::string>{"Utils-GetUrlStore GooglePlayId is Empty",
                                      "Utils-OpenUrlStore GooglePlayId is Empty",
                                      "Utils-OpenCrossPromoUrlStore GooglePlayId is Empty"}));
}

TEST(Utils, UiSpacePutsAnElementOverTheWorldPoint) {
  sky::Engine engine;
  engine.System<sky::Input>().SetScreen(540, 960);  // half the reference: scale 0.5
  sky::SceneObject& cameraObject = engine.CreateObject("Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.SetLocalPosition({2, 1, -5});
  auto* camera = cameraObject.AddComponent<sky::Camera>();
  sky::SceneObject& canvasObject = engine.CreateObject("Canvas");
  auto* canvas = canvasObject.AddComponent<sky::Canvas>();
  sky::SceneObject& marker = engine.CreateObject("Marker", &canvasObject);
  auto* rect = marker.AddComponent<sky::RectTransform>();
  // With both anchors in the lower left corner, anchoredPosition is measured from there, as the UI
  // position is.
  rect->anchorMin = rect->anchorMax = {0, 0};
  engine.RunFrames(1, 0.02f);

  // The points differ in depth as well as in direction, so a conversion that ignored perspective
  // would fail. All lie in front of the camera at z = -5.
  for (const sky::Vec3 world : {sky::Vec3{2, 1, 10}, sky::Vec3{4, -1, 20}, sky::Vec3{-3, 6, 8}}) {
    const sky::Vec3 ui = Utils::WorldToUISpace(*canvas, world);
    EXPECT_EQ(ui.z, 0);
    rect->anchoredPosition = {ui.x, ui.y};
    const sky::Vec3 seen = camera->WorldToScreenPoint(world, 540, 960);  // from the top-left
    const sky::Vec2 centre = rect->ScreenRect().Center();
    EXPECT_NEAR(centre.x, seen.x, 1e-3f);
    // The camera measures y from the top and the element's rectangle from the bottom, so one is
    // turned over within the height of 960.
    EXPECT_NEAR(centre.y, 960 - seen.y, 1e-3f);
  }
  // Straight ahead is the middle of the canvas.
  const sky::Vec3 middle = Utils::WorldToUISpace(*canvas, {2, 1, 30});
  // The screen's middle is (270, 480) in pixels; divided by the scale of 0.5 that is (540, 960).
  EXPECT_NEAR(middle.x, 540, 1e-3f);
  EXPECT_NEAR(middle.y, 960, 1e-3f);
  // The same division turns (100, 50) into (200, 100), and the depth of 7 is dropped.
  EXPECT_EQ(Utils::ScreenToUISpace(*canvas, {100, 50, 7}), sky::Vec3(200, 100, 0));
}

TEST(Utils, GetFuncNameNamesTheCallingFunction) {
  EXPECT_EQ(Caller().Name(), "Name");
  EXPECT_EQ(FreeFunction(), "FreeFunction");
}

TEST(Utils, SmallHelpers) {
  sky::Mesh mesh;
  mesh.SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  const sky::Color red{1, 0, 0, 1};
  Utils::SetVertexColor(red, mesh);
  // One colour for each of the three vertices.
  EXPECT_EQ(mesh.Colors(), std::vector<sky::Color>(3, red));

  bool flag = false;
  Utils::ToggleBool(flag);
  EXPECT_TRUE(flag);
  Utils::ToggleBool(flag);
  EXPECT_FALSE(flag);

  // The length is the same whether the type is named or taken from a value; which value is passed
  // makes no difference. A state added to eGameState changes this number.
  EXPECT_EQ(Utils::GetEnumLength<eGameState>(), 7);
  EXPECT_EQ(Utils::GetEnumLength(eGameState::Paused), 7);

  std::optional<std::map<int, int*>> dic;
  // The optional is empty here, so the first call has to create the map. The second call finds an
  // entry and has to remove it.
  Utils::InitAndClearDic(dic);
  ASSERT_TRUE(dic);
  int one = 1;
  (*dic)[1] = &one;
  Utils::InitAndClearDic(dic);
  EXPECT_TRUE(dic->empty());
}

TEST(Utils, ClearNullRemovesEmptyEntriesAndTheDictionaryAlsoDestroyedObjects) {
  sky::Engine engine;
  sky::SceneObject& a = engine.CreateObject("a");
  sky::SceneObject& b = engine.CreateObject("b");
  sky::SceneObject& gone = engine.CreateObject("gone");

  std::vector<sky::SceneObject*> list{&a, nullptr, &b, nullptr};
  Utils::ClearNullInList(list);
  EXPECT_EQ(list, (std::vector<sky::SceneObject*>{&a, &b}));

  std::map<int, sky::Ref<sky::SceneObject>> dic{{1, &a}, {2, nullptr}, {3, &gone}, {4, &b}};
  // Destroyed after its reference went into the map, so entry 3 is not a plain null like entry 2
  // but has become empty since.
  engine.DestroyImmediate(gone);
  Utils::ClearNullInDic(dic);
  EXPECT_EQ(dic.size(), 2u);
  EXPECT_TRUE(dic.count(1) && dic.count(4));
  std::map<int, sky::Ref<sky::SceneObject>>* absent = nullptr;
  Utils::ClearNullInDic(absent);  // nothing to do, no crash
}

TEST(Utils, InstantiateResourcesObjectCopiesTheTemplateAtItsPath) {
  namespace fs = std::filesystem;
  const fs::path root =
      fs::path(::testing::TempDir()) / ("skyramp-utils-resources-" + std::to_string(::getpid()));
  fs::create_directories(root / "templates/Props");
  std::ofstream(root / "templates/Props/Crate.json")
      << R"({"objects": [{"id": 1, "name": "Crate"}, {"id": 2, "name": "Lid", "parent": 1}]})";
  sky::AssetPaths::SetRoot(root.string());
  // Templates are cached, so the cache is emptied once the root is set, and again at the end so
  // that later tests do not get a template from the deleted folder.
  sky::Templates::ClearCache();
  sky::Engine engine;
  ResourcesObject crate{"Assets/templates/Props/Crate.json", "Props/Crate"};
  sky::SceneObject* first = Utils::InstantiateResourcesObject(crate);
  sky::SceneObject* second = Utils::InstantiateResourcesObject(crate);
  ASSERT_TRUE(first && second);
  // Each call makes a separate copy, children included, rather than handing out one shared object.
  EXPECT_NE(first, second);
  EXPECT_EQ(first->Name(), "Crate");
  EXPECT_TRUE(first->Find("Lid"));

  sky::LogCapture log;
  EXPECT_EQ(Utils::InstantiateResourcesObject({"", "Props/None"}), nullptr);
  EXPECT_EQ(log.Texts(sky::LogLevel::Error).size(), 1u);
  sky::AssetPaths::ResetRoot();
  sky::Templates::ClearCache();
  fs::remove_all(root);
}

TEST(Utils, QuitApplicationAsksTheEngineToQuit) {
  sky::Engine engine;
  Utils::QuitApplication();
  // Quitting is only a request noted by the engine, which is why the test can go on and read it.
  EXPECT_TRUE(engine.QuitRequested());
}

}  // namespace
