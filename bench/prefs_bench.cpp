// The preference store on a real file: the game reads settings and balances every frame in a
// few places and writes on every purchase or pickup, so both must stay in the microseconds.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/prefs/prefs.h"

namespace {

namespace fs = std::filesystem;

// A store file of its own for one benchmark, removed afterwards.
class BenchStore {
 public:
  BenchStore() : dir_(fs::temp_directory_path() / ("hh-prefs-bench-" + std::to_string(getpid()))) {
    fs::remove_all(dir_);
    engine::Prefs::Open(dir_ / "prefs.db");
    for (int i = 0; i < 200; ++i) engine::Prefs::SetInt("DataEquipSkin_" + std::to_string(i), i);
    engine::Prefs::SetString("DataLevel", R"({"level":12,"displayLevel":40,"type":2})");
  }
  ~BenchStore() {
    engine::Prefs::Close();
    fs::remove_all(dir_);
  }

 private:
  fs::path dir_;
};

void BM_PrefsGetIntHit(benchmark::State& state) {
  BenchStore store;
  for (auto _ : state) benchmark::DoNotOptimize(engine::Prefs::GetInt("DataEquipSkin_117", -1));
}
BENCHMARK(BM_PrefsGetIntHit);

void BM_PrefsGetStringRecord(benchmark::State& state) {
  BenchStore store;
  for (auto _ : state) benchmark::DoNotOptimize(engine::Prefs::GetString("DataLevel"));
}
BENCHMARK(BM_PrefsGetStringRecord);

void BM_PrefsSetIntCommitted(benchmark::State& state) {
  BenchStore store;
  int gold = 0;
  for (auto _ : state) engine::Prefs::SetInt("gold", ++gold);
}
BENCHMARK(BM_PrefsSetIntCommitted);

void BM_PrefsSave(benchmark::State& state) {
  BenchStore store;
  int gold = 0;
  for (auto _ : state) {
    engine::Prefs::SetInt("gold", ++gold);
    engine::Prefs::Save();
  }
}
BENCHMARK(BM_PrefsSave);

}  // namespace
