// Any bytes as a template file (templates/fuzz.json beside the game's resource folder): a copy
// is a built object tree or one error, and copies are independent of each other.
#include <filesystem>
#include <fstream>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/JsonAssets.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Templates.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "tests/fuzz/FuzzTargets.h"

namespace {

// A root of its own: templates/ for the fuzzed file, the game's resources behind it.
const std::string& TemplateRoot() {
  static const std::string root = [] {
    namespace fs = std::filesystem;
    const fs::path path = fs::path(skyramp::fuzz::ScratchFolder()) / "template-root";
    fs::create_directories(path / "templates");
    std::error_code ec;
    fs::create_directory_symlink(fs::absolute(sky::AssetPaths::ResourcesFolder()),
                                 path / "Resources", ec);
    return path.string();
  }();
  return root;
}

}  // namespace

int skyramp::fuzz::TemplateFile(const std::uint8_t* data, std::size_t size) {
  const std::string root = TemplateRoot();
  {
    std::ofstream out(root + "/templates/fuzz.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::string previousRoot = sky::AssetPaths::Root();
  sky::AssetPaths::SetRoot(root);
  sky::Templates::ClearCache();
  {
    sky::Engine engine;
    sky::InstallJsonAssets(engine);
    auto made = sky::Templates::Instantiate(engine, "fuzz", nullptr);
    sky::SceneObject* first = made ? *made : nullptr;
    Check(!made || first, "a copy or an error, never neither");
    if (first) {
      auto again = sky::Templates::Instantiate(engine, "fuzz", first);
      sky::SceneObject* second = again ? *again : nullptr;
      Check(second && second != first, "a template that copied once copies again");
      const sky::Ref<sky::SceneObject> copy(second);  // a copy may destroy itself (a singleton)
      engine.RunFrames(1, 0.02f);
      if (copy) engine.Destroy(*copy);
      engine.RunFrames(1, 0.02f);
    }
  }
  sky::Templates::ClearCache();
  sky::ResourceStore::Get().Clear();
  sky::AssetPaths::SetRoot(previousRoot);
  return 0;
}
