/*
 * Checks tweens by advancing an Engine in small fixed frames and comparing the animated value with
 * one worked out by hand. The Tweens functions take no engine argument, so a test creates its
 * Engine before it starts a tween. Data flows from a getter, which supplies the start value,
 * through the ease and loop rules to a setter that writes the result back, while the returned
 * Tween handle is used to configure, steer or query the running tween. Most frames are 0.25 long
 * and most durations 1, so that linear results come out as exact quarters. Later tests cover
 * killing, jumping, destroyed targets and changes made from inside callbacks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"

namespace {

using sky::Ease;
using sky::Engine;
using sky::LoopKind;
using sky::Tween;
using sky::TweenClock;
namespace Tweens = sky::Tweens;

// A value with a getter and setter that counts the writes.
struct Value {
  // To() captures this in both lambdas, so a Value has to stay at the same address for as long as
  // its tween may run. Moving or copying it would leave the tween working on the old object.
  float v = 0;
  // Lets a test prove that nothing was written at all, which comparing v alone can't show when the
  // same value is written again.
  int writes = 0;
  Tween To(float end, float duration) {
    return Tweens::To([this] { return v; },
                      [this](float x) {
                        // Linear easing is set below so that progress equals elapsed time over
                        // duration. Tests that need another curve call SetEase again on the
                        // returned tween, and the later call wins.
                        v = x;
                        ++writes;
                      },
                      end, duration)
        .SetEase(Ease::Linear);
  }
};

TEST(Tween, RunsFromTheCurrentValueToTheEndAndCompletesOnce) {
  Engine engine;
  Value value{2};
  int completions = 0;
  Tween t = value.To(4, 1).OnComplete([&] { ++completions; });
  EXPECT_TRUE(t.IsActive());
  // A quarter of the way from 2 to 4 is 2 + 2 * 0.25 = 2.5.
  engine.RunFrame(0.25f);
  EXPECT_FLOAT_EQ(value.v, 2.5f);
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
  engine.RunFrames(3, 0.25f);
  EXPECT_FLOAT_EQ(value.v, 4);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(Tweens::Count(), 0);

  // A finished tween's handle is inert.
  const int writes = value.writes;
  // None of these calls may reach the value or fire the callback again. The write count is
  // compared because Goto and Kill(true) could otherwise rewrite values without leaving a trace.
  t.Goto(0.5f);
  t.Kill(true);
  t.SetEase(Ease::OutQuad).SetLoops(3);
  engine.RunFrames(4, 0.25f);
  EXPECT_EQ(value.writes, writes);
  EXPECT_EQ(completions, 1);
}

TEST(Tween, StartValueIsReadWhenTheDelayIsOver) {
  Engine engine;
  Value value{0};
  // The three frames after the start is read use up the delay and then a quarter of the duration.
  // OutQuad at 0.25 is 0.4375, so the value is 6 + 4 * 0.4375 = 7.75; a start captured at creation
  // would have given 4.375.
  value.To(10, 1).SetDelay(0.5f).SetEase(Ease::OutQuad);
  engine.RunFrame(0.25f);
  EXPECT_EQ(value.writes, 0);
  value.v = 6;             // set by someone else while the tween waits
  engine.RunFrame(0.25f);  // the delay ends: starts from 6
  engine.RunFrame(0.25f);
  EXPECT_NEAR(value.v, 6 + 4 * sky::EaseValue(Ease::OutQuad, 0.25f), 1e-4);
  engine.RunFrames(3, 0.25f);
  EXPECT_FLOAT_EQ(value.v, 10);
}

TEST(Tween, FromToRelativeAndTypedValues) {
  Engine engine;
  // FromTo has no getter, so the 100 must play no part: halfway between 1 and 3 is 2.
  float a = 100;
  Tweens::FromTo([&](float x) { a = x; }, 1.0f, 3.0f, 1.0f).SetEase(Ease::Linear);
  float r = 5;
  // With SetRelative the 2 is an offset from the start value, so the tween ends at 5 + 2 = 7 and
  // passes 6 halfway.
  Tweens::To([&] { return r; }, [&](float x) { r = x; }, 2.0f, 1.0f)
      .SetRelative()
      .SetEase(Ease::Linear);
  sky::Color c{0, 0, 0, 1};
  Tweens::To([&] { return c; }, [&](const sky::Color& x) { c = x; }, sky::Color{1, 0.5f, 0, 0},
             1.0f)
      .SetEase(Ease::Linear);
  sky::Vec2 v2{0, 0};
  Tweens::To([&] { return v2; }, [&](sky::Vec2 x) { v2 = x; }, sky::Vec2(2, -2), 1.0f)
      .SetEase(Ease::Linear);
  sky::Quat q = sky::Math::kIdentity;
  const sky::Quat end = sky::Math::AngleAxis(90, sky::Math::kUp);
  Tweens::To([&] { return q; }, [&](sky::Quat x) { q = x; }, end, 1.0f).SetEase(Ease::Linear);

  engine.RunFrame(0.25f);
  engine.RunFrame(0.25f);
  EXPECT_FLOAT_EQ(a, 2);
  EXPECT_FLOAT_EQ(r, 6);
  EXPECT_EQ(c, (sky::Color{0.5f, 0.25f, 0, 0.5f}));
  EXPECT_EQ(v2, sky::Vec2(1, -1));
  EXPECT_NEAR(sky::Math::Angle(q, sky::Math::AngleAxis(45, sky::Math::kUp)), 0, 0.01);
  engine.RunFrames(2, 0.25f);
  EXPECT_FLOAT_EQ(r, 7);
  EXPECT_NEAR(sky::Math::Angle(q, end), 0, 0.01);
}

TEST(Tween, LoopKinds) {
  struct Case {
    LoopKind kind;
    int loops;
    // Value expected at 1.5 seconds, where one cycle is complete and the second is half done.
    // Restart gives 1.5 on the way up, BackAndForth 1.5 on the way down, and Incremental 2.5
    // because its second cycle runs from 2 to 3.
    float atHalfOfSecondCycle;
    // An even number of BackAndForth cycles finishes at the start value 1, an odd number at the
    // end value 2.
    float atEnd;
  } cases[] = {
      {LoopKind::Restart, 2, 1.5f, 2},
      {LoopKind::BackAndForth, 2, 1.5f, 1},
      {LoopKind::BackAndForth, 3, 1.5f, 2},
      {LoopKind::Incremental, 2, 2.5f, 3},
  };
  for (const Case& c : cases) {
    // Combines kind and loop count into one number, so a failure message tells which row it came
    // from.
    SCOPED_TRACE(static_cast<int>(c.kind) * 10 + c.loops);
    Engine engine;
    Value value{1};
    Tween t = value.To(2, 1).SetLoops(c.loops, c.kind);
    engine.RunFrames(6, 0.25f);
    EXPECT_FLOAT_EQ(value.v, c.atHalfOfSecondCycle);
    EXPECT_EQ(t.CompletedCycles(), 1);
    // Brings the total to 4 seconds, past the longest case of three one-second cycles, so every
    // row must have ended.
    engine.RunFrames(10, 0.25f);
    EXPECT_FLOAT_EQ(value.v, c.atEnd);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST(Tween, ForeverLoopsKeepRunningAndABigStepCrossesSeveralCycles) {
  Engine engine;
  Value value{0};
  Tween t = value.To(1, 0.1f).SetLoops(-1, LoopKind::Incremental);
  engine.RunFrame(0.25f);  // two and a half cycles
  EXPECT_NEAR(value.v, 2.5f, 1e-4);
  // Another 50 seconds are 500 cycles of 0.1, each adding 1 to the 2.5 already reached. The
  // tolerance is wider than above because rounding errors add up over that many steps.
  engine.RunFrames(200, 0.25f);
  EXPECT_TRUE(t.IsActive());
  EXPECT_NEAR(value.v, 502.5f, 0.05);
}

TEST(Tween, ZeroLengthTweensEndAtTheirFirstStep) {
  Engine engine;
  Value once{0}, forever{0};
  int done = 0;
  Tween t = once.To(3, 0).OnComplete([&] { ++done; });
  // An endless loop of zero-length cycles can't be finished by using up the frame's time, so the
  // step must still return. The tween holds its end value 5 and stays alive, which is why the
  // count below is 1.
  forever.To(5, 0).SetLoops(-1);
  t.SetDelay(-1);  // a negative delay is no delay
  EXPECT_FLOAT_EQ(once.v, 0);
  engine.RunFrame(0.01f);
  EXPECT_FLOAT_EQ(once.v, 3);
  EXPECT_EQ(done, 1);
  engine.RunFrames(3, 0.01f);
  EXPECT_FLOAT_EQ(forever.v, 5);
  EXPECT_EQ(Tweens::Count(), 1);
}

TEST(Tween, GameTimeStopsWithTheTimeScaleRealTimeDoesNot) {
  Engine engine;
  Value game{0}, real{0};
  game.To(1, 1);
  real.To(1, 1).SetRealTime();
  bool gameCall = false, realCall = false;
  Tweens::DelayedCall(0.5f, [&] { gameCall = true; });
  // The final true selects real time, so this call fires after two frames of 0.25 although the
  // time scale is 0.
  Tweens::DelayedCall(
      0.5f, [&] { realCall = true; }, true);
  engine.Time().timeScale = 0;
  engine.RunFrames(2, 0.25f);
  EXPECT_FLOAT_EQ(game.v, 0);
  EXPECT_FLOAT_EQ(real.v, 0.5f);
  EXPECT_FALSE(gameCall);
  EXPECT_TRUE(realCall);
  // At double speed one 0.25 frame is worth 0.5 of game time, which takes the game tween halfway
  // and makes the delayed game call due.
  engine.Time().timeScale = 2;
  engine.RunFrame(0.25f);
  EXPECT_FLOAT_EQ(game.v, 0.5f);
  EXPECT_TRUE(gameCall);
}

// Records the value as seen by the after-tick moment.
struct AfterTickProbe : sky::Component {
  // Must be set before the first frame runs, since OnAfterTick dereferences it without a check.
  float* watched = nullptr;
  // Starts outside the 0 to 1 range of the tweens, so a probe that never ran can't pass for one
  // that saw a real value.
  float seen = -1;
  void OnAfterTick() override { seen = *watched; }
};

TEST(Tween, ClocksAdvanceAtTheirOwnSteps) {
  Engine engine;
  Value frame{0}, after{0}, physics{0}, manual{0};
  frame.To(1, 1);
  after.To(1, 1).SetClock(TweenClock::AfterTick);
  physics.To(1, 1).SetClock(TweenClock::Physics);
  manual.To(1, 1).SetClock(TweenClock::Manual);
  auto* probe = engine.CreateObject("probe").AddComponent<AfterTickProbe>();
  probe->watched = &after.v;
  auto* frameProbe = engine.CreateObject("probe2").AddComponent<AfterTickProbe>();
  frameProbe->watched = &frame.v;
  engine.RunFrame(0.05f);  // first ticks only
  engine.RunFrame(0.05f);
  EXPECT_FLOAT_EQ(frame.v, 0.1f);
  EXPECT_FLOAT_EQ(frameProbe->seen, 0.1f);  // frame tweens are done before the after-ticks
  EXPECT_FLOAT_EQ(after.v, 0.1f);
  EXPECT_FLOAT_EQ(probe->seen, 0.05f);  // after-tick tweens come after them
  EXPECT_NEAR(physics.v, 0.1f, 1e-5);   // five fixed steps of 0.02
  EXPECT_FLOAT_EQ(manual.v, 0);
  Tweens::AdvanceManual(0.3f);
  EXPECT_FLOAT_EQ(manual.v, 0.3f);
}

TEST(Tween, ARunningTweenCanChangeItsClock) {
  Engine engine;
  Value value{0}, other{0};
  Tween t = value.To(1, 1);
  engine.RunFrame(0.25f);
  // Moved from inside a step: it leaves the frame list and keeps its progress.
  other.To(1, 0.25f).OnComplete([&] { t.SetClock(TweenClock::Manual); });
  engine.RunFrame(0.25f);
  EXPECT_FLOAT_EQ(value.v, 0.5f);
  engine.RunFrames(2, 0.25f);
  EXPECT_FLOAT_EQ(value.v, 0.5f);
  Tweens::AdvanceManual(0.25f);
  EXPECT_FLOAT_EQ(value.v, 0.75f);
  EXPECT_TRUE(t.IsActive());
  t.SetClock(TweenClock::Frame);
  engine.RunFrame(0.25f);
  EXPECT_FLOAT_EQ(value.v, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST(Tween, KillWithAndWithoutCompleting) {
  Engine engine;
  Value a{0}, b{0};
  int aDone = 0, bDone = 0;
  Tween ta = a.To(1, 1).OnComplete([&] { ++aDone; });
  // The delay is far longer than the test, so b can only reach 1 through Kill(true), never by
  // running.
  Tween tb = b.To(1, 1).SetDelay(5).OnComplete([&] { ++bDone; });
  engine.RunFrame(0.25f);
  ta.Kill();
  tb.Kill(true);  // still in its delay: jumps to the end all the same
  EXPECT_FLOAT_EQ(a.v, 0.25f);
  EXPECT_EQ(aDone, 0);
  EXPECT_FLOAT_EQ(b.v, 1);
  EXPECT_EQ(bDone, 1);
  EXPECT_FALSE(ta.IsActive());
  engine.RunFrame(0.25f);
  EXPECT_FLOAT_EQ(a.v, 0.25f);

  Value loop{0};
  // An endless loop has no final value to jump to, so completing it finishes the cycle it is in.
  // After 1.5 seconds it is on the way back, and that cycle ends at 0.
  loop.To(1, 1).SetLoops(-1, LoopKind::BackAndForth);
  engine.RunFrames(6, 0.25f);  // on the way back
  Tweens::KillAll(true);
  EXPECT_FLOAT_EQ(loop.v, 0);
}

TEST(Tween, KillAllExceptSparesOnlyTheListedIntegerIds) {
  Engine engine;
  Value spared1{0}, spared2{0}, other{0}, none{0}, object{0};
  spared1.To(1, 1).SetId(-90);
  spared2.To(1, 1).SetId(1);
  other.To(1, 1).SetId(-80);
  none.To(1, 1);
  int owner = 0;
  object.To(1, 1).SetId(&owner);
  bool delayedRan = false;
  Tweens::DelayedCall(
      0.3f, [&] { delayedRan = true; }, true);
  engine.RunFrame(0.25f);
  const std::vector<int> keep{-100, -90, 1};
  // Four go: the id -80, the tween without an id, the one whose id is a pointer, and the delayed
  // call. The -100 in the list matches nothing and does no harm.
  EXPECT_EQ(Tweens::KillAllExcept(keep), 4);
  engine.RunFrame(0.25f);
  EXPECT_FLOAT_EQ(spared1.v, 0.5f);
  EXPECT_FLOAT_EQ(spared2.v, 0.5f);
  EXPECT_FLOAT_EQ(other.v, 0.25f);
  EXPECT_FLOAT_EQ(none.v, 0.25f);
  EXPECT_FLOAT_EQ(object.v, 0.25f);
  EXPECT_FALSE(delayedRan);
  EXPECT_EQ(Tweens::Count(), 2);
}

TEST(Tween, KillByIdObjectIdAndTarget) {
  Engine engine;
  Value a{0}, b{0}, c{0}, d{0};
  // Both ints hold 0, so only their addresses tell the two ids apart.
  int toggle = 0, otherToggle = 0;
  a.To(1, 1).SetId(7);
  b.To(1, 1).SetId(&toggle);
  c.To(1, 1).SetId(&otherToggle);
  sky::SceneObject& knob = engine.CreateObject("knob");
  d.To(1, 1).SetTarget(knob);
  // LocalMove makes the object its target by itself, which is why CountByTarget finds two tweens
  // while SetTarget is called for one.
  Tweens::LocalMove(knob, sky::Vec3(1, 0, 0), 1).SetEase(Ease::Linear);
  auto& system = Tweens::System();
  EXPECT_EQ(system.CountById(7), 1);
  EXPECT_EQ(system.CountById(&toggle), 1);
  EXPECT_EQ(system.CountByTarget(knob), 2);

  EXPECT_EQ(Tweens::KillById(7), 1);
  EXPECT_EQ(Tweens::KillById(&toggle), 1);
  EXPECT_EQ(Tweens::KillById(8), 0);
  EXPECT_EQ(Tweens::KillByTarget(knob, true), 2);
  EXPECT_FLOAT_EQ(d.v, 1);
  EXPECT_EQ(knob.LocalPosition(), sky::Vec3(1, 0, 0));
  EXPECT_EQ(Tweens::Count(), 1);  // the other toggle's
  engine.RunFrame(0.25f);
  EXPECT_FLOAT_EQ(a.v, 0);
  EXPECT_FLOAT_EQ(c.v, 0.25f);
}

TEST(Tween, GotoJumpsAcrossCyclesThenPlaysOrPauses) {
  Engine engine;
  Value value{0};
  Tween t = value.To(1, 1).SetLoops(-1, LoopKind::BackAndForth).SetDelay(3);
  // Time 1.25 is one full cycle up plus 0.25 down, hence 1 - 0.25 = 0.75.
  t.Goto(1.25f);  // the delay is skipped; a quarter of the way back
  EXPECT_FLOAT_EQ(value.v, 0.75f);
  engine.RunFrame(0.25f);
  EXPECT_FLOAT_EQ(value.v, 0.5f);
  // The value is 0.5 at both time 0.5 and time 1.5. Rising to 0.75 after Play() shows that the
  // jump went back to the first cycle; from 1.5 it would fall to 0.25.
  t.Goto(0.5f, false);
  engine.RunFrame(0.25f);
  EXPECT_FLOAT_EQ(value.v, 0.5f);
  EXPECT_FALSE(t.IsPlaying());
  t.Play();
  engine.RunFrame(0.25f);
  EXPECT_FLOAT_EQ(value.v, 0.75f);

  Value inc{0};
  int done = 0;
  Tween ti = inc.To(1, 1).SetLoops(3, LoopKind::Incremental).OnComplete([&] { ++done; });
  ti.Goto(2.5f);
  EXPECT_FLOAT_EQ(inc.v, 2.5f);
  ti.Goto(9);  // past the end
  EXPECT_FLOAT_EQ(inc.v, 3);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(ti.IsActive());
}

TEST(Tween, PauseHoldsTheValue) {
  Engine engine;
  Value value{0};
  Tween t = value.To(1, 1);
  engine.RunFrame(0.25f);
  t.Pause();
  engine.RunFrames(8, 0.25f);
  EXPECT_FLOAT_EQ(value.v, 0.25f);
  EXPECT_TRUE(t.IsActive());
  t.Play();
  engine.RunFrame(0.25f);
  EXPECT_FLOAT_EQ(value.v, 0.5f);
}

struct Holder : sky::Component {
  float v = 0;
};

TEST(Tween, DestroyedTargetStopsTheTweenSilently) {
  Engine engine;
  sky::SceneObject& object = engine.CreateObject("mover");
  auto* holder = engine.CreateObject("holder").AddComponent<Holder>();
  int calls = 0;
  Tween move = Tweens::Move(object, sky::Vec3(0, 5, 0), 1).OnComplete([&] { ++calls; });
  // The lambdas hold a raw pointer, so SetTarget is what ties the tween to the component's
  // lifetime. Without it the setter would go on writing through the pointer after the component is
  // destroyed.
  Tween field = Tweens::To([holder] { return holder->v; },
                           [holder, &calls](float x) {
                             holder->v = x;
                             ++calls;
                           },
                           1.0f, 1.0f)
                    .SetTarget(*holder)
                    .OnComplete([&] { ++calls; });
  engine.RunFrame(0.25f);
  // The first frame called the setter, so the counter is cleared to catch only what happens after
  // the destruction.
  calls = 0;
  engine.Destroy(object);
  engine.DestroyImmediate(*holder);
  engine.RunFrames(8, 0.25f);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(field.IsActive());
  EXPECT_EQ(Tweens::Count(), 0);
}

// Completing by hand is no way around a destroyed target: the end value would be written
// into a gone object and the callback would act for it.
TEST(Tween, CompletingATweenWhoseTargetIsGoneRunsNoSetterAndNoCallback) {
  struct Case {
    const char* how;
    // A plain function pointer, so the lambdas can't capture anything. They reach the tween
    // through the handle, through the id 7 set below, or by killing all.
    void (*complete)(Tween&);
  };
  const Case cases[] = {
      {"Kill(true)", [](Tween& t) { t.Kill(true); }},
      {"Complete()", [](Tween& t) { t.Complete(); }},
      {"KillById(id, true)", [](Tween&) { Tweens::KillById(7, true); }},
      {"KillAll(true)", [](Tween&) { Tweens::KillAll(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Engine engine;
    auto* holder = engine.CreateObject("holder").AddComponent<Holder>();
    int writes = 0, done = 0;
    Tween t = Tweens::To([holder] { return holder->v; },
                         [holder, &writes](float x) {
                           holder->v = x;
                           ++writes;
                         },
                         1.0f, 1.0f)
                  .SetTarget(*holder)
                  .SetId(7)
                  .OnComplete([&] { ++done; });
    engine.RunFrame(0.25f);
    writes = 0;
    engine.DestroyImmediate(*holder);
    c.complete(t);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST(Tween, CallbacksMayStartAndKillTweens) {
  Engine engine;
  Value a{0}, b{0}, chained{0};
  Tween tb = b.To(1, 10);
  a.To(1, 0.5f).OnComplete([&] {
    // By now b has had two steps, 0.5 of its 10 seconds, so it stays at 0.05.
    tb.Kill();
    chained.To(2, 0.5f);
    Tweens::KillById(99);
  });
  engine.RunFrames(2, 0.25f);
  EXPECT_FLOAT_EQ(a.v, 1);
  EXPECT_FALSE(tb.IsActive());
  EXPECT_FLOAT_EQ(chained.v, 0);  // starts with the next step
  engine.RunFrame(0.25f);
  EXPECT_FLOAT_EQ(chained.v, 1);
  EXPECT_FLOAT_EQ(b.v, 0.05f);

  // A completion callback that kills everything else, while many end in the same step.
  std::vector<Value> values(20);
  int done = 0;
  for (Value& v : values)
    v.To(1, 0.25f).OnComplete([&] {
      ++done;
      // The first callback completes the other tweens, whose callbacks call KillAll again while it
      // is still running. A total of exactly 20 shows that no tween completes twice and none is
      // skipped.
      Tweens::KillAll(true);
    });
  engine.RunFrame(0.25f);
  EXPECT_EQ(done, 20);
  EXPECT_EQ(Tweens::Count(), 0);
}

TEST(Tween, HandleOutlivesItsEngine) {
  Tween old;
  {
    Engine engine;
    Value value;
    old = value.To(1, 1);
  }
  EXPECT_FALSE(old.IsActive());
  old.Kill(true);
  Engine engine;
  Value value;
  Tween fresh = value.To(1, 1);  // likely the same slot in a new system
  EXPECT_FALSE(old.IsActive());
  // A stale handle must not match a tween of the new engine, even if both refer to the same slot.
  old.Kill();
  EXPECT_TRUE(fresh.IsActive());
}

TEST(Tween, SceneObjectHelpers) {
  Engine engine;
  sky::SceneObject& parent = engine.CreateObject("parent");
  parent.SetPosition({10, 0, 0});
  sky::SceneObject& child = engine.CreateObject("child", &parent);
  Tweens::LocalMove(child, {0, 2, 0}, 1).SetEase(Ease::Linear);
  Tweens::Scale(parent, 3, 1).SetEase(Ease::Linear);
  sky::SceneObject& spinner = engine.CreateObject("spinner");
  // A full turn ends in the orientation it began in, so blending between the two end rotations
  // would not move at all. The checks at 180 and 270 degrees show that the angle itself is
  // animated.
  Tweens::RotateBy(spinner, {0, 360, 0}, 1).SetEase(Ease::Linear);
  engine.RunFrame(0.25f);
  engine.RunFrame(0.25f);
  EXPECT_EQ(child.LocalPosition(), sky::Vec3(0, 1, 0));
  EXPECT_EQ(parent.LocalScale(), sky::Vec3(2));
  EXPECT_NEAR(spinner.LocalEulerAngles().y, 180, 0.01);
  engine.RunFrame(0.25f);
  EXPECT_NEAR(spinner.LocalEulerAngles().y, 270, 0.01);

  sky::SceneObject& mover = engine.CreateObject("mover");
  Tweens::Move(mover, {4, 0, 0}, 1).SetLoops(2, LoopKind::BackAndForth);
  Tweens::Rotate(mover, sky::Math::AngleAxis(90, sky::Math::kRight), 1);
  // Two seconds cover both one-second cycles of the move, which brings it back to the origin,
  // while the single rotation ends at 90 and stays there.
  engine.RunFrames(8, 0.25f);
  EXPECT_EQ(mover.Position(), sky::Vec3(0));
  EXPECT_NEAR(mover.EulerAngles().x, 90, 0.01);
}

}  // namespace
