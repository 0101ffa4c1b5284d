// How `validate` and `bake` grow with the number of root objects: 10,000 and 200,000 roots
// side by side, each with a component. Linear growth gives 200k time / (20 x 10k time) = 1.
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "bench/RatioReport.h"
#include "engine/assets/Authoring.h"
#include "engine/assets/Fields.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

struct RootProbe : sky::Component {
  int m_Index = 0;
};
SKY_REGISTER_COMPONENT(RootProbe);
SKY_FIELDS(RootProbe, field("m_Index", &RootProbe::m_Index));

std::filesystem::path Folder() {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() /
                ("skyramp_authoring_scale_" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

// A scene file of `roots` root objects in its saved form, so that baking it keeps it as it is.
const std::string& SceneWithRoots(int roots) {
  static std::map<int, std::string> files;
  std::string& file = files[roots];
  if (file.empty()) {
    sky::Engine engine;
    for (int i = 0; i < roots; ++i)
      engine.CreateObject("Root").AddComponent<RootProbe>()->m_Index = i;
    file = (Folder() / ("roots_" + std::to_string(roots) + ".json")).string();
    if (!sky::SceneFile::WriteText(file,
                                   sky::SceneFile::ToText(sky::SceneFile::WriteScene(engine))))
      file.clear();
  }
  return file;
}

void BM_ValidateAndBake(benchmark::State& state) {
  const std::string& file = SceneWithRoots(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (file.empty() || !sky::Authoring::Validate(file).empty() || !sky::Authoring::Bake(file))
      state.SkipWithError("the scene did not validate and bake");
  }
}
BENCHMARK(BM_ValidateAndBake)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  sky::Log::SetConsoleEnabled(false);
  const int status = bench::RunWithRatios(
      argc, argv,
      {{"authoring_scale", "BM_ValidateAndBake/200000", "BM_ValidateAndBake/10000", 1.5, 20}});
  std::filesystem::remove_all(Folder());
  return status;
}
