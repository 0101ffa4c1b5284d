/*
 * Maps game progress, statistics and settings to keys in the settings store, and keeps the current
 * run's values in fields. Integers go through the four static helpers and booleans through
 * SettingsBool, with defaults supplied on reading. The setters for level, score and session
 * attempts also update stored records as the run-time values change. OnAwakeEvent counts the
 * launch, OnTick retries pending writes and runs the cool-down, and OnDestroy flushes the store. A
 * getter, its setter and any step on the same value must use the same key text.
 */
#include "framework/StorageManagerBase.h"

#include "engine/assets/Fields.h"
#include "engine/core/Time.h"
#include "engine/platform/DataPath.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/store/SettingsStore.h"
#include "framework/ExecutionOrder.h"
#include "framework/SettingsBool.h"
#include "framework/StorageManager.h"

SKY_REGISTER_COMPONENT_ORDERED(StorageManagerBase, eExecutionOrder::StorageManager);
SKY_FIELDS(StorageManagerBase, field("DontDestroyLoad", &StorageManagerBase::DontDestroyLoad),
           field("m_IsSingletonLogsEnabled", &StorageManagerBase::m_IsSingletonLogsEnabled),
           field("DefaultStartlevel", &StorageManagerBase::DefaultStartlevel));

int StorageManagerBase::GetStoredInt(const std::string& key, int defaultValue) {
  return sky::SettingsStore::Current().GetInt(key, defaultValue);
}

void StorageManagerBase::SetStoredInt(const std::string& key, int value) {
  sky::SettingsStore::Current().SetInt(key, value);
}

int StorageManagerBase::StepStoredInt(const std::string& key, int defaultValue) {
  return sky::SettingsStore::Current().IncrementInt(key, defaultValue);
}

int StorageManagerBase::AddStoredInt(const std::string& key, int amount, int defaultValue) {
  return sky::SettingsStore::Current().AddInt(key, amount, defaultValue);
}

void StorageManagerBase::OnAwakeEvent() {
  Singleton::OnAwakeEvent();
  // Singleton::OnCreate reaches this hook only for the instance that stays, so a duplicate brought
  // by a reloaded scene does not count as a launch. On a fresh store the count becomes 1 and
  // GetIsFirstLaunch is true; on the next launch it becomes 2 and the answer is false.
  StepStoredInt("GameLaunchCount", 0);
}

void StorageManagerBase::OnDestroy() {
  Singleton::OnDestroy();
  // Changes kept while another program held the store get their last chance here.
  sky::SettingsStore::Current().Flush();
}

void StorageManagerBase::OnTick() {
  // This comes before the early return so that pending writes are retried even when no cool-down
  // is running.
  sky::SettingsStore::Current().RetryPendingWrites();
  if (InterstitialCoolDownCounter < 1) return;
  m_Timer += sky::Time::Delta();
  // With ticks of 0.4 s the timer goes 0.4, 0.8, 1.2; the third tick lowers the counter by one and
  // restarts from 0, so that step took 1.2 s.
  if (m_Timer > 1.0f) {
    m_Timer = 0;  // the excess is dropped
    --InterstitialCoolDownCounter;
  }
}

int StorageManagerBase::GetGameLaunchCount() const {
  return GetStoredInt("GameLaunchCount", 0);
}
void StorageManagerBase::SetGameLaunchCount(int value) {
  SetStoredInt("GameLaunchCount", value);
}

int StorageManagerBase::GetCurrentLevelAttempts() const {
  return GetStoredInt("CurrentLevelAttempts", 0);
}
void StorageManagerBase::SetCurrentLevelAttempts(int value) {
  SetStoredInt("CurrentLevelAttempts", value);
}

int StorageManagerBase::GetTotalAttempts() const {
  return GetStoredInt("TotalAttempts", 0);
}
void StorageManagerBase::SetTotalAttempts(int value) {
  SetStoredInt("TotalAttempts", value);
}

int StorageManagerBase::GetTotalGameWins() const {
  return GetStoredInt("TotalGameWins", 0);
}
void StorageManagerBase::SetTotalGameWins(int value) {
  SetStoredInt("TotalGameWins", value);
}

int StorageManagerBase::GetHighScore() const {
  return GetStoredInt("HighScore", 0);
}
void StorageManagerBase::SetHighScore(int value) {
  SetStoredInt("HighScore", value);
}

int StorageManagerBase::GetHighScoreLevel() const {
  // Until a level is stored, the designer's first level counts as the highest. With a default of
  // 1, SetCurrentLevel(1) stores no new record, while SetCurrentLevel(2) stores 2.
  return GetStoredInt("HighScoreLevel", DefaultStartlevel);
}
void StorageManagerBase::SetHighScoreLevel(int value) {
  SetStoredInt("HighScoreLevel", value);
}

int StorageManagerBase::GetCoinsAmount() const {
  return GetStoredInt("CoinsAmount", 0);
}
void StorageManagerBase::SetCoinsAmount(int value) {
  SetStoredInt("CoinsAmount", value);
  OnCoinsAmountChanged.Invoke(value);
}
int StorageManagerBase::AddCoinsAmount(int amount) {
  // Listeners get the total the store returns, not the amount added: with 50 coins stored, adding
  // -20 passes 30 to them.
  const int coins = AddStoredInt("CoinsAmount", amount, 0);
  OnCoinsAmountChanged.Invoke(coins);
  return coins;
}

int StorageManagerBase::GetTotalVideosWatched() const {
  return GetStoredInt("TotalVideosWatched", 0);
}
void StorageManagerBase::SetTotalVideosWatched(int value) {
  SetStoredInt("TotalVideosWatched", value);
}
void StorageManagerBase::StepTotalVideosWatched() {
  StepStoredInt("TotalVideosWatched", 0);
}

int StorageManagerBase::GetTotalInterstitialsWatched() const {
  return GetStoredInt("TotalInterstitialsWatched", 0);
}
void StorageManagerBase::SetTotalInterstitialsWatched(int value) {
  SetStoredInt("TotalInterstitialsWatched", value);
}

bool StorageManagerBase::GetIsSFXMuted() const {
  return SettingsBool::GetBool("IsSFXMuted", false);
}
void StorageManagerBase::SetIsSFXMuted(bool value) {
  SettingsBool::SetBool("IsSFXMuted", value);
}

bool StorageManagerBase::GetIsMusicMuted() const {
  return SettingsBool::GetBool("IsMusicMuted", false);
}
void StorageManagerBase::SetIsMusicMuted(bool value) {
  SettingsBool::SetBool("IsMusicMuted", value);
}

bool StorageManagerBase::GetIsVibrationOn() const {
  // The default is true here, unlike the two mute flags, so a fresh store starts with vibration,
  // effects and music all on.
  return SettingsBool::GetBool("IsVibrationOn", true);
}
void StorageManagerBase::SetIsVibrationOn(bool value) {
  SettingsBool::SetBool("IsVibrationOn", value);
}

int StorageManagerBase::GetCurrentLevel() const {
  return m_CurrentLevel;
}

void StorageManagerBase::SetCurrentLevel(int value) {
  // The comparison must come before the assignment below, which would make both values equal.
  // Setting the level that is already current keeps its attempt count.
  if (value != m_CurrentLevel) SetCurrentLevelAttempts(0);
  m_CurrentLevel = value;
  if (GetHighScoreLevel() < value) SetHighScoreLevel(value);
}

void StorageManagerBase::SetCurrentScore(int value) {
  m_CurrentScore = value;
  // The record only rises: with 120 stored, a score of 90 leaves it alone and 150 replaces it.
  if (GetHighScore() < value) SetHighScore(value);
}

void StorageManagerBase::SetGameOverSessionAttempts(int value) {
  // One persistent step per call, whatever the size of the increase.
  if (value > m_GameOverSessionAttempts) {
    StepStoredInt("CurrentLevelAttempts", 0);
    StepStoredInt("TotalAttempts", 0);
    m_IsFirstAttempt = false;
  }
  // Going from 1 to 4 adds just one to each stored counter. Lowering the value, for example back
  // to 0, changes only this field; the stored counters and the first-attempt flag stay as they
  // are.
  m_GameOverSessionAttempts = value;
}

void StorageManagerBase::SetGameWonSessionAttempts(int value) {
  // A win ends the first attempt just as a loss does, but it steps only the win counter, so
  // TotalAttempts is not raised here.
  if (value > m_GameWonSessionAttempts) {
    m_IsFirstAttempt = false;
    StepStoredInt("TotalGameWins", 0);
  }
  m_GameWonSessionAttempts = value;
}

void StorageManagerBase::ClearSettingsStore() {
  // The run-time fields keep their values, and OnCoinsAmountChanged is not raised, so listeners
  // are not told that the stored coins are gone.
  sky::SettingsStore::Current().DeleteAll();
}

void StorageManagerBase::OpenPersistentPath() {
  sky::Platform::OpenUrl("file://" + sky::DataPath());
}
