// One set through the settings store against the same prepared SQLite statement called
// directly on a connection opened the same way, plus the store's 99th percentile per set as a
// fraction of a 60 Hz frame.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/RatioReport.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

// The game writes a handful of counters over and over.
const std::array<std::string, 16> kKeys = [] {
  std::array<std::string, 16> keys;
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = "BenchKey" + std::to_string(i);
  return keys;
}();

std::string MakeFolder() {
  std::string pattern = (fs::temp_directory_path() / "skyramp-bench-XXXXXX").string();
  return mkdtemp(pattern.data());
}

std::vector<double> g_storeSamples;

void BM_DirectPreparedSet(benchmark::State& state) {
  const std::string folder = MakeFolder();
  sqlite3* db = nullptr;
  sqlite3_open_v2((folder + "/direct.sqlite").c_str(), &db,
                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  sqlite3_exec(db,
               "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) "
               "WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v3(db,
                     "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                     -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
  int i = 0;
  for (auto _ : state) {
    const std::string& key = kKeys[static_cast<std::size_t>(i) % kKeys.size()];
    const auto start = std::chrono::steady_clock::now();
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int64(upsert, 2, i);
    if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError("step failed");
    sqlite3_reset(upsert);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    ++i;
  }
  sqlite3_finalize(upsert);
  sqlite3_close_v2(db);
  fs::remove_all(folder);
}

void BM_StoreSet(benchmark::State& state) {
  // Only the run that is reported counts (the library runs a benchmark more than once).
  g_storeSamples.clear();
  const std::string folder = MakeFolder();
  auto store = sky::SettingsStore::OpenFolder(folder);
  int i = 0;
  for (auto _ : state) {
    const std::string& key = kKeys[static_cast<std::size_t>(i) % kKeys.size()];
    const auto start = std::chrono::steady_clock::now();
    store->SetInt(key, i);
    const auto end = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(seconds);
    g_storeSamples.push_back(seconds);
    ++i;
  }
  store.reset();
  fs::remove_all(folder);
}

// Disk write-back and checkpoints would favour whichever side runs second: the rounds alternate.
BENCHMARK(BM_StoreSet)->UseManualTime()->MinTime(0.3);
BENCHMARK(BM_DirectPreparedSet)->UseManualTime()->MinTime(0.3);

double Percentile99(std::vector<double> samples) {
  if (samples.empty()) return 0;
  const std::size_t at = std::min(samples.size() - 1, samples.size() * 99 / 100);
  std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(at),
                   samples.end());
  return samples[at];
}

}  // namespace

int main(int argc, char** argv) {
  sky::Log::SetConsoleEnabled(false);
  // The store's 99th percentile per set, as a share of a 60 Hz frame, in each round.
  std::vector<double> p99Frames;
  const int code =
      bench::RunWithRatios(argc, argv,
                           {{"settings_set", "BM_StoreSet/min_time:0.300/manual_time",
                             "BM_DirectPreparedSet/min_time:0.300/manual_time", 1.2}},
                           [&](const std::string& benchmark) {
                             if (benchmark.starts_with("BM_StoreSet"))
                               p99Frames.push_back(Percentile99(g_storeSamples) * 60.0);
                           });
  bench::PrintMedian("settings_set_p99_frame", p99Frames, 0.05);
  return code;
}
