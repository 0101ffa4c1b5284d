// The authored Main scene keeps its contract: tags, ground variants, the player car's
// references, the button bindings, the rivals, the cameras and the decorations.
#include <gtest/gtest.h>

#include <set>

#include "engine/assets/JsonAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/SplinePath.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/PathDriver.h"
#include "framework/ExtendedButton.h"
#include "framework/GameManager.h"
#include "framework/HapticManager.h"
#include "framework/Managers.h"
#include "framework/MenuManager.h"
#include "framework/MenuScreensRefs.h"
#include "framework/StorageManager.h"
#include "gameplay/AIController.h"
#include "gameplay/CameraController.h"
#include "gameplay/ClampRotation.h"
#include "gameplay/FieldEdge.h"
#include "gameplay/LevelLayouts.h"
#include "gameplay/PlayerController.h"
#include "gameplay/RunReferee.h"
#include "gameplay/ScoreObj.h"
#include "gameplay/SimpleRotator.h"
#include "gameplay/SimpleRotatorV2.h"
#include "gameplay/UVPanner.h"
#include "gameplay/UVPannerPerformance.h"
#include "gameplay/cube.h"

namespace {

// Loads the authored Main scene into a new engine for each fixture test and checks what play
// relies on: references that are set, tags and components that are present, objects that stand
// where they should. Tests of wiring and placement read the scene as loaded, while those of
// buttons and screen sizes run frames around each click or resize. The level order is tested as
// plain arithmetic without a scene. The test of the current level's layout builds its own engines,
// because the saved level has to be in the settings store before the scene loads.
struct MainScene : ::testing::Test {
  sky::Engine engine;
  void SetUp() override {
    sky::Log::SetConsoleEnabled(false);
    sky::InstallJsonAssets(engine);
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
  }
  PlayerController& Car() { return *engine.FindFirst<PlayerController>(true); }
  // The one component of that class in the scene, or none (a failure) if there are more.
  template <typename T>
  T* One() {
    // Finding none is a failure as well. The failure does not stop the test, so the caller gets
    // null and has to check it before use.
    const auto all = engine.FindAll<T>(true);
    EXPECT_EQ(all.size(), 1u);
    return all.size() == 1 ? all[0] : nullptr;
  }
};

// Every layout of the progression holds one field for the car to pick, its best tile at the
// field's origin (where the flight damping measures), tiles that freeze and tiles that do not.
TEST_F(MainScene, TheLayoutsEachHoldOneFieldWithItsBestTileAtTheOrigin) {
  LevelLayouts* layouts = One<LevelLayouts>();
  ASSERT_TRUE(layouts);
  ASSERT_GE(layouts->m_Layouts.size(), 12u);
  EXPECT_EQ(layouts->m_Player.Get(), &Car());
  std::set<std::string> names;
  for (const auto& layout : layouts->m_Layouts) {
    ASSERT_TRUE(layout);
    SCOPED_TRACE(layout->Name());
    names.insert(LevelLayouts::DisplayName(layout->Name()));
    sky::SceneObject* container = layout->Find("Fields");
    ASSERT_TRUE(container);
    ASSERT_EQ(container->ChildCount(), 1u);
    sky::SceneObject* variant = container->Child(0);
    EXPECT_FALSE(variant->IsActiveSelf());  // the car activates it at start-up
    // The field is inactive at this point, so the search has to include inactive objects or it
    // would find no tiles.
    std::vector<ScoreObj*> tiles = variant->GetComponentsInChildren<ScoreObj>(true);
    ASSERT_FALSE(tiles.empty());
    int exempt = 0, best = 0;
    float bestDistance = 1e9f;
    std::set<int> scores;
    for (ScoreObj* tile : tiles) {
      EXPECT_EQ(tile->Object().Tag(), "ScoreObj");
      EXPECT_TRUE(tile->Object().GetComponent<sky::BoxCollider>());
      // The flag adds 1 for each tile that has it set, so this counts them.
      exempt += tile->isKinematicObj;
      scores.insert(tile->scoreInt);
      // Strictly greater, so among tiles with the same top score the first one found is measured.
      // A field without a positive score leaves the distance at 1e9 and fails the check below.
      if (tile->scoreInt > best)
        best = tile->scoreInt, bestDistance = glm::length(tile->Object().LocalPosition());
    }
    EXPECT_GT(exempt, 0);
    // With three different scores, a later round that drops the lowest still leaves two to choose
    // between.
    EXPECT_GE(scores.size(), 3u);
    EXPECT_NEAR(bestDistance, 0, 0.2f);
  }
  EXPECT_EQ(names.size(), layouts->m_Layouts.size());  // each its own name
}

// Fixed order, then round after round; a later round leaves out the field's lowest tiles.
TEST(LevelLayoutsOrder, LevelsMeetTheLayoutsInOrderThenCycle) {
  struct Case {
    int level, index, round;
  };
  // Levels count from 1 and indices from 0. Level 26 of 12 layouts gives 25 % 12 = 1 for the index
  // and 25 / 12 = 2 for the round. Levels below 1 are expected to fall back to the first layout in
  // round 0.
  for (const Case c : {Case{1, 0, 0}, Case{12, 11, 0}, Case{13, 0, 1}, Case{26, 1, 2},
                       Case{0, 0, 0}, Case{-4, 0, 0}}) {
    const LevelLayouts::Pick pick = LevelLayouts::ForLevel(c.level, 12);
    EXPECT_EQ(pick.index, c.index) << c.level;
    EXPECT_EQ(pick.round, c.round) << c.level;
  }
  EXPECT_EQ(LevelLayouts::DisplayName("Layout_Runway"), "Runway");
}

TEST(LevelLayoutsScene, TheCurrentLevelsLayoutIsShownAndLaterRoundsAreHarder) {
  sky::Log::SetConsoleEnabled(false);
  // Both levels lead to index 1: (2 - 1) % 12 and (14 - 1) % 12, in rounds 0 and 1. This holds
  // only while the scene has exactly twelve layouts; with thirteen, level 14 would show the first
  // one.
  for (const int level : {2, 14}) {
    SCOPED_TRACE(level);
    sky::SettingsStore::ResetCurrent();
    // Stored before the engine loads the scene, so that the layout is chosen for this level. The
    // resets around it keep the level from reaching the next pass or another test.
    sky::SettingsStore::Current().SetInt("HighScoreLevel", level);
    sky::Engine engine;
    sky::InstallJsonAssets(engine);
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    engine.RunFrame(1.0f / 60);
    const LevelLayouts& layouts = *LevelLayouts::Instance();
    const sky::SceneObject* second = layouts.m_Layouts[1].Get();
    EXPECT_EQ(layouts.Current(), second);
    EXPECT_EQ(layouts.Round(), level > 12 ? 1 : 0);
    for (const auto& layout : layouts.m_Layouts)
      EXPECT_EQ(layout->IsActiveSelf(), layout.Get() == second) << layout->Name();
    const PlayerController& car = *PlayerController::Instance();
    ASSERT_TRUE(car.targetObj);
    EXPECT_TRUE(car.targetObj->IsChildOf(*second));
    EXPECT_TRUE(car.targetObj->IsActiveInHierarchy());
    std::set<int> shown, all;
    for (const ScoreObj* tile : car.targetObj->GetComponentsInChildren<ScoreObj>(true)) {
      // These sets hold distinct scores, not tiles, so several tiles worth the same count once.
      all.insert(tile->scoreInt);
      if (tile->Object().IsActiveInHierarchy()) shown.insert(tile->scoreInt);
    }
    // Round 1 hides one score value, and the largest, last in the ordered set, must still be
    // shown. With scores 10, 50 and 100, for example, 50 and 100 remain.
    EXPECT_EQ(shown.size(), level > 12 ? all.size() - 1 : all.size());
    EXPECT_EQ(*shown.rbegin(), *all.rbegin());
  }
  sky::SettingsStore::ResetCurrent();
}

TEST_F(MainScene, PlayerCarIsWiredToItsControls) {
  PlayerController& car = Car();
  EXPECT_TRUE(car.Gas && car.Open_parasuit && car.Close_parasuit && car.m_Joystick);
  EXPECT_TRUE(car.m_Rigidbody && car.m_CarController && car.ParachuteObj && car.Score);
  EXPECT_TRUE(car.buttonCanvasObj);
  EXPECT_EQ(&car.m_CarController->CenterOfMassObject(), car.m_CarController->centerOfMass.Get());
  EXPECT_GE(car.allPerasuitMat.size(), 3u);
  for (const auto& material : car.allPerasuitMat) EXPECT_TRUE(material);
  EXPECT_GE(car.allCameraAngles.size(), 2u);
  EXPECT_GT(car.rayDistance, 1);
  EXPECT_TRUE(car.ParachuteObj->GetComponent<sky::MeshRenderer>());

  int ramps = 0;
  for (sky::SceneObject* o : engine.FindWithTag("Ramp"))
    ramps += o->GetComponent<sky::BoxCollider>() != nullptr;
  EXPECT_GT(ramps, 3);
  EXPECT_FALSE(engine.FindWithTag("Ground").empty());
}

TEST_F(MainScene, TapToStartShowsTheCarsControlsAndStartsTheLevel) {
  engine.RunFrames(5, 1.0f / 60);
  PlayerController& car = Car();
  EXPECT_FALSE(car.buttonCanvasObj->IsActiveSelf());
  EXPECT_EQ(car.State, CarState::Default);
  sky::SceneObject* start = engine.FindObject("Tap To Start");
  ASSERT_TRUE(start);
  // The click is called directly, so this covers what the button is bound to and not whether a
  // finger can reach it.
  start->GetComponent<sky::Button>()->Click();
  engine.RunFrames(2, 1.0f / 60);
  EXPECT_TRUE(car.buttonCanvasObj->IsActiveSelf());
  EXPECT_EQ(car.State, CarState::Ramp);
  EXPECT_TRUE(car.Gas->Object().IsActiveInHierarchy());
}

TEST_F(MainScene, ReloadButtonBuildsAFreshRun) {
  engine.RunFrames(5, 1.0f / 60);
  engine.FindObject("Tap To Start")->GetComponent<sky::Button>()->Click();
  engine.RunFrames(2, 1.0f / 60);
  PlayerController* before = &Car();
  ASSERT_EQ(before->State, CarState::Ramp);
  // The id is copied before the reload, because the old car may be gone afterwards and a new one
  // could be given the same address.
  const std::uint64_t carId = before->Object().Id();
  engine.FindObject("Reload")->GetComponent<sky::Button>()->Click();
  engine.RunFrames(2, 1.0f / 60);
  PlayerController* after = PlayerController::Instance();
  ASSERT_TRUE(after);
  EXPECT_NE(after->Object().Id(), carId);
  EXPECT_EQ(after->State, CarState::Default);
  // SetUp made the first load and the button the second, so a click that loaded the scene twice
  // would fail here.
  EXPECT_EQ(engine.SceneLoadCount(), 2u);
}

TEST_F(MainScene, ManagersAreAuthoredWithTheirReferences) {
  auto* hub = One<Managers>();
  auto* storage = One<StorageManager>();
  auto* flow = One<GameManager>();
  auto* haptics = One<HapticManager>();
  auto* menus = One<MenuManager>();
  auto* registry = One<MenuScreensRefs>();
  // Stops the test here if a manager is missing or doubled, before the pointers are followed.
  ASSERT_TRUE(hub && storage && flow && haptics && menus && registry);
  EXPECT_EQ(hub->Storage.Get(), storage);
  EXPECT_EQ(hub->GameManager.Get(), flow);
  EXPECT_EQ(hub->HapticManager.Get(), haptics);
  // The singletons are the authored components, and the registry has filed itself.
  EXPECT_EQ(Managers::Instance(), hub);
  EXPECT_EQ(StorageManager::Instance(), storage);
  EXPECT_EQ(GameManager::Instance(), flow);
  EXPECT_EQ(MenuManagerBase::Instance(), menus);
  EXPECT_EQ(menus->MenuScreensRefs.Get(), registry);
}

TEST_F(MainScene, RivalsCamerasAndDecorations) {
  std::vector<AIController*> rivals = engine.FindAll<AIController>(true);
  ASSERT_GE(rivals.size(), 2u);
  std::set<const sky::SplinePath*> paths;
  for (AIController* ai : rivals) {
    ASSERT_TRUE(ai->m_Computer);
    EXPECT_TRUE(ai->Ai_car_controller);
    auto* driver = ai->Object().GetComponent<sky::PathDriver>();
    ASSERT_TRUE(driver);
    // The rival and its path driver each hold a reference to the path, and the two must agree.
    EXPECT_EQ(driver->path.Get(), ai->m_Computer.Get());
    paths.insert(ai->m_Computer.Get());
  }
  EXPECT_EQ(paths.size(), rivals.size());  // each on its own path

  EXPECT_TRUE(engine.FindFirst<sky::ChaseCamera>(true));
  CameraController* follow = engine.FindFirst<CameraController>(true);
  ASSERT_TRUE(follow);
  EXPECT_TRUE(follow->player && follow->player->Parent());

  std::set<eUpdateType> moments;
  for (SimpleRotator* r : engine.FindAll<SimpleRotator>(true)) moments.insert(r->UpdateType);
  // The rotators between them must use at least two different update moments, so that more than
  // one is exercised by the scene.
  EXPECT_GE(moments.size(), 2u);
  EXPECT_TRUE(engine.FindFirst<SimpleRotatorV2>(true));
  EXPECT_TRUE(engine.FindFirst<ClampRotation>(true));
  // The marker cube stands low and beside the play: outside every layout's marked edge and
  // clear of the ramps' lanes.
  const cube* marker = engine.FindFirst<cube>(true);
  ASSERT_TRUE(marker);
  const sky::Vec3 at = marker->Object().Position();
  EXPECT_LT(at.y, 3);
  EXPECT_GT(std::abs(at.x), 30);
  for (const auto& layout : One<LevelLayouts>()->m_Layouts) {
    sky::SceneObject* field = layout->Find("Fields")->Child(0);
    const bool wasActive = layout->IsActiveSelf();
    // The layout and its field are both switched on before the edge is measured. Afterwards the
    // field goes back to inactive, as it is authored, and the layout to whatever it was.
    layout->SetActive(true);
    field->SetActive(true);
    // The margin is read from the scene's own referee, so a change to it there is followed here.
    const auto edge = FieldEdge::Around(*field, RunReferee::Instance()->m_RunOffMargin);
    ASSERT_TRUE(edge);
    EXPECT_FALSE(edge->Contains(at)) << layout->Name();
    field->SetActive(false);
    layout->SetActive(wasActive);
  }
  UVPanner* banner = engine.FindFirst<UVPanner>(true);
  ASSERT_TRUE(banner);
  EXPECT_TRUE(banner->MeshHolder);
  UVPannerPerformance* water = engine.FindFirst<UVPannerPerformance>(true);
  ASSERT_TRUE(water);
  EXPECT_TRUE(water->Material);
}

}  // namespace

namespace {

// The in-play controls, at the phone sizes the game is laid out for: no two overlap (gas and the
// open and close buttons share a place, one shown at a time), and the joystick's knob stays on its
// base at full deflection in any direction.
TEST_F(MainScene, InPlayControlsNeverOverlap) {
  const sky::SceneObject* buttons = nullptr;
  engine.ForEachObject([&](sky::SceneObject& o) {
    if (o.Name() == "ButtonCanvas") buttons = &o;
  });
  ASSERT_TRUE(buttons);
  std::vector<const sky::SceneObject*> controls(buttons->Children().begin(),
                                                buttons->Children().end());
  engine.ForEachObject([&](sky::SceneObject& o) {
    // The score label is added to the button canvas's children so that it is compared with them
    // too. It must not be one of those children itself, or it would be listed twice and overlap
    // its own copy.
    if (o.Name() == "Score") controls.push_back(&o);
  });
  // Guards against a renamed or emptied canvas, where the loops below would pass with nothing to
  // compare.
  ASSERT_GE(controls.size(), 8u);
  // The car shows one of these at a time, under the right thumb.
  const std::set<std::string> sharedPlace = {"Gas", "Open_parasuit", "Close_parasuit"};
  // Three of these are 9:16 at different resolutions; 1080 by 2340 is a taller shape, 9:19.5.
  const std::pair<int, int> screens[] = {{540, 960}, {1080, 1920}, {1080, 2340}, {1440, 2560}};
  for (auto [w, h] : screens) {
    SCOPED_TRACE(::testing::Message() << w << "x" << h);
    engine.System<sky::Input>().SetScreen(w, h, 400);
    // A frame runs after the resize so that the rectangles read below belong to the new screen
    // size.
    engine.RunFrame(1 / 60.0f);
    const sky::Vec2 canvas =
        Car().buttonCanvasObj->GetComponent<sky::RectTransform>()->OwningCanvas()->Size();
    std::vector<std::pair<std::string, sky::Rect>> rects;
    for (const sky::SceneObject* control : controls) {
      const auto* rect = control->GetComponent<sky::RectTransform>();
      ASSERT_TRUE(rect) << control->Name();
      const sky::Rect r = rect->CanvasRect();
      // Such a surface would overlap each of the other controls, so it takes no part in the
      // comparison.
      if (r.size.x >= canvas.x && r.size.y >= canvas.y) continue;  // a full-screen input surface
      EXPECT_GE(r.min.x, 0) << control->Name();                    // on screen
      EXPECT_GE(r.min.y, 0) << control->Name();
      EXPECT_LE(r.Max().x, canvas.x + 0.01f) << control->Name();
      EXPECT_LE(r.Max().y, canvas.y + 0.01f) << control->Name();
      rects.emplace_back(control->Name(), r);
    }
    // Starting j after i compares each pair once and never a control with itself.
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        const auto& [a, ra] = rects[i];
        const auto& [b, rb] = rects[j];
        // Skipped only when both belong to the shared place; the gas button against the joystick
        // is still checked.
        if (sharedPlace.count(a) && sharedPlace.count(b)) continue;
        // Two rectangles are apart when one ends where the other begins, or earlier, along x or
        // along y. Spans 0 to 100 and 100 to 200 only touch and pass; 0 to 100 and 99 to 200
        // overlap if the other axis does too.
        const bool apart = ra.Max().x <= rb.min.x || rb.Max().x <= ra.min.x ||
                           ra.Max().y <= rb.min.y || rb.Max().y <= ra.min.y;
        EXPECT_TRUE(apart) << a << " overlaps " << b;
      }

    sky::Joystick* stick = Car().m_Joystick.Get();
    ASSERT_TRUE(stick && stick->handle);
    // Two spaces are in use: the knob is compared with its base in canvas units, while the finger
    // is placed in screen pixels.
    const sky::Rect base = stick->Object().GetComponent<sky::RectTransform>()->CanvasRect();
    const sky::Vec2 centre =
        stick->Object().GetComponent<sky::RectTransform>()->ScreenRect().Center();
    for (int degrees = 0; degrees < 360; degrees += 45) {
      const float a = glm::radians(static_cast<float>(degrees));
      sky::PointerEvent finger;
      finger.position = centre;
      stick->OnPointerDown(finger);
      // Pulls the finger 2000 pixels from the centre in each of eight directions, at 0 degrees to
      // centre + (2000, 0). However far the pull, the direction must come back with length 1.
      finger.position = centre + sky::Vec2(std::cos(a), std::sin(a)) * 2000.0f;
      stick->OnDrag(finger);
      const sky::Rect knob = stick->handle->CanvasRect();
      // The bounding boxes are compared, with 0.01 of slack for rounding.
      EXPECT_GE(knob.min.x, base.min.x - 0.01f) << degrees;
      EXPECT_GE(knob.min.y, base.min.y - 0.01f) << degrees;
      EXPECT_LE(knob.Max().x, base.Max().x + 0.01f) << degrees;
      EXPECT_LE(knob.Max().y, base.Max().y + 0.01f) << degrees;
      EXPECT_NEAR(glm::length(stick->Direction()), 1, 1e-3f) << degrees;
      // Released before the next angle, so that each direction starts from a new press at the
      // centre.
      stick->OnPointerUp(finger);
    }
  }
}

}  // namespace
