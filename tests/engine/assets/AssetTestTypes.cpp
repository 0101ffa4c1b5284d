/*
 * Ties the test classes to the names that JSON files use for their fields, methods and enum
 * values, and implements the fixture that isolates one test from the next. The registrations run
 * outside any test and let the engine create a component from its type name and fill it by field
 * name. Design steps are registered beside the fields but run when authoring code or a test asks
 * for them. The fixture clears the process-wide stores and the static logs and counters, so tests
 * can compare exact contents.
 */
#include "tests/engine/assets/AssetTestTypes.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/Fields.h"
#include "engine/assets/Templates.h"

SKY_ENUM_NAMES(AssetTestMood, {"Calm", AssetTestMood::Calm}, {"Angry", AssetTestMood::Angry});

SKY_FIELDS(AssetTestClip, field("name", &AssetTestClip::name),
           field("volume", &AssetTestClip::volume), field("beats", &AssetTestClip::beats));

// The order of the entries is the order in which a saved asset lists its fields, and a test
// compares that text exactly.
SKY_FIELDS(AssetTestConfig, field("m_Gravity", &AssetTestConfig::m_Gravity),
           field("m_Clips", &AssetTestConfig::m_Clips), field("m_Panel", &AssetTestConfig::m_Panel),
           field("m_Fallback", &AssetTestConfig::m_Fallback),
           field("m_Anchor", &AssetTestConfig::m_Anchor));

// Rebuilds both lists from entries, so changes made at run time reach the file and the lists end
// up equally long. Whatever the lists held since loading is dropped.
void AssetTestDictionary::BeforeSave() {
  keyData.clear();
  valueData.clear();
  for (const auto& [k, v] : entries) {
    keyData.push_back(k);
    valueData.push_back(v);
  }
}
// Builds entries from the two lists. A repeated key overwrites the earlier value in place, so keys
// A, B, A with values 1, 2, 3 give A 3, B 2. Clearing first lets the hook run again without
// leaving old entries behind.
void AssetTestDictionary::AfterLoad() {
  entries.clear();
  // Stops at the shorter list, so a key without a value, or a value without a key, is ignored.
  for (std::size_t i = 0; i < keyData.size() && i < valueData.size(); ++i) {
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const auto& e) { return e.first == keyData[i]; });
    if (it != entries.end())
      it->second = valueData[i];
    else
      entries.emplace_back(keyData[i], valueData[i]);
  }
}
SKY_FIELDS(AssetTestDictionary, field("keyData", &AssetTestDictionary::keyData),
           field("valueData", &AssetTestDictionary::valueData),
           beforeSave(&AssetTestDictionary::BeforeSave),
           afterLoad(&AssetTestDictionary::AfterLoad));

SKY_REGISTER_COMPONENT(AssetTestBase);
// m_Hidden and steps belong to the struct but are left out here; the derived class adds m_Hidden
// itself, and steps stays a plain run-time counter.
SKY_FIELDS(AssetTestBase, field("m_Level", &AssetTestBase::m_Level),
           field("m_Table", &AssetTestBase::m_Table), method("Bump", &AssetTestBase::Bump),
           designStep(&AssetTestBase::Prepare));
SKY_REGISTER_COMPONENT(AssetTestDerived);
// inherit brings in the base's fields, Bump and the design step ahead of the entries listed here.
SKY_FIELDS(AssetTestDerived, inherit<AssetTestBase>(), field("m_Extra", &AssetTestDerived::m_Extra),
           field("m_Hidden", &AssetTestDerived::m_Hidden));

SKY_REGISTER_COMPONENT(AssetTestEverything);
SKY_FIELDS(AssetTestEverything, field("m_Flag", &AssetTestEverything::m_Flag),
           field("m_Count", &AssetTestEverything::m_Count),
           field("m_Speed", &AssetTestEverything::m_Speed),
           field("m_Precise", &AssetTestEverything::m_Precise),
           field("m_Label", &AssetTestEverything::m_Label),
           field("m_Mood", &AssetTestEverything::m_Mood),
           field("m_Drag", &AssetTestEverything::m_Drag),
           field("m_Offset", &AssetTestEverything::m_Offset),
           field("m_Turn", &AssetTestEverything::m_Turn),
           field("m_Tint", &AssetTestEverything::m_Tint),
           field("m_Steps", &AssetTestEverything::m_Steps),
           field("m_Triple", &AssetTestEverything::m_Triple),
           field("m_Range", &AssetTestEverything::m_Range),
           field("m_Clip", &AssetTestEverything::m_Clip),
           field("m_Clips", &AssetTestEverything::m_Clips),
           field("m_Scores", &AssetTestEverything::m_Scores),
           field("m_Target", &AssetTestEverything::m_Target),
           field("m_Peer", &AssetTestEverything::m_Peer),
           field("m_Config", &AssetTestEverything::m_Config),
           field("m_Template", &AssetTestEverything::m_Template),
           field("m_OnFire", &AssetTestEverything::m_OnFire));

SKY_REGISTER_COMPONENT(AssetTestReceiver);
// These strings are what a listener in a scene file names as its method. The set covers no
// argument, string, int, float and bool.
SKY_FIELDS(AssetTestReceiver, method("Ping", &AssetTestReceiver::Ping),
           method("Say", &AssetTestReceiver::Say), method("Add", &AssetTestReceiver::Add),
           method("Scale", &AssetTestReceiver::Scale),
           method("Toggle", &AssetTestReceiver::Toggle));

SKY_REGISTER_COMPONENT(AssetTestProbe);

// Looks the button up below this object. If the path is not found, both references become null, so
// a second run never keeps a stale target.
void AssetTestRefsFiller::SetRefs() {
  sky::SceneObject* button = Object().Find("Panel/Button");
  m_Button = button;
  m_Probe = button ? button->GetComponent<AssetTestProbe>() : nullptr;
}
SKY_REGISTER_COMPONENT(AssetTestRefsFiller);
SKY_FIELDS(AssetTestRefsFiller, field("m_Button", &AssetTestRefsFiller::m_Button),
           field("m_Probe", &AssetTestRefsFiller::m_Probe),
           designStep(&AssetTestRefsFiller::SetRefs));

SKY_REGISTER_COMPONENT(AssetTestAmplifier);
SKY_FIELDS(AssetTestAmplifier, field("m_Gain", &AssetTestAmplifier::m_Gain),
           designStep(&AssetTestAmplifier::Amplify));

// Writes the count found at this moment, so a log entry such as "Early sees 7" shows that the
// reference and the other component's fields were already filled in.
void AssetTestEarly::OnCreate() {
  log.push_back("Early sees " + (m_Other ? std::to_string(m_Other->m_Count) : "nothing"));
}
void AssetTestLate::OnCreate() {
  AssetTestEarly::log.push_back("Late");
}
// Both classes append to the one log in AssetTestEarly, so the sequence of its entries reveals the
// effect of the two order values.
SKY_REGISTER_COMPONENT_ORDERED(AssetTestEarly, -20);
SKY_REGISTER_COMPONENT_ORDERED(AssetTestLate, 20);
SKY_FIELDS(AssetTestEarly, field("m_Other", &AssetTestEarly::m_Other));

// Built from the source directory fixed at compile time, so the tests do not depend on the working
// directory.
std::string FixturesDir() {
  return std::string(SKYRAMP_SOURCE_DIR) + "/tests/fixtures/assets";
}

// Starts from the checked-in fixtures with no provider; a test that uses its own files moves the
// root itself. The static call lists and counters are emptied here because they survive from one
// test to the next.
void AssetFilesTest::SetUp() {
  sky::AssetPaths::SetRoot(FixturesDir());
  sky::ResourceStore::Get().Clear();
  sky::ResourceStore::Get().SetProvider(nullptr);
  sky::Templates::ClearCache();
  sky::ForgetReadRotations();
  AssetTestConfig::ResetInstance();
  AssetTestReceiver::calls.clear();
  AssetTestProbe::created = 0;
  AssetTestEarly::log.clear();
}

void AssetFilesTest::TearDown() {
  sky::AssetPaths::ResetRoot();
  sky::ResourceStore::Get().Clear();
  sky::ResourceStore::Get().SetProvider(nullptr);
  sky::Templates::ClearCache();
  AssetTestConfig::ResetInstance();
  // temp_ stays empty unless the test called TempDir(), so there may be nothing to delete.
  if (!temp_.empty()) std::filesystem::remove_all(temp_);
}

// Creates the folder on the first call and returns the same path afterwards. It must be called
// while a test is running, because the name comes from the current test. The process id keeps test
// processes running side by side apart.
std::filesystem::path AssetFilesTest::TempDir() {
  if (temp_.empty()) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    temp_ = std::filesystem::temp_directory_path() /
            ("skyramp_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
             std::to_string(::getpid()));
    // Removes what an earlier process with the same id may have left, for instance after a crash.
    std::filesystem::remove_all(temp_);
    std::filesystem::create_directories(temp_);
  }
  return temp_;
}

// Creates missing parent folders and replaces an existing file. Binary mode keeps line ends as
// given, and the temporary stream is closed by the end of the statement, so the text can be read
// back at once.
void AssetFilesTest::WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty string rather than an error.
std::string AssetFilesTest::ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
