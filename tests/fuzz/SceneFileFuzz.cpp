// Any bytes as a scene file, with the game's resource folder behind it (materials, settings
// assets, templates): loading ends in a built scene or one error. A loaded scene saves, what it
// saves loads again, and it runs a frame.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/Fields.h"
#include "engine/assets/JsonAssets.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/fuzz/FuzzTargets.h"

namespace {

using skyramp::fuzz::Check;

enum class FuzzKind { A, B };

// A nested value, used both as list items in FuzzAsset and as a single field in FuzzComponent, so
// one input can reach it by either route.
struct FuzzRecord {
  std::string text;
  std::vector<int> numbers;
};

struct FuzzAsset : sky::Asset {
  float value = 0;
  std::vector<FuzzRecord> records;
};

// Has one member for each shape of value that the field list below names: plain numbers, an enum,
// vectors, a fixed array, a growing list of pairs, a nested record, references to an object and to
// another component, and an event. A new member also needs an entry in that list to be registered
// under a name.
struct FuzzComponent : sky::Component {
  bool flag = false;
  int count = 0;
  float speed = 0;
  FuzzKind kind = FuzzKind::A;
  sky::Vec3 offset{0, 0, 0};
  sky::Quat turn = sky::Math::kIdentity;
  sky::Color tint;
  std::array<int, 2> pair{};
  std::vector<std::pair<std::string, int>> table;
  FuzzRecord record;
  sky::Ref<sky::SceneObject> target;
  sky::Ref<FuzzComponent> peer;
  sky::Event<> fired;
  // Registered with method() instead of field(). The empty body means a call to it cannot change
  // the outcome of a run.
  void Poke(int) {}
};

}  // namespace

SKY_ENUM_NAMES(FuzzKind, {"A", FuzzKind::A}, {"B", FuzzKind::B});
SKY_FIELDS(FuzzRecord, field("text", &FuzzRecord::text), field("numbers", &FuzzRecord::numbers));
SKY_FIELDS(FuzzAsset, field("value", &FuzzAsset::value), field("records", &FuzzAsset::records));
SKY_REGISTER_COMPONENT(FuzzComponent);
SKY_FIELDS(FuzzComponent, field("flag", &FuzzComponent::flag),
           field("count", &FuzzComponent::count), field("speed", &FuzzComponent::speed),
           field("kind", &FuzzComponent::kind), field("offset", &FuzzComponent::offset),
           field("turn", &FuzzComponent::turn), field("tint", &FuzzComponent::tint),
           field("pair", &FuzzComponent::pair), field("table", &FuzzComponent::table),
           field("record", &FuzzComponent::record), field("target", &FuzzComponent::target),
           field("peer", &FuzzComponent::peer), field("fired", &FuzzComponent::fired),
           method("Poke", &FuzzComponent::Poke));

int skyramp::fuzz::SceneFile(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  sky::Json document;
  // Text that is not JSON is an expected outcome. It returns before an engine exists, so there is
  // nothing to clean up.
  if (!sky::SceneFile::ParseJson(text, "fuzz.json", document)) return 0;
  {
    // The inner scope destroys both engines before the resource store is cleared below.
    sky::Engine engine;
    sky::InstallJsonAssets(engine);
    // A refused build is a valid result and is not checked. Once a scene has been built, though, a
    // failure to save and reload it counts as an error.
    if (sky::SceneFile::Build(engine, document, "fuzz.json")) {
      // A loaded file saves, and what it saves loads again.
      const std::string saved = sky::SceneFile::ToText(sky::SceneFile::WriteScene(engine));
      // The saved text goes into a second, empty engine, so objects of the first scene cannot
      // stand in for ones the save lost.
      sky::Engine again;
      sky::Json reread;
      Check(bool(sky::SceneFile::ParseJson(saved, "saved.json", reread)), "a saved scene parses");
      Check(bool(sky::SceneFile::Build(again, reread, "saved.json")), "a saved scene loads again");
      // Runs after the save, so the saved text describes the scene as it was loaded and not as a
      // frame left it.
      engine.RunFrames(1, 0.02f);
    }
  }
  // The store is reached through Get() and outlives the engines. Clearing it keeps one input's
  // assets from reaching the next.
  sky::ResourceStore::Get().Clear();
  return 0;
}
