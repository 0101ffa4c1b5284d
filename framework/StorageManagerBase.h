#pragma once
// The one place through which the game keeps progress, statistics and player settings between
// runs. Every persistent value reads and writes its settings-store key on each access (nothing
// is cached); the run-time values (current level and score, this run's attempt counters) live
// only while the manager does.
#include <string>

#include "engine/core/Event.h"
#include "framework/Singleton.h"
#include "framework/StaticEvent.h"

class StorageManager;

class StorageManagerBase : public Singleton<StorageManager> {
 public:
  using CoinsAmountChangedEvent = sky::Event<int>;
  // Raised with the new amount after every set of or add to CoinsAmount.
  static inline CoinsAmountChangedEvent OnCoinsAmountChanged = MakeStaticEvent<int>();

  // Designer-set: first level number, default of "HighScoreLevel".
  int DefaultStartlevel = 1;
  // Seconds left in a count-down that ticks once per second of game time while positive.
  int InterstitialCoolDownCounter = 0;

  void OnAwakeEvent() override;
  void OnTick() override;
  void OnDestroy() override;

  // Persistent values.
  int GetGameLaunchCount() const;
  void SetGameLaunchCount(int value);
  int GetCurrentLevelAttempts() const;
  void SetCurrentLevelAttempts(int value);
  int GetTotalAttempts() const;
  void SetTotalAttempts(int value);
  int GetTotalGameWins() const;
  void SetTotalGameWins(int value);
  int GetHighScore() const;
  void SetHighScore(int value);
  int GetHighScoreLevel() const;
  void SetHighScoreLevel(int value);
  int GetCoinsAmount() const;
  void SetCoinsAmount(int value);
  // Adds as one update of the store (held within the int range); returns the new amount.
  int AddCoinsAmount(int amount);
  int GetTotalVideosWatched() const;
  void SetTotalVideosWatched(int value);
  // The +1 of a watched video, as one update of the store (held at the largest int).
  void StepTotalVideosWatched();
  int GetTotalInterstitialsWatched() const;
  void SetTotalInterstitialsWatched(int value);
  bool GetIsSFXMuted() const;
  void SetIsSFXMuted(bool value);
  bool GetIsMusicMuted() const;
  void SetIsMusicMuted(bool value);
  bool GetIsVibrationOn() const;
  void SetIsVibrationOn(bool value);

  // Run-time values.
  virtual int GetCurrentLevel() const;
  virtual void SetCurrentLevel(int value);
  int GetCurrentScore() const { return m_CurrentScore; }
  void SetCurrentScore(int value);
  int GetGameOverSessionAttempts() const { return m_GameOverSessionAttempts; }
  void SetGameOverSessionAttempts(int value);
  int GetGameWonSessionAttempts() const { return m_GameWonSessionAttempts; }
  void SetGameWonSessionAttempts(int value);
  bool GetIsFirstAttempt() const { return m_IsFirstAttempt; }
  bool GetIsFirstLaunch() const { return GetGameLaunchCount() < 2; }

  // Deletes every key of the settings store, this game's and any other's.
  void ClearSettingsStore();
  // Asks the platform to open the folder that holds the persistent data.
  void OpenPersistentPath();

 protected:
  static int GetStoredInt(const std::string& key, int defaultValue);
  static void SetStoredInt(const std::string& key, int value);
  // A counter's +1 as one update of the store (held at the largest int); returns the new value.
  static int StepStoredInt(const std::string& key, int defaultValue);
  // The same for any amount (held within the int range).
  static int AddStoredInt(const std::string& key, int amount, int defaultValue);

 private:
  int m_CurrentLevel = 0;
  int m_CurrentScore = 0;
  int m_GameOverSessionAttempts = 0;
  int m_GameWonSessionAttempts = 0;
  bool m_IsFirstAttempt = true;
  float m_Timer = 0;
};
