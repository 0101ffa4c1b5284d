/*
 * Checks the game's saved values by running StorageManager on a settings store that is emptied
 * around each test. Launch stands for a program start: it replaces the manager but keeps the
 * store, so persistent values carry over while session values begin again. Tests act through the
 * manager's setters and read back through its getters or straight from the store by key. Values
 * that must be in place when the manager wakes are written to the store before Launch.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/store/SettingsStore.h"
#include "framework/SettingsBool.h"
#include "framework/StorageManager.h"

namespace {

class StorageManagerTest : public testing::Test {
 protected:
  // The current store is static, so it is reset on both sides: nothing from an earlier test leaks
  // in and nothing from this one leaks out.
  void SetUp() override { sky::SettingsStore::ResetCurrent(); }
  void TearDown() override { sky::SettingsStore::ResetCurrent(); }

  // A new program run on the same store: the manager is created with its scene.
  StorageManager& Launch() {
    // The old manager has to go first. While it is registered, a new one would count as a
    // duplicate and have its object destroyed. References from an earlier Launch dangle after
    // this.
    if (StorageManager* old = engine.FindFirst<StorageManager>())
      engine.DestroyImmediate(old->Object());
    // Outside a batch the component wakes during AddComponent, so the launch is already counted
    // when the reference is returned.
    return *engine.CreateObject("Storage").AddComponent<StorageManager>();
  }
  sky::SettingsStore& Store() { return sky::SettingsStore::Current(); }

  sky::Engine engine;
  sky::LogCapture log;
};

TEST_F(StorageManagerTest, FreshInstallThenSecondLaunch) {
  StorageManager& first = Launch();
  EXPECT_EQ(first.GetGameLaunchCount(), 1);
  EXPECT_TRUE(first.GetIsFirstLaunch());
  EXPECT_EQ(first.GetHighScoreLevel(), 1);
  EXPECT_TRUE(first.GetIsVibrationOn());
  EXPECT_FALSE(first.GetIsSFXMuted());
  EXPECT_FALSE(first.GetIsMusicMuted());
  EXPECT_TRUE(first.GetIsFirstAttempt());
  EXPECT_EQ(first.GetCurrentLevel(), 0);

  // From here on the reference named first points to a destroyed manager and must not be used.
  StorageManager& second = Launch();
  EXPECT_EQ(second.GetGameLaunchCount(), 2);
  EXPECT_FALSE(second.GetIsFirstLaunch());
  EXPECT_EQ(Store().GetInt("GameLaunchCount"), 2);
  EXPECT_TRUE(log.Texts().empty());
}

TEST_F(StorageManagerTest, InstanceCreatedOnDemandCountsTheLaunch) {
  StorageManager* storage = StorageManager::Instance();
  ASSERT_NE(storage, nullptr);
  EXPECT_EQ(storage->Object().Name(), "[Singleton] StorageManager");
  EXPECT_EQ(storage->GetGameLaunchCount(), 1);
}

TEST_F(StorageManagerTest, CurrentLevelClearsAttemptsOnChangeAndOnlyRaisesTheHighestLevel) {
  StorageManager& storage = Launch();
  // Written straight to the store, so attempts can be given a value without going through the
  // session counters.
  Store().SetInt("CurrentLevelAttempts", 4);
  storage.SetCurrentLevel(0);  // the value it already has
  EXPECT_EQ(storage.GetCurrentLevelAttempts(), 4);

  Store().SetInt("HighScoreLevel", 3);
  // Going from 0 to 5 is a change, so the 4 attempts are cleared, and 5 exceeds the stored 3, so
  // the highest level follows.
  storage.SetCurrentLevel(5);
  EXPECT_EQ(storage.GetCurrentLevelAttempts(), 0);
  EXPECT_EQ(Store().GetInt("HighScoreLevel"), 5);

  Store().SetInt("CurrentLevelAttempts", 2);
  storage.SetCurrentLevel(5);
  EXPECT_EQ(storage.GetCurrentLevelAttempts(), 2);
  // Moving down from 5 to 2 also clears the attempts, but the highest level stays at 5.
  storage.SetCurrentLevel(2);
  EXPECT_EQ(storage.GetCurrentLevel(), 2);
  EXPECT_EQ(storage.GetHighScoreLevel(), 5);
  EXPECT_EQ(storage.GetCurrentLevelAttempts(), 0);
}

TEST_F(StorageManagerTest, CurrentScoreRaisesHighScoreOnlyWhenExceeded) {
  StorageManager& storage = Launch();
  storage.SetCurrentScore(30);
  storage.SetCurrentScore(10);
  EXPECT_EQ(storage.GetCurrentScore(), 10);
  EXPECT_EQ(storage.GetHighScore(), 30);
}

TEST_F(StorageManagerTest, SessionCountersStepThePersistentOnesOncePerRaise) {
  StorageManager& storage = Launch();
  // A raise from 0 to 3 is one raise, so the persistent counters go up by 1 and not by 3.
  storage.SetGameOverSessionAttempts(3);
  EXPECT_EQ(storage.GetCurrentLevelAttempts(), 1);
  EXPECT_EQ(storage.GetTotalAttempts(), 1);
  EXPECT_FALSE(storage.GetIsFirstAttempt());
  // Lowering the session counter is no raise and leaves the persistent counters alone.
  storage.SetGameOverSessionAttempts(0);
  EXPECT_EQ(storage.GetGameOverSessionAttempts(), 0);
  EXPECT_EQ(storage.GetCurrentLevelAttempts(), 1);
  EXPECT_EQ(storage.GetTotalAttempts(), 1);

  // The first-attempt flag depends on the session, so it is true again although TotalAttempts is
  // still 1 in the store.
  StorageManager& next = Launch();
  EXPECT_TRUE(next.GetIsFirstAttempt());
  next.SetGameWonSessionAttempts(2);
  // Setting 2 again is not a raise, so the total number of wins stays at 1.
  next.SetGameWonSessionAttempts(2);
  EXPECT_EQ(next.GetTotalGameWins(), 1);
  EXPECT_FALSE(next.GetIsFirstAttempt());
}

// Frame counts start at 1: framesToFirstStep is the frame in which the counter first drops,
// framesToZero the one in which it reaches 0.
struct CountDownCase {
  float frameTime;  // game time per frame
  int framesToFirstStep;
  int framesToZero;
};

class StorageCountDownTest : public StorageManagerTest,
                             public testing::WithParamInterface<CountDownCase> {};

TEST_P(StorageCountDownTest, StepsOncePerSecondOfGameTimeDroppingTheExcess) {
  const CountDownCase c = GetParam();
  StorageManager& storage = Launch();
  storage.InterstitialCoolDownCounter = 3;
  // Frames longer than the delta cap are made with the time scale.
  sky::Time::SetTimeScale(c.frameTime / 0.25f);
  std::vector<int> seen;
  // At 0.5 per frame the three extra frames make up one more full step, which shows that the
  // counter holds at 0 and does not go negative.
  for (int frame = 1; frame <= c.framesToZero + 3; ++frame) {
    engine.RunFrame(0.25f);
    seen.push_back(storage.InterstitialCoolDownCounter);
  }
  // Index n - 1 holds the value after frame n. With 0.25 the sum is 1.0 after frame 4 and 1.25
  // after frame 5, so the first step is in frame 5. The sum restarts from 0, putting the last step
  // in frame 15; carrying over the extra 0.25 would bring the second step in frame 9.
  EXPECT_EQ(seen[c.framesToFirstStep - 2], 3);
  EXPECT_EQ(seen[c.framesToFirstStep - 1], 2);
  EXPECT_EQ(seen[c.framesToZero - 2], 1);
  EXPECT_EQ(seen[c.framesToZero - 1], 0);
  EXPECT_EQ(seen.back(), 0);
}

INSTANTIATE_TEST_SUITE_P(Frames, StorageCountDownTest,
                         testing::Values(CountDownCase{0.25f, 5, 15},
                                         // 0.5 + 0.5 is not greater than 1: three frames a step
                                         CountDownCase{0.5f, 3, 9}));

TEST_F(StorageManagerTest, CoinsAmountRaisesItsEventOncePerSetOrAddWithTheNewValue) {
  StorageManager& storage = Launch();
  std::vector<int> received;
  const sky::Connection c =
      StorageManagerBase::OnCoinsAmountChanged.Add([&](int v) { received.push_back(v); });
  storage.SetCoinsAmount(25);
  storage.SetCoinsAmount(25);
  EXPECT_EQ(storage.AddCoinsAmount(10), 35);
  // The event is static and the handler refers to a local vector, so it must be removed before the
  // test returns.
  StorageManagerBase::OnCoinsAmountChanged.Remove(c);
  EXPECT_EQ(received, (std::vector<int>{25, 25, 35}));
  EXPECT_EQ(storage.GetCoinsAmount(), 35);
}

TEST_F(StorageManagerTest, ClearSettingsStoreBringsBackEveryDefault) {
  StorageManager& storage = Launch();
  storage.SetHighScoreLevel(7);
  storage.SetIsVibrationOn(false);
  storage.SetIsSFXMuted(true);
  storage.SetIsMusicMuted(true);
  storage.SetCoinsAmount(3);
  storage.SetTotalVideosWatched(2);
  storage.SetTotalInterstitialsWatched(2);
  storage.SetHighScore(9);
  storage.SetVertualCurentLevel(4);
  storage.SetExtendedVariablePersistent(8);
  Store().SetString("SomeoneElse", "x");

  // Empties the whole store, keys of other code included. The launch count then reads 0, not 1, as
  // launches are counted when a manager is created.
  storage.ClearSettingsStore();
  EXPECT_FALSE(Store().HasKey("SomeoneElse"));
  EXPECT_EQ(storage.GetGameLaunchCount(), 0);
  EXPECT_EQ(storage.GetHighScoreLevel(), storage.DefaultStartlevel);
  EXPECT_TRUE(storage.GetIsVibrationOn());
  EXPECT_FALSE(storage.GetIsSFXMuted());
  EXPECT_FALSE(storage.GetIsMusicMuted());
  for (int value :
       {storage.GetCoinsAmount(), storage.GetTotalVideosWatched(),
        storage.GetTotalInterstitialsWatched(), storage.GetHighScore(),
        storage.GetVertualCurentLevel(), storage.GetExtendedVariablePersistent(),
        storage.GetTotalAttempts(), storage.GetTotalGameWins(), storage.GetCurrentLevelAttempts()})
    EXPECT_EQ(value, 0);
}

TEST_F(StorageManagerTest, BooleansAreTrueExactlyWhenStoredAsOne) {
  StorageManager& storage = Launch();
  Store().SetInt("IsVibrationOn", 2);
  EXPECT_FALSE(storage.GetIsVibrationOn());
  storage.SetIsMusicMuted(true);
  EXPECT_EQ(Store().GetInt("IsMusicMuted"), 1);
  storage.SetIsMusicMuted(false);
  // The fallback of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(Store().GetInt("IsMusicMuted", -1), 0);
  EXPECT_TRUE(SettingsBool::GetBool("Absent", true));
  SettingsBool::SetBool("Absent", true);
  EXPECT_EQ(Store().GetInt("Absent"), 1);
}

// Pairs a stored counter with the action that raises it.
struct CounterCase {
  const char* key;
  std::function<void(StorageManager&)> step;
};

class StorageCounterTest : public StorageManagerTest,
                           public testing::WithParamInterface<CounterCase> {};

TEST_P(StorageCounterTest, HoldsAtTheLargestInt) {
  const CounterCase& c = GetParam();
  // Stored before Launch because launching itself raises GameLaunchCount, which is why that case
  // has an empty step.
  Store().SetInt(c.key, INT_MAX - 1);
  StorageManager& storage = Launch();
  c.step(storage);
  EXPECT_EQ(Store().GetInt(c.key), INT_MAX);
  // A new manager starts its session counters at 0, so setting them to 1 is a raise again and
  // tries to pass INT_MAX. Adding 500 coins already exceeds it in the first round, and the sum is
  // held there instead of wrapping.
  StorageManager& next = Launch();
  c.step(next);
  EXPECT_EQ(Store().GetInt(c.key), INT_MAX);
  EXPECT_TRUE(log.Texts(sky::LogLevel::Warning).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, StorageCounterTest,
    testing::Values(
        CounterCase{"GameLaunchCount", [](StorageManager&) {}},
        CounterCase{"CurrentLevelAttempts",
                    [](StorageManager& s) { s.SetGameOverSessionAttempts(1); }},
        CounterCase{"TotalAttempts", [](StorageManager& s) { s.SetGameOverSessionAttempts(1); }},
        CounterCase{"TotalGameWins", [](StorageManager& s) { s.SetGameWonSessionAttempts(1); }},
        CounterCase{"VertualCurentLevel", [](StorageManager& s) { s.StepVertualCurentLevel(); }},
        CounterCase{"TotalVideosWatched", [](StorageManager& s) { s.StepTotalVideosWatched(); }},
        CounterCase{"CoinsAmount", [](StorageManager& s) { s.AddCoinsAmount(500); }}),
    [](const auto& info) { return std::string(info.param.key); });

TEST_F(StorageManagerTest, UnusableStoredValueReadsAsTheDefaultWithOneWarning) {
  Store().SetString("HighScoreLevel", "seven");
  // A stored decimal is not converted, even when it is whole: TotalAttempts reads as 0, so the
  // step below gives 1 and not 3.
  Store().SetFloat("TotalAttempts", 2.0f);
  StorageManager& storage = Launch();
  EXPECT_EQ(storage.GetHighScoreLevel(), storage.DefaultStartlevel);
  EXPECT_EQ(storage.GetHighScoreLevel(), storage.DefaultStartlevel);
  storage.SetGameOverSessionAttempts(1);  // counts from the default
  EXPECT_EQ(storage.GetTotalAttempts(), 1);
  const auto warnings = log.Texts(sky::LogLevel::Warning);
  // HighScoreLevel is read repeatedly but warns once, so there is one warning for each of the two
  // keys.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("'HighScoreLevel' holds text"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("'TotalAttempts' holds the decimal number 2"), std::string::npos)
      << warnings[1];
}

}  // namespace
