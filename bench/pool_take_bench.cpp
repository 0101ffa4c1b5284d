// Why the object pool exists: taking 1,000 objects out of a pool of 10,000 and giving them
// back, against creating 1,000 copies of the same template and destroying them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "bench/RatioReport.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "toolkit/PoolManager.h"

namespace {

// Times two ways of getting and giving up a batch of coin objects. Both benchmarks first call
// WriteTemplate, which puts the coin template on disk and points the asset root at it, so it has
// to run before anything refers to "Coin". One then cycles objects through a PoolManager filled
// during setup, and the other instantiates and destroys them through the engine.
constexpr int kPool = 10000;
constexpr int kTaken = 1000;
const ePoolType kCoins = static_cast<ePoolType>(0);

// A coin: a body and a rim, each drawn.
void WriteTemplate() {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / "skyramp-pool-bench";
  fs::create_directories(root / "templates");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before a benchmark loads it.
  std::ofstream(root / "templates" / "Coin.json") << R"({"objects": [
    {"id": 1, "name": "Coin", "components": [
      {"type": "MeshRenderer", "fields": {"primitive": "Cylinder", "size": [1, 0.1, 1]}}]},
    {"id": 2, "name": "Rim", "parent": 1, "components": [
      {"type": "MeshRenderer", "fields": {"primitive": "Cylinder", "size": [1.1, 0.05, 1.1]}}]}]})";
  sky::AssetPaths::SetRoot(root.string());
  sky::EnumNames<ePoolType>::Declare({{"Coins", kCoins}});
}

void BM_PoolTakeAndReturn(benchmark::State& state) {
  WriteTemplate();
  sky::Engine engine;
  engine.BeginBatch();
  auto* pool = engine.CreateObject("PoolManager").AddComponent<PoolManager>();
  PoolConfig config;
  config.Template = sky::TemplateRef("Coin");
  config.InitialQuantity = kPool;
  pool->PoolItemsDefinition[kCoins] = config;
  engine.EndBatch();
  std::vector<sky::SceneObject*> out(kTaken);
  for (auto _ : state) {
    // The whole batch is out before the first object goes back, so the loop does not keep reusing
    // a single object.
    for (int i = 0; i < kTaken; ++i) out[i] = pool->Dequeue(kCoins, {float(i), 0, 0});
    for (int i = 0; i < kTaken; ++i) pool->Queue(kCoins, out[i]);
  }
  // One item is a full round trip, out and back.
  state.SetItemsProcessed(state.iterations() * kTaken);
}
BENCHMARK(BM_PoolTakeAndReturn);

void BM_CreateAndDestroy(benchmark::State& state) {
  WriteTemplate();
  sky::Engine engine;
  const sky::TemplateRef coin("Coin");
  std::vector<sky::SceneObject*> out(kTaken);
  for (auto _ : state) {
    for (int i = 0; i < kTaken; ++i) {
      out[i] = coin.Instantiate();
      // Dequeue is given a position, so the copies are placed too and both sides do that work.
      out[i]->SetPosition({float(i), 0, 0});
    }
    for (int i = 0; i < kTaken; ++i) engine.Destroy(*out[i]);
    engine.RunFrame(0);  // the destroys happen at the end of the frame
  }
  state.SetItemsProcessed(state.iterations() * kTaken);
}
BENCHMARK(BM_CreateAndDestroy);

}  // namespace

int main(int argc, char** argv) {
  sky::Log::SetConsoleEnabled(false);
  return bench::RunWithRatios(argc, argv,
                              {{"pool_take", "BM_PoolTakeAndReturn", "BM_CreateAndDestroy", 0.2}});
}
