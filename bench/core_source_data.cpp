// Saving and loading a source-data file of a full table (8192 rooms).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "calc/source_data.h"

namespace {

// These are the same values as sample_house gives, but always for all max_entries rooms. Each name
// "Room i:" ends with its only ':' and holds no line break, as a save requires. For example, i = 1
// gives a length of about 3.143, a width of about 2.611 and system type 2.
std::unique_ptr<calc::building> full_house() {
    auto rooms = std::make_unique<calc::building>();
    for (std::size_t i = 1; i <= calc::max_entries; ++i) {
        calc::room& r = (*rooms)[i];
        r.name = "Room " + std::to_string(i) + ":";
        r.length = 3.0 + static_cast<double>(i % 50) / 7.0;
        r.length_walls = static_cast<std::uint8_t>(i % 3);
        r.width = 2.5 + static_cast<double>(i % 40) / 9.0;
        r.width_walls = static_cast<std::uint8_t>(i % 2);
        r.height = 2.7;
        r.window_area = 1.0 + static_cast<double>(i % 30) / 11.0;
        r.loss_factor = 1.1;
        r.floor_flag = static_cast<std::uint8_t>(i % 2);
        r.ceiling_flag = 1;
        r.t_inside = 18 + static_cast<double>(i % 7);
        r.t_outside = -26;
        r.system_type = static_cast<std::uint8_t>(1 + i % 3);
        r.circuit = static_cast<std::uint16_t>(i % 100);
        r.pitch = 15;
    }
    return rooms;
}

class scratch_file {
public:
    // mkdtemp makes a unique empty folder, or the process aborts; the destructor removes the
    // folder with everything in it and ignores errors.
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
    // The file is written once before the loop, so only load_building is timed.
    calc::save_building(*full_house(), calc::max_entries, file.path());
    auto rooms = std::make_unique<calc::building>();
    std::uint16_t count = 0;
    for (auto _ : state) {
        calc::load_building(*rooms, count, file.path());
        // DoNotOptimize keeps the loaded count from being discarded as unused.
        benchmark::DoNotOptimize(count);
    }
    // count holds what the last iteration loaded; anything short of max_entries marks the
    // benchmark as failed.
    if (count != calc::max_entries) state.SkipWithError("the file did not load whole");
}
BENCHMARK(load_8192_rooms)->Unit(benchmark::kMillisecond);

}  // namespace
