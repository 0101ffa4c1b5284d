#pragma once
// Test classes with one designer field of every kind, and a fixture that points the asset
// folders at tests/fixtures/assets and resets the global stores around each test.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/ResourceStore.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/SingletonAsset.h"

enum class AssetTestMood { Calm, Angry };

struct AssetTestClip {
  std::string name;
  float volume = 0.5f;
  std::vector<int> beats;
};

struct AssetTestConfig : SingletonAsset<AssetTestConfig> {
  float m_Gravity = 9.81f;
  std::vector<AssetTestClip> m_Clips;
  sky::TemplateRef m_Panel;
  sky::Ref<AssetTestConfig> m_Fallback;
  sky::Ref<sky::SceneObject> m_Anchor;
};

// A dictionary stored as two lists, rebuilt by its save and load hooks.
struct AssetTestDictionary {
  std::vector<std::string> keyData;
  std::vector<int> valueData;
  std::vector<std::pair<std::string, int>> entries;  // the run-time dictionary
  void BeforeSave();
  void AfterLoad();
};

// A base class's fields, methods and design step serve its derived class.
struct AssetTestBase : sky::Component {
  int m_Level = 1;
  int m_Hidden = 0;
  AssetTestDictionary m_Table;
  int steps = 0;
  void Bump() { ++m_Level; }
  void Prepare() { ++steps; }
};
struct AssetTestDerived : AssetTestBase {
  float m_Extra = 0;
};

struct AssetTestEverything : sky::Component {
  bool m_Flag = false;
  int m_Count = 0;
  float m_Speed = 0;
  double m_Precise = 0;
  std::string m_Label;
  AssetTestMood m_Mood = AssetTestMood::Calm;
  sky::Vec2 m_Drag{0, 0};
  sky::Vec3 m_Offset{0, 0, 0};
  sky::Quat m_Turn = sky::Math::kIdentity;
  sky::Color m_Tint;
  std::vector<float> m_Steps;
  std::array<int, 3> m_Triple{};
  std::pair<int, int> m_Range{0, 0};
  AssetTestClip m_Clip;
  std::vector<AssetTestClip> m_Clips;
  std::vector<std::pair<std::string, int>> m_Scores;
  sky::Ref<sky::SceneObject> m_Target;
  sky::Ref<AssetTestEverything> m_Peer;
  sky::Ref<AssetTestConfig> m_Config;
  sky::TemplateRef m_Template;
  sky::Event<> m_OnFire;
};

// Bindable methods for persistent listeners; every call is recorded.
struct AssetTestReceiver : sky::Component {
  static inline std::vector<std::string> calls;
  void Ping() { calls.push_back("Ping"); }
  void Say(std::string text) { calls.push_back("Say " + text); }
  void Add(int n) { calls.push_back("Add " + std::to_string(n)); }
  void Scale(float f) { calls.push_back("Scale " + std::to_string(f)); }
  void Toggle(bool on) { calls.push_back(on ? "Toggle on" : "Toggle off"); }
};

// Counts creation moments, so that a test can tell that nothing of a bad file ran.
struct AssetTestProbe : sky::Component {
  static inline int created = 0;
  void OnCreate() override { ++created; }
};

// Fills its references by child names at design time.
struct AssetTestRefsFiller : sky::Component {
  sky::Ref<sky::SceneObject> m_Button;
  sky::Ref<AssetTestProbe> m_Probe;
  void SetRefs();
};

// A design-time step whose arithmetic can leave the float range.
struct AssetTestAmplifier : sky::Component {
  float m_Gain = 1;
  void Amplify() { m_Gain *= 1e30f; }
};

// Records its creation moment and what it saw of another component's fields then.
struct AssetTestEarly : sky::Component {
  static inline std::vector<std::string> log;
  sky::Ref<AssetTestEverything> m_Other;
  void OnCreate() override;
};
struct AssetTestLate : sky::Component {
  void OnCreate() override;
};

std::string FixturesDir();

class AssetFilesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A fresh folder under the test's temporary directory.
  std::filesystem::path TempDir();
  static void WriteFile(const std::filesystem::path& path, const std::string& text);
  static std::string ReadFile(const std::filesystem::path& path);

 private:
  std::filesystem::path temp_;
};
