/*
 * Gives screen tests a common fixture over one engine. SetUp resets state that outlives a test
 * (settings store, game events, resource store, config instance) and adds a fresh GameConfig;
 * TearDown resets it again. The scene is not made by SetUp: a test calls BuildScene, which creates
 * the managers and screens and fills the fixture's pointers. After that, tests drive frames with
 * Run and read the outcome through IsOpen, Count and the captured log.
 */
#pragma once
// The managers and the game's eight screens as the Main scene carries them, each screen with
// the children its references name, all screens hidden. Built in one batch, so the registry
// files the screens on creation.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/ResourceStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "framework/ExtendedButton.h"
#include "framework/GameConfig.h"
#include "framework/GameManager.h"
#include "framework/Managers.h"
#include "framework/MenuManager.h"
#include "framework/MenuScreensRefs.h"
#include "framework/StorageManager.h"
#include "tests/framework/FrameworkScene.h"
#include "ui/Screen_Game.h"
#include "ui/Screen_LevelComplete.h"
#include "ui/Screen_LevelCompleted.h"
#include "ui/Screen_LevelFailed.h"
#include "ui/Screen_LevelFailedwithRevive.h"
#include "ui/Screen_MainMenu.h"
#include "ui/Screen_Settings.h"
#include "ui/Screen_Welcome.h"

namespace screens_test {

class ScreensScene : public testing::Test {
 protected:
  void SetUp() override {
    sky::SettingsStore::ResetCurrent();
    GameManagerBase::ResetEvents();
    sky::ResourceStore::Get().Clear();
    sky::ResourceStore::Get().SetProvider(nullptr);
    GameConfig::ResetInstance();
    // The store takes over the config, so `config` is a borrowed pointer that must not be used
    // once the store is cleared.
    config = static_cast<GameConfig*>(
        &sky::ResourceStore::Get().Add("GameConfig", std::make_unique<GameConfig>()));
    recorder = std::make_unique<framework_test::EventRecorder>();
  }
  void TearDown() override {
    // The time scale is set through a static call, so a scale changed by one test would otherwise
    // carry over into the next.
    sky::Time::SetTimeScale(1);
    GameManagerBase::ResetEvents();
    sky::ResourceStore::Get().Clear();
    sky::ResourceStore::Get().SetProvider(nullptr);
    GameConfig::ResetInstance();
    sky::SettingsStore::ResetCurrent();
  }

  void BuildScene() {
    // Fields, child buttons and the hidden state are all set before EndBatch closes the batch.
    engine.BeginBatch();
    sky::SceneObject& hubObject = engine.CreateObject("Managers");
    auto* hub = hubObject.AddComponent<Managers>();
    storage = engine.CreateObject("StorageManager", &hubObject).AddComponent<StorageManager>();
    flow = engine.CreateObject("GameManager", &hubObject).AddComponent<GameManager>();
    flow->MaxContinueAmount = 1;
    hub->Storage = storage;
    hub->GameManager = flow;
    menus = engine.CreateObject("MenuManager").AddComponent<MenuManager>();
    sky::SceneObject& screens = engine.CreateObject("MenuScreens");
    screens.AddComponent<sky::Canvas>();
    registry = screens.AddComponent<MenuScreensRefs>();

    welcome = Screen<Screen_Welcome>(screens, "Welcome");
    Button(welcome->Object(), "Tap To Start");
    mainMenu = Screen<Screen_MainMenu>(screens, "MainMenu");
    // Assigned by hand, as for `completed` below, because BuildScene does not call SetRefs on
    // these two screens.
    mainMenu->m_TapToPlay = Button(mainMenu->Object(), "Play");
    game = Screen<Screen_Game>(screens, "Game");
    Button(game->Object(), "Home");
    settings = Screen<Screen_Settings>(screens, "Settings");
    Button(settings->Object(), "CloseButton");
    complete = Screen<Screen_LevelComplete>(screens, "LevelComplete");
    completed = Screen<Screen_LevelCompleted>(screens, "LevelCompleted");
    completed->m_NoThanks = Button(completed->Object(), "No Thanks");
    failed = Screen<Screen_LevelFailed>(screens, "LevelFailed");
    Button(failed->Object(), "Tap To Restart");
    revive = Screen<Screen_LevelFailedwithRevive>(screens, "LevelFailedwithRevive");
    engine.CreateObject("RV Circle", &revive->Object()).AddComponent<sky::Image>();
    Button<ExtendedButton>(revive->Object(), "Revive Button");
    Button(revive->Object(), "No Thanks Button");
    // Found by base class after the last screen is added, so a screen created above needs no line
    // of its own here.
    for (MenuScreenBase* screen : engine.FindAll<MenuScreenBase>(true))
      screen->Object().SetActive(false);
    // Must follow the creation of the child buttons. The settings screen is left out: its test
    // adds toggles first and then calls SetRefs itself.
    welcome->SetRefs();
    game->SetRefs();
    failed->SetRefs();
    revive->SetRefs();
    engine.EndBatch();
  }

  template <class T>
  T* Screen(sky::SceneObject& parent, const std::string& name) {
    return engine.CreateObject(name, &parent).AddComponent<T>();
  }
  // Inside the class `Button` names this method, hence the qualified default type.
  template <class T = sky::Button>
  T* Button(sky::SceneObject& parent, const std::string& name) {
    return engine.CreateObject(name, &parent).AddComponent<T>();
  }

  // The small margin absorbs float rounding that could add a frame: 0.1 seconds at 1/60 runs 6
  // frames, as t is then about 0.1 and no longer below 0.0999.
  void Run(float seconds, float step = 1.0f / 60) {
    for (float t = 0; t < seconds - 1e-4f; t += step) engine.RunFrame(step);
  }
  // `key` is a key such as "Screen_Settings", not the object name "Settings" given in BuildScene.
  bool IsOpen(const std::string& key) const { return menus->IsScreenOpened(key); }
  int Count(const std::string& event) {
    int n = 0;
    for (const std::string& e : recorder->Take()) n += e == event;
    return n;
  }

  sky::Engine engine;
  sky::LogCapture log;
  std::unique_ptr<framework_test::EventRecorder> recorder;
  // Borrowed pointers from here on. Those below `config` stay null until BuildScene runs.
  GameConfig* config = nullptr;
  StorageManager* storage = nullptr;
  GameManager* flow = nullptr;
  MenuManager* menus = nullptr;
  MenuScreensRefs* registry = nullptr;
  Screen_Welcome* welcome = nullptr;
  Screen_MainMenu* mainMenu = nullptr;
  Screen_Game* game = nullptr;
  Screen_Settings* settings = nullptr;
  Screen_LevelComplete* complete = nullptr;
  Screen_LevelCompleted* completed = nullptr;
  Screen_LevelFailed* failed = nullptr;
  Screen_LevelFailedwithRevive* revive = nullptr;
};

}  // namespace screens_test
