/*
 * Checks how menu screens are opened, closed and put back. A key, the screen's class name, leads
 * through the registry to a screen; the screen runs its open or close chain and reports each stage
 * to the manager, which keeps a list of opened screens by object name. That list and the
 * visibility of the objects are separate things, and many checks are about where they differ. The
 * last test reads the execution order of the framework's managers from the component registry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/GameManagerBase.h"
#include "framework/MenuManager.h"
#include "framework/MenuScreenBase.h"
#include "framework/MenuScreensRefs.h"

namespace {

// Screens are filed by class, so each screen in a scene needs a class of its own, even one that
// adds nothing.
class MenuTestScreenA : public MenuScreenBase {};
class MenuTestScreenB : public MenuScreenBase {};
// Opens over time: the open chain ends only when Finish() is called.
class MenuTestSlowScreen : public MenuScreenBase {
 public:
  // Shows the object but leaves out OnScreenOpenEnd(), so the manager does not list the screen
  // yet.
  void OpenAnim() override { Object().SetActive(true); }
  void Finish() { OnScreenOpenEnd(); }
};
SKY_REGISTER_COMPONENT(MenuTestScreenA);
SKY_REGISTER_COMPONENT(MenuTestScreenB);
SKY_REGISTER_COMPONENT(MenuTestSlowScreen);

// Builds a small scene of its own instead of the shared one. The pointers refer to objects owned
// by the engine and are null until a scene is built.
class MenuManagerTest : public testing::Test {
 protected:
  // Manager and registry as the scene carries them; the screens below the registry.
  void BuildScene(bool withRegistry = true) {
    // The batch puts the tree together as a whole. The registry is added before its screens and
    // still finds them when the batch ends.
    engine.BeginBatch();
    manager = engine.CreateObject("Menus").AddComponent<MenuManager>();
    sky::SceneObject* screens = &engine.CreateObject("Screens");
    if (withRegistry) registry = screens->AddComponent<MenuScreensRefs>();
    // The screens start hidden, so the registry has no open screen to report.
    a = Screen<MenuTestScreenA>(*screens, "ScreenA", false);
    b = Screen<MenuTestScreenB>(*screens, "ScreenB", false);
    // Has to be set before the batch ends, like the rest of the authored data. A game reset will
    // then show this screen instead of hiding it.
    b->HideOnReset = false;
    slow = Screen<MenuTestSlowScreen>(*screens, "Slow", false);
    engine.EndBatch();
  }
  // Places the screen below the registry's object and sets its visibility before the component is
  // added, so the component meets the authored state.
  template <class T>
  T* Screen(sky::SceneObject& parent, const std::string& name, bool active) {
    sky::SceneObject& object = engine.CreateObject(name, &parent);
    object.SetActive(active);
    return object.AddComponent<T>();
  }
  // Holds object names such as ScreenA, while opening and closing take class names such as
  // MenuTestScreenA.
  const std::vector<std::string>& Opened() const { return manager->GetOpenedScreens(); }

  sky::Engine engine;
  sky::LogCapture log;
  MenuManager* manager = nullptr;
  MenuScreensRefs* registry = nullptr;
  MenuTestScreenA* a = nullptr;
  MenuTestScreenB* b = nullptr;
  MenuTestSlowScreen* slow = nullptr;
};

TEST_F(MenuManagerTest, RegistryFilesScreensByClassAndReportsActiveOnesAndDuplicates) {
  engine.BeginBatch();
  manager = engine.CreateObject("Menus").AddComponent<MenuManager>();
  sky::SceneObject& screens = engine.CreateObject("Screens");
  registry = screens.AddComponent<MenuScreensRefs>();
  // Two mistakes are authored here: this screen is already visible, and the next one has the same
  // class.
  a = Screen<MenuTestScreenA>(screens, "First", true);
  MenuTestScreenA* copy = Screen<MenuTestScreenA>(screens, "Second", false);
  b = Screen<MenuTestScreenB>(screens, "Other", false);
  engine.EndBatch();

  EXPECT_EQ(manager->MenuScreensRefs.Get(), registry);
  // The full log: a question about the visible screen and a complaint about the duplicate, of
  // which one is an error.
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                             "First Screen is Opened. Is this correct?",
                             "Menu Screen already in the game. Please remove duplicates. Menu "
                             "Name - 'Second' (MenuTestScreenA)"}));
  EXPECT_EQ(log.Texts(sky::LogLevel::Error).size(), 1u);
  // The first screen of a class keeps the key; the duplicate does not replace it.
  EXPECT_EQ(registry->Find("MenuTestScreenA"), a);
  EXPECT_EQ(registry->Find("MenuTestScreenB"), b);
  EXPECT_TRUE(a->Object().IsActiveSelf());  // registration changes no visibility
  // Being visible from the start does not count as opened. Only the call below puts the screen on
  // the list.
  EXPECT_TRUE(Opened().empty());

  manager->OpenMenuScreen("MenuTestScreenA");
  EXPECT_EQ(Opened(), (std::vector<std::string>{"First"}));
  EXPECT_EQ(manager->GetMenuScreen<MenuTestScreenA>(), a);
  EXPECT_EQ(manager->GetMenuScreen<MenuTestSlowScreen>(), nullptr);
  // The key leads to the first screen alone, so the duplicate stays hidden.
  EXPECT_FALSE(copy->Object().IsActiveSelf());
}

TEST_F(MenuManagerTest, UnknownKeyOrNoRegistryIsOneErrorAndChangesNothing) {
  BuildScene();
  manager->OpenMenuScreen("Screen_Nope");
  manager->CloseMenuScreen("menutestscreena");  // keys are case-sensitive
  EXPECT_EQ(log.Texts(sky::LogLevel::Error),
            (std::vector<std::string>{"Can't open Screen_Nope Menu. Null Ref.",
                                      "Can't close menutestscreena Menu. Null Ref."}));
  EXPECT_FALSE(a->Object().IsActiveSelf());
  EXPECT_TRUE(Opened().empty());
  EXPECT_FALSE(manager->IsScreenOpened("Screen_Nope"));

  // Without a registry, opening fails with the same message as for an unknown key, and CloseAll()
  // passes in silence.
  manager->MenuScreensRefs.Reset();
  log.Clear();
  manager->OpenMenuScreen("MenuTestScreenA");
  manager->CloseAll();
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Can't open MenuTestScreenA Menu. Null Ref."}));
  EXPECT_FALSE(a->Object().IsActiveSelf());
}

TEST_F(MenuManagerTest, OpeningTwiceListsTwiceAndOneCloseLeavesItOpen) {
  BuildScene();
  manager->OpenMenuScreen("MenuTestScreenA");
  manager->OpenMenuScreen("MenuTestScreenA");
  EXPECT_EQ(Opened(), (std::vector<std::string>{"ScreenA", "ScreenA"}));
  manager->CloseMenuScreen("MenuTestScreenA");
  EXPECT_FALSE(a->Object().IsActiveSelf());
  // The answer comes from the list and not from the object: two opens gave two entries, and the
  // first close hid the screen but removed just one of them. The second close empties the list.
  EXPECT_TRUE(manager->IsScreenOpened("MenuTestScreenA"));
  manager->CloseMenuScreen("MenuTestScreenA");
  EXPECT_FALSE(manager->IsScreenOpened("MenuTestScreenA"));

  // Closing one that is not open hides it, leaves the list alone and says nothing.
  b->Object().SetActive(true);
  manager->OpenMenuScreen("MenuTestScreenA");
  log.Clear();
  manager->CloseMenuScreen("MenuTestScreenB");
  EXPECT_FALSE(b->Object().IsActiveSelf());
  EXPECT_EQ(Opened(), (std::vector<std::string>{"ScreenA"}));
  EXPECT_TRUE(log.Texts().empty());
}

TEST_F(MenuManagerTest, ScreenCountsAsOpenOnlyOnceItsOpenChainEnds) {
  BuildScene();
  manager->OpenMenuScreen("MenuTestSlowScreen");
  EXPECT_TRUE(slow->Object().IsActiveSelf());
  // The object is visible already, but the manager adds a screen to its list at the end of the
  // open chain.
  EXPECT_FALSE(manager->IsScreenOpened("MenuTestSlowScreen"));
  slow->Finish();
  EXPECT_TRUE(manager->IsScreenOpened("MenuTestSlowScreen"));
}

TEST_F(MenuManagerTest, GameResetEmptiesTheListAndRestoresAuthoredVisibility) {
  BuildScene();
  manager->OpenMenuScreen("MenuTestScreenA");
  manager->OpenMenuScreen("MenuTestSlowScreen");
  // Without this the slow screen would not be on the list, and the reset would have one entry less
  // to remove.
  slow->Finish();
  log.Clear();
  // Raised directly on the static event, so no game flow is needed for the manager to react.
  GameManagerBase::OnGameReset.Invoke();
  EXPECT_TRUE(Opened().empty());
  EXPECT_FALSE(a->Object().IsActiveSelf());
  EXPECT_FALSE(slow->Object().IsActiveSelf());
  EXPECT_TRUE(b->Object().IsActiveSelf());  // HideOnReset false: shown, but not "opened"
  // Checked by key as well, since the screen that is now visible must not pass for an opened one.
  for (const char* key : {"MenuTestScreenA", "MenuTestScreenB", "MenuTestSlowScreen"})
    EXPECT_FALSE(manager->IsScreenOpened(key)) << key;
  EXPECT_TRUE(log.Texts().empty());

  // A disabled manager no longer listens.
  manager->OpenMenuScreen("MenuTestScreenA");
  // The reset that follows finds no listener, so the entry for ScreenA stays on the list until the
  // manager is enabled again.
  manager->SetEnabled(false);
  GameManagerBase::OnGameReset.Invoke();
  EXPECT_EQ(Opened(), (std::vector<std::string>{"ScreenA"}));
  manager->SetEnabled(true);
  GameManagerBase::OnGameReset.Invoke();
  EXPECT_TRUE(Opened().empty());
}

TEST_F(MenuManagerTest, CloseAllHidesEveryRegisteredScreen) {
  BuildScene();
  manager->OpenMenuScreen("MenuTestScreenA");
  b->Object().SetActive(true);  // visible but never opened
  // Goes by the registry and not by the list, which is why the screen that was never opened is
  // hidden too.
  manager->CloseAll();
  for (MenuScreenBase* s : std::vector<MenuScreenBase*>{a, b, slow})
    EXPECT_FALSE(s->Object().IsActiveSelf());
  EXPECT_TRUE(Opened().empty());
}

// Records the order in which the chain reaches the manager.
class RecordingMenuManager : public MenuManagerBase {
 public:
  std::vector<std::string> calls;
  // Each hook runs the base version first, so the note tells the visibility after the manager's
  // own work. The flag is written as 0 or 1.
  void OnMenu_ScreenOpenStart(MenuScreenBase* s) override {
    MenuManagerBase::OnMenu_ScreenOpenStart(s);
    calls.push_back("open start, active " + std::to_string(s->Object().IsActiveSelf()));
  }
  void OnMenu_ScreenOpenEnd(MenuScreenBase* s) override {
    MenuManagerBase::OnMenu_ScreenOpenEnd(s);
    calls.push_back("open end, active " + std::to_string(s->Object().IsActiveSelf()));
  }
  void OnMenu_ScreenCloseStart(MenuScreenBase* s) override {
    MenuManagerBase::OnMenu_ScreenCloseStart(s);
    calls.push_back("close start, active " + std::to_string(s->Object().IsActiveSelf()));
  }
  void OnMenu_ScreenCloseEnd(MenuScreenBase* s) override {
    MenuManagerBase::OnMenu_ScreenCloseEnd(s);
    calls.push_back("close end, active " + std::to_string(s->Object().IsActiveSelf()));
  }
};
SKY_REGISTER_COMPONENT(RecordingMenuManager);

TEST(MenuChainTest, ChainsCallTheManagerHooksAroundTheVisibilityChange) {
  sky::Engine engine;
  engine.BeginBatch();
  auto* manager = engine.CreateObject("Menus").AddComponent<RecordingMenuManager>();
  sky::SceneObject& screens = engine.CreateObject("Screens");
  screens.AddComponent<MenuScreensRefs>();
  sky::SceneObject& screen = engine.CreateObject("A", &screens);
  // Starts hidden, so that opening changes the visibility and the notes can show on which side of
  // the change each hook runs.
  screen.SetActive(false);
  screen.AddComponent<MenuTestScreenA>();
  engine.EndBatch();

  manager->OpenMenuScreen("MenuTestScreenA");
  manager->CloseMenuScreen("MenuTestScreenA");
  // The object turns visible between the two open hooks and hidden between the two close hooks. A
  // hook called too early or too late would swap its 0 or 1.
  EXPECT_EQ(manager->calls,
            (std::vector<std::string>{"open start, active 0", "open end, active 1",
                                      "close start, active 1", "close end, active 0"}));
}

}  // namespace

namespace {

TEST(FrameworkExecutionOrder, ManagersCarryTheirNumbers) {
  // Storage carries the lowest number, ahead of the flow that reads the stored level during its
  // creation; the menu manager and the registry follow. Each base class has the same number as the
  // class derived from it, so changing one means changing both.
  const std::vector<std::pair<std::string, int>> expected = {{"StorageManagerBase", -300},
                                                             {"StorageManager", -300},
                                                             {"GameManagerBase", -70},
                                                             {"GameManager", -70},
                                                             {"MenuManagerBase", -60},
                                                             {"MenuManager", -60},
                                                             {"MenuScreensRefs", -55},
                                                             {"Managers", 0},
                                                             {"MenuScreenBase", 0},
                                                             {"HapticManager", 0},
                                                             {"Orlimo", 0}};
  for (const auto& [name, order] : expected) {
    const sky::ComponentType* type = sky::ComponentRegistry::Get().Find(name);
    // Stops before the order is read from a null type, and names the entry that was not found.
    ASSERT_NE(type, nullptr) << name;
    EXPECT_EQ(type->Order(), order) << name;
  }
}

}  // namespace
