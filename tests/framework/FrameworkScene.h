#pragma once
// The framework's managers as the game scene carries them, for tests: the hub with storage and
// game flow below it, the menu manager, and the screen registry with screens filed under the
// game's screen keys.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ResourceStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "framework/GameConfig.h"
#include "framework/GameManager.h"
#include "framework/Managers.h"
#include "framework/MenuManager.h"
#include "framework/MenuScreenBase.h"
#include "framework/MenuScreensRefs.h"
#include "framework/StorageManager.h"
#include "tests/engine/core/DevelopmentBuildScope.h"

namespace framework_test {

// A plain screen; tests file it under whichever key they need.
class KeyedScreen : public MenuScreenBase {};

// Every event of the level cycle, recorded by name in the order raised.
class EventRecorder {
 public:
  EventRecorder() {
    Hook(GameManagerBase::OnGameReset, "GameReset");
    Hook(GameManagerBase::OnGamePause, "GamePause");
    Hook(GameManagerBase::OnGameUnPause, "GameUnPause");
    Hook(GameManagerBase::OnLevelReset, "LevelReset");
    Hook(GameManagerBase::OnLevelContinue, "LevelContinue");
    Hook(GameManagerBase::OnLevelStarted, "LevelStarted");
    Hook(GameManagerBase::OnLevelCompleted, "LevelCompleted");
    Hook(GameManagerBase::OnLevelLoaded, "LevelLoaded");
    Hook(GameManagerBase::OnLevelFailed, "LevelFailed");
    Hook(GameManagerBase::OnLevelFailedNoContinue, "LevelFailedNoContinue");
  }
  // Returns what was raised since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(raised_);
    return out;
  }

 private:
  void Hook(sky::Event<>& event, std::string name) {
    event.Add([this, name] { raised_.push_back(name); });
  }
  std::vector<std::string> raised_;
};

class FrameworkScene : public testing::Test {
 protected:
  static inline const std::vector<std::string> kScreenKeys = {
      "Screen_LevelComplete", "Screen_LevelFailedwithRevive", "Screen_LevelFailed"};

  void SetUp() override {
    sky::SettingsStore::ResetCurrent();
    GameManagerBase::ResetEvents();
    sky::ResourceStore::Get().Clear();
    sky::ResourceStore::Get().SetProvider(nullptr);
    GameConfig::ResetInstance();
    config = static_cast<GameConfig*>(
        &sky::ResourceStore::Get().Add("GameConfig", std::make_unique<GameConfig>()));
    recorder = std::make_unique<EventRecorder>();
  }
  void TearDown() override {
    GameManagerBase::ResetEvents();
    sky::ResourceStore::Get().Clear();
    sky::ResourceStore::Get().SetProvider(nullptr);
    GameConfig::ResetInstance();
    sky::SettingsStore::ResetCurrent();
  }

  // Builds the managers as one scene load does (creation moments in execution order), then
  // files the screens under the game's keys.
  void BuildScene() {
    engine.BeginBatch();
    sky::SceneObject& hubObject = engine.CreateObject("Managers");
    hub = hubObject.AddComponent<Managers>();
    storage = engine.CreateObject("StorageManager", &hubObject).AddComponent<StorageManager>();
    flow = engine.CreateObject("GameManager", &hubObject).AddComponent<GameManager>();
    flow->ShowLogs = showLogs;
    flow->MaxContinueAmount = maxContinues;
    hub->Storage = storage;
    hub->GameManager = flow;
    menus = engine.CreateObject("MenuManager").AddComponent<MenuManager>();
    sky::SceneObject& screens = engine.CreateObject("Screens");
    registry = screens.AddComponent<MenuScreensRefs>();
    engine.EndBatch();
    for (const std::string& key : kScreenKeys) {
      sky::SceneObject& object = engine.CreateObject(key, &screens);
      object.SetActive(false);
      registry->AddScreen(key, object.AddComponent<KeyedScreen>());
    }
  }

  bool IsOpen(const std::string& key) const { return menus->IsScreenOpened(key); }
  const std::vector<std::string>& Opened() const { return menus->GetOpenedScreens(); }

  // Debug mode needs a development build; tests that depend on it check a release one too.
  DevelopmentBuildScope developmentBuild{true};
  sky::Engine engine;
  sky::LogCapture log;
  std::unique_ptr<EventRecorder> recorder;
  GameConfig* config = nullptr;
  bool showLogs = false;
  int maxContinues = 0;
  Managers* hub = nullptr;
  StorageManager* storage = nullptr;
  GameManager* flow = nullptr;
  MenuManager* menus = nullptr;
  MenuScreensRefs* registry = nullptr;
};

}  // namespace framework_test
