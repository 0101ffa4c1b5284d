// The decorative animators: start on enable, phase offsets, the reset back to the captured
// value, the blinker's own tween, and the tall-screen canvas switch.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "framework/GameManagerBase.h"
#include "ui/AnchorMover.h"
#include "ui/IphoneXDiagram.h"
#include "ui/Mover.h"
#include "ui/Rotator.h"
#include "ui/Scaler.h"
#include "ui/TextBlinker.h"

namespace {

using sky::Vec3;

// Events and time scale are static and outlive the engine member, so they are put back around each
// test. Otherwise a time scale of 0 left by one test would freeze the next.
struct AnimatorsTest : ::testing::Test {
  sky::Engine engine;
  void SetUp() override { GameManagerBase::ResetEvents(); }
  void TearDown() override {
    sky::Time::SetTimeScale(1);
    GameManagerBase::ResetEvents();
  }
  // An inactive object carrying T, so fields are set before creation and enable.
  template <class T>
  T& Add(const std::string& name, Vec3 position = {0, 0, 0}) {
    engine.BeginBatch();
    sky::SceneObject& o = engine.CreateObject(name);
    o.SetLocalPosition(position);
    // Being inactive keeps PlayOnEnable from firing until the test has filled in the fields and
    // calls SetActive(true).
    o.SetActive(false);
    T& t = *o.AddComponent<T>();
    engine.EndBatch();
    return t;
  }
  // Steps the engine in frames of 0.01 s. The added half rounds to the nearest count, so 0.5 s
  // gives 50 frames even if the product falls slightly short.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5f); ++i) engine.RunFrame(0.01f);
  }
};

TEST_F(AnimatorsTest, MoverBobsUpAndBackFromItsCapturedPositionEachTimeItIsEnabled) {
  Mover& mover = Add<Mover>("Buoy", {2, 5, 0});
  mover.PlayOnEnable = mover.IsRelative = true;
  mover.FinalPosition = {0, 1, 0};
  mover.LoopType = sky::LoopKind::BackAndForth;
  sky::SceneObject& o = mover.Object();
  o.SetActive(true);
  // Each pair is a further time step and the height expected after it. From 5 with a relative rise
  // of 1, the mover is at 5.5 after 0.5 s, 6 after 1 s, back at 5 after 2 s and at 6 again after 3
  // s.
  const std::vector<std::pair<float, float>> heights = {
      {0.5f, 5.5f}, {0.5f, 6}, {0.5f, 5.5f}, {0.5f, 5}, {1, 6}};
  for (const auto& [step, y] : heights) {
    Run(step);
    EXPECT_NEAR(o.Position().y, y, 0.02f);
  }
  EXPECT_FLOAT_EQ(o.Position().x, 2);
  o.SetActive(false);
  // Moved away while disabled, to show that enabling returns to the first captured position and
  // does not capture a new one.
  o.SetPosition({9, 9, 9});
  o.SetActive(true);
  EXPECT_EQ(o.Position(), Vec3(2, 5, 0));
  Run(0.5f);
  EXPECT_NEAR(o.Position().y, 5.5f, 0.02f);
}

TEST_F(AnimatorsTest, StartTimeIsAPhaseOffsetAndOneBehavesLikeZero) {
  // After 0.25 s a start of 0.5 has reached 0.5 + 0.25 = 0.75 of the way. A start of 1 wraps round
  // to the beginning and gives 0.25, just like 0.
  const std::vector<std::pair<float, float>> cases = {{0, 0.25f}, {1, 0.25f}, {0.5f, 0.75f}};
  for (const auto& [start, x] : cases) {
    Mover& mover = Add<Mover>("Slider");
    mover.FinalPosition = {1, 0, 0};
    mover.StartTime = start;
    mover.Object().SetActive(true);
    mover.StartAnimation();
    Run(0.25f);
    EXPECT_NEAR(mover.Object().Position().x, x, 0.02f) << "StartTime " << start;
  }
}

TEST_F(AnimatorsTest, RandomStartTimesGiveRotatorsDifferentPhases) {
  // A fixed seed makes the two random phases the same on every run, so the comparison cannot fail
  // by chance.
  sky::Random::Seed(7);
  engine.BeginBatch();
  sky::SceneObject& oa = engine.CreateObject("RandomA");
  sky::SceneObject& ob = engine.CreateObject("RandomB");
  oa.SetActive(false), ob.SetActive(false);
  Rotator* ra = oa.AddComponent<Rotator>();
  Rotator* rb = ob.AddComponent<Rotator>();
  ra->RandomStartTime = rb->RandomStartTime = true;
  ra->PlayOnEnable = rb->PlayOnEnable = true;
  ra->FinalLocalRotation = rb->FinalLocalRotation = {0, 0, 360};
  engine.EndBatch();
  // The phases are already drawn at creation, while both objects are still inactive.
  EXPECT_NE(ra->StartTime, rb->StartTime);
  EXPECT_GE(ra->StartTime, 0);
  EXPECT_LE(ra->StartTime, 1);
  oa.SetActive(true), ob.SetActive(true);
  Run(0.1f);
  EXPECT_GT(std::abs(oa.LocalEulerAngles().z - ob.LocalEulerAngles().z), 1);
}

TEST_F(AnimatorsTest, AGameResetPutsEveryAnimatorBackAndLeavesItStopped) {
  Mover& mover = Add<Mover>("Mover", {0, 1, 0});
  mover.FinalPosition = {0, 3, 0};
  Rotator& rotator = Add<Rotator>("Rotator");
  rotator.FinalLocalRotation = {0, 90, 0};
  Scaler& scaler = Add<Scaler>("Scaler");
  scaler.FinalScale = {2, 2, 2};
  // The element type is spelled out because the three pointers have different types, from which
  // none could be deduced.
  for (AnimatorBase* a : std::initializer_list<AnimatorBase*>{&mover, &rotator, &scaler}) {
    a->PlayOnEnable = true;
    // The shared Id lets the tweens of all three be counted together below.
    a->Id = 7;
    a->Object().SetActive(true);
  }
  Run(0.5f);
  EXPECT_EQ(sky::Tweens::CountById(7), 3);
  sky::Tweens::KillAllExcept({});  // the reset kills the tweens first
  GameManagerBase::OnGameReset.Invoke();
  // Running on after the reset would reveal an animator that had started itself again.
  Run(0.5f);
  EXPECT_EQ(mover.Object().Position(), Vec3(0, 1, 0));
  EXPECT_NEAR(rotator.Object().LocalEulerAngles().y, 0, 1e-3f);
  EXPECT_EQ(scaler.Object().LocalScale(), Vec3(1));
  EXPECT_EQ(sky::Tweens::Count(), 0);
  mover.StartAnimation();
  Run(0.5f);
  // A stopped animator can still be started by hand: halfway from 1 to 3 is 2.
  EXPECT_NEAR(mover.Object().Position().y, 2, 0.02f);
}

TEST_F(AnimatorsTest, ScalerCanRunOnRealTimeFromASetStartScale) {
  Scaler& scaler = Add<Scaler>("Pulse");
  scaler.SetInitialScaleStart = true;
  scaler.InitialScale = Vec3(0.5f);
  scaler.FinalScale = Vec3(1.5f);
  scaler.UpdateFrameIndependant = true;
  scaler.Object().SetActive(true);
  // Game time stands still from here on, so any change in scale must come from unscaled time.
  sky::Time::SetTimeScale(0);
  scaler.StartAnimation();
  EXPECT_EQ(scaler.Object().LocalScale(), Vec3(0.5f));
  Run(0.5f);
  // Halfway from 0.5 to 1.5 is 1.
  EXPECT_NEAR(scaler.Object().LocalScale().x, 1, 0.02f);
}

TEST_F(AnimatorsTest, AnchorMoverSlidesTheElementFromItsCapturedAnchor) {
  engine.BeginBatch();
  sky::SceneObject& o = engine.CreateObject("Arrow");
  o.SetActive(false);
  auto* rect = o.AddComponent<sky::RectTransform>();
  // Set inside the batch, so that this is the anchor the mover captures on creation.
  rect->anchoredPosition = {10, 20};
  AnchorMover* mover = o.AddComponent<AnchorMover>();
  mover->FinalPosition = {10, 120, 0};
  mover->PlayOnEnable = true;
  engine.EndBatch();
  o.SetActive(true);
  Run(0.5f);
  // Halfway from 20 to 120 is 70.
  EXPECT_NEAR(rect->anchoredPosition.y, 70, 0.5f);
  o.SetActive(false);
  EXPECT_NEAR(rect->anchoredPosition.y, 120, 0.5f);  // stopping completes the placement tween
  o.SetActive(true);
  // Enabling starts again from the captured anchor and not from the 120 left by the completed
  // tween.
  EXPECT_EQ(rect->anchoredPosition, sky::Vec2(10, 20));
}

TEST_F(AnimatorsTest, TextBlinkerTweensTheLabelSoThePlacementStopLeavesIt) {
  engine.BeginBatch();
  sky::SceneObject& o = engine.CreateObject("Tap To Start");
  o.SetActive(false);
  auto* label = o.AddComponent<sky::Label>();
  // Black differs from Initial, so the white seen after EndBatch must have been set by the
  // blinker.
  label->color = {0, 0, 0, 1};
  TextBlinker* blinker = o.AddComponent<TextBlinker>();
  blinker->Text = label;
  blinker->Initial = {1, 1, 1, 1};
  blinker->Final = {1, 1, 1, 0};
  engine.EndBatch();
  EXPECT_EQ(label->color, sky::Color(1, 1, 1, 1));  // set at once on creation
  o.SetActive(true);
  blinker->StartAnimation();
  blinker->StartAnimation();
  // Starting twice adds a second tween on the label and does not replace the first.
  EXPECT_EQ(sky::Tweens::CountByTarget(*label), 2);
  blinker->StopAnimation();
  // The tweens target the label and not the blinker's placement, so StopAnimation does not reach
  // them.
  EXPECT_EQ(sky::Tweens::CountByTarget(*label), 2);
  Run(0.5f);
  EXPECT_LT(label->color.a, 0.9f);
}

TEST_F(AnimatorsTest, IphoneXCanvasShowsOnlyAtTheTallPhoneRatio) {
  struct Case {
    int width, height;
    bool shown;
  };
  // Height over width, rounded to two places, decides: 2436/1125 and 2340/1080 both round to 2.17,
  // while 1920/1080 and 960/540 give 1.78.
  const std::vector<Case> cases = {
      {1125, 2436, true}, {1080, 2340, true}, {1080, 1920, false}, {540, 960, false}};
  for (const Case& c : cases)
    EXPECT_EQ(IphoneXDiagram::Matches(c.width, c.height, 2.165333f), c.shown)
        << c.width << "x" << c.height;
  EXPECT_FLOAT_EQ(IphoneXDiagram::RoundRatio(2.165333f), 2.17f);
  // 0.125 is exact in binary, so this is a true tie: 12.5 hundredths goes to the even 12.
  EXPECT_FLOAT_EQ(IphoneXDiagram::RoundRatio(0.125f), 0.12f);  // halves to even

  sky::SceneObject& root = engine.CreateObject("SafeArea");
  sky::SceneObject& child = engine.CreateObject("Notch", &root);
  auto* canvas = child.AddComponent<sky::Canvas>();
  root.AddComponent<IphoneXDiagram>();
  sky::Input& input = engine.System<sky::Input>();
  input.SetScreen(1080, 2340);
  // The canvas follows a new screen size only once a frame has run.
  engine.RunFrame(0.01f);
  EXPECT_TRUE(canvas->IsEnabled());
  input.SetScreen(1080, 1920);
  engine.RunFrame(0.01f);
  EXPECT_FALSE(canvas->IsEnabled());
}

}  // namespace
