// Saving and loading a source-data file of a full table (8192 rooms).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "calc/source_data.h"
#include "sample_house.h"

namespace {

std::unique_ptr<calc::building> full_house() { return sample_house(calc::max_entries); }

class scratch_file {
public:
    scratch_file() {
        std::string name = (std::filesystem::temp_directory_path() / "calc-bench-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) std::abort();
        folder_ = name;
    }
    ~scratch_file() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string path() const { return (folder_ / "house.txt").string(); }

private:
    std::filesystem::path folder_;
};

void save_8192_rooms(benchmark::State& state) {
    const auto rooms = full_house();
    scratch_file file;
    for (auto _ : state) calc::save_building(*rooms, calc::max_entries, file.path());
}
BENCHMARK(save_8192_rooms)->Unit(benchmark::kMillisecond);

void load_8192_rooms(benchmark::State& state) {
    scratch_file file;
    calc::save_building(*full_house(), calc::max_entries, file.path());
    auto rooms = std::make_unique<calc::building>();
    std::uint16_t count = 0;
    for (auto _ : state) {
        calc::load_building(*rooms, count, file.path());
        benchmark::DoNotOptimize(count);
    }
    if (count != calc::max_entries) state.SkipWithError("the file did not load whole");
}
BENCHMARK(load_8192_rooms)->Unit(benchmark::kMillisecond);

}  // namespace
