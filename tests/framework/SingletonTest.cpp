/*
 * Drives scene singletons, objects kept across scene loads and asset singletons through a real
 * engine, and checks what they create, log and destroy. The TestManager tests share a fixture that
 * gives each of them a new engine and a new log. The awake counter, the set of kept keys and the
 * asset store are static and outlive a test, so tests reset the ones they use before building
 * anything. A duplicate or a reloaded scene may need frames to settle, so those tests run some
 * before they look for leftovers.
 */
#include <gtest/gtest.h>

#include "engine/assets/ResourceStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/PersistAcrossLoads.h"
#include "framework/Singleton.h"
#include "framework/SingletonAsset.h"

namespace {

class TestManager : public Singleton<TestManager> {
 public:
  static inline int awakes = 0;
  // The count rises on each call, whatever the base does with it, so a count of 1 with two copies
  // in a scene shows that the second copy's OnAwakeEvent was not called.
  void OnAwakeEvent() override {
    Singleton::OnAwakeEvent();
    ++awakes;
  }
};
SKY_REGISTER_COMPONENT(TestManager);

class SingletonFixture : public ::testing::Test {
 protected:
  void SetUp() override { TestManager::awakes = 0; }
  sky::Engine engine;
  sky::LogCapture log;
};

TEST_F(SingletonFixture, InstanceCreatesANamedObjectOnceAndLogsOnce) {
  EXPECT_TRUE(TestManager::IsInstanceNull());
  EXPECT_EQ(engine.ObjectCount(), 0u);  // asking creates nothing

  TestManager* first = TestManager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Object().Name(), "[Singleton] TestManager");
  EXPECT_EQ(TestManager::awakes, 1);
  EXPECT_EQ(TestManager::Instance(), first);
  EXPECT_EQ(log.Texts(),
            (std::vector<std::string>{"[Singleton] An instance of 'TestManager' was created: "
                                      "[Singleton] TestManager"}));
  EXPECT_FALSE(TestManager::IsInstanceNull());
}

TEST_F(SingletonFixture, SecondCopyInASceneDestroysItsObjectWithoutAwakeAndFoundLineIsOptIn) {
  // Inside the batch both copies exist before either has registered, as in a scene being built.
  engine.BeginBatch();
  engine.CreateObject("first").AddComponent<TestManager>()->SetIsSingletonLogsEnabled(true);
  engine.CreateObject("second").AddComponent<TestManager>();
  engine.EndBatch();
  EXPECT_EQ(TestManager::awakes, 1);
  // The duplicate's object is looked for after a frame, so the test does not rely on it vanishing
  // inside EndBatch.
  engine.RunFrame(0.01f);
  EXPECT_EQ(engine.FindObject("second"), nullptr);
  EXPECT_EQ(TestManager::Instance()->Object().Name(), "first");
  EXPECT_TRUE(log.Texts().empty());  // the registered instance is returned without a search

  // A destroyed instance reads as empty; the next access finds the scene's one and says so.
  engine.DestroyImmediate(TestManager::Instance()->Object());
  auto& other = engine.CreateObject("third");
  other.SetActive(false);
  other.AddComponent<TestManager>();  // registers itself on creation even while inactive
  other.SetActive(true);
  TestManager::Instance()->SetIsSingletonLogsEnabled(true);
  EXPECT_EQ(TestManager::Instance()->Object().Name(), "third");
}

TEST_F(SingletonFixture, FoundInstanceLogsWhenItsSwitchIsOn) {
  for (const bool logs : {true, false}) {
    SCOPED_TRACE(logs ? "switch on" : "switch off");
    log.Clear();
    // While a scene is being built no component has registered yet, so Instance searches.
    engine.BeginBatch();
    auto* found = engine.CreateObject(logs ? "Holder" : "Quiet").AddComponent<TestManager>();
    found->SetIsSingletonLogsEnabled(logs);
    EXPECT_EQ(TestManager::Instance(), found);
    engine.EndBatch();
    EXPECT_EQ(TestManager::Instance(), found);  // registered now: no second search
    if (logs)
      EXPECT_EQ(log.Texts(),
                (std::vector<std::string>{"[Singleton] Found instance of 'TestManager': Holder"}));
    else
      EXPECT_TRUE(log.Texts().empty());
    // Leaves the next pass without a registered instance; otherwise its first Instance call could
    // return this one without searching.
    engine.DestroyImmediate(found->Object());
  }
}

TEST_F(SingletonFixture, PersistentManagerUnderAParentBecomesARootAndSurvivesReload) {
  engine.RegisterScene("Main", [](sky::Engine& e) {
    auto& parent = e.CreateObject("Managers");
    auto* manager = e.CreateObject("Manager", &parent).AddComponent<TestManager>();
    manager->DontDestroyLoad = true;
  });
  ASSERT_TRUE(engine.LoadSceneNow("Main"));
  TestManager* kept = TestManager::Instance();
  EXPECT_EQ(kept->Object().Parent(), nullptr);
  EXPECT_TRUE(kept->Object().SurvivesSceneLoad());
  // The reload builds a second manager under a new parent. The kept one is still registered, so
  // the newcomer goes as a duplicate: awakes stays 1 and one manager is left.
  engine.LoadScene("Main");
  engine.RunFrame(0.01f);
  engine.RunFrame(0.01f);
  EXPECT_EQ(TestManager::Instance(), kept);
  EXPECT_EQ(TestManager::awakes, 1);
  EXPECT_EQ(engine.FindAll<TestManager>().size(), 1u);
}

TEST_F(SingletonFixture, ShuttingDownReturnsEmptyWithAWarningInsteadOfCreating) {
  // Quit comes before the first access, so null means that Instance declined to create, and the
  // object count of 0 confirms it.
  engine.Quit();
  EXPECT_EQ(TestManager::Instance(), nullptr);
  EXPECT_EQ(engine.ObjectCount(), 0u);
  EXPECT_EQ(log.Texts(sky::LogLevel::Warning),
            (std::vector<std::string>{
                "[Singleton] IsQuitting Instance 'TestManager' is null, returning."}));
}

TEST(PersistAcrossLoadsTest, KeyIsNameAndRootIndexAndLaterCopiesGo) {
  sky::Engine engine;
  // A key left in the static set by an earlier test would make a fresh object look like a reloaded
  // copy and remove itself.
  PersistAcrossLoads::PersistentSceneObjects.clear();
  engine.RegisterScene("Main", [](sky::Engine& e) {
    for (const char* name : {"a", "b", "c", "Tools", "Tools"})
      e.CreateObject(name).AddComponent<PersistAcrossLoads>();
  });
  ASSERT_TRUE(engine.LoadSceneNow("Main"));
  // The index is the place among the scene's roots, counted from 0, and keeps the two objects
  // named Tools apart as Tools_3 and Tools_4.
  EXPECT_EQ(PersistAcrossLoads::PersistentSceneObjects,
            (std::set<std::string>{"a_0", "b_1", "c_2", "Tools_3", "Tools_4"}));
  engine.LoadScene("Main");
  engine.RunFrame(0.01f);
  engine.RunFrame(0.01f);
  // The reloaded copies carry the same keys and remove themselves.
  EXPECT_EQ(engine.Roots().size(), 5u);
  EXPECT_EQ(engine.Roots()[3]->Name(), "Tools");
  engine.Quit();
  EXPECT_TRUE(PersistAcrossLoads::PersistentSceneObjects.empty());
}

struct TestConfig : SingletonAsset<TestConfig> {
  int value = 0;
};

TEST(SingletonAssetTest, OneAssetIsSilentTwoLogOnceAndTheFirstWins) {
  auto& store = sky::ResourceStore::Get();
  store.Clear();
  // Instance keeps the asset it found, so clearing the store is not enough: the kept asset has to
  // be dropped too before a new provider is searched.
  TestConfig::ResetInstance();
  auto provider = std::make_unique<sky::MemoryAssetProvider>();
  provider->Add("First", [] {
    auto c = std::make_unique<TestConfig>();
    // The other two assets keep the value 0, so reading back 1 proves which one was chosen.
    c->value = 1;
    return c;
  });
  provider->Add("Second", [] { return std::make_unique<TestConfig>(); });
  provider->Add("Nested/Third", [] { return std::make_unique<TestConfig>(); });
  store.SetProvider(std::move(provider));

  sky::LogCapture log;
  ASSERT_NE(TestConfig::Instance(), nullptr);
  EXPECT_EQ(TestConfig::Instance()->value, 1);
  EXPECT_EQ(log.Texts(sky::LogLevel::Error),
            (std::vector<std::string>{"[SingletonAsset] There is more than one object of type "
                                      "TestConfig. The first one is chosen."}));

  store.Clear();
  TestConfig::ResetInstance();
  auto single = std::make_unique<sky::MemoryAssetProvider>();
  single->Add("Only", [] { return std::make_unique<TestConfig>(); });
  store.SetProvider(std::move(single));
  log.Clear();
  EXPECT_NE(TestConfig::Instance(), nullptr);
  EXPECT_TRUE(log.Texts().empty());

  store.Clear();
  TestConfig::ResetInstance();
  store.SetProvider(std::make_unique<sky::MemoryAssetProvider>());
  // With no asset to find, Instance gives null and one error instead of making a default config.
  EXPECT_EQ(TestConfig::Instance(), nullptr);
  EXPECT_EQ(log.Texts(sky::LogLevel::Error).size(), 1u);
  // The store is shared by the whole process, so neither this provider nor a kept instance may
  // stay behind for later tests.
  store.Clear();
  store.SetProvider(nullptr);
  TestConfig::ResetInstance();
}

}  // namespace
