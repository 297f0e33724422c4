// One calculation run, report and pump check included: a 50-room house with a
// 30-pipe catalogue, and a full table of 8192 rooms with 40 pipes.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "calc/calc_system.h"
#include "calc/pump_check.h"
#include "sample_house.h"

namespace {

namespace fs = std::filesystem;

// Pipes in ascending size from 10 mm, 4 mm apart.
std::unique_ptr<calc::pipe_mix> catalogue(std::uint16_t pipe_count) {
    // Entries 1 to pipe_count are filled and entry 0 is left as created. For example, j = 1 gives
    // an outer size of 10 mm, a wall of 1.2 mm and a roughness of 0.00002, and the roughness
    // repeats every five pipes (j = 5 gives 0.00001).
    auto pipes = std::make_unique<calc::pipe_mix>();
    for (std::size_t j = 1; j <= pipe_count; ++j) {
        calc::pipe& p = (*pipes)[j];
        p.outer_mm = static_cast<std::uint16_t>(6 + 4 * j);
        p.wall_mm = 1.0 + static_cast<double>(j) * 0.2;
        p.roughness = 0.00001 * static_cast<double>(1 + j % 5);
    }
    return pipes;
}

// A fresh folder with a pump catalogue, current while it lives.
class run_folder {
public:
    // mkdtemp replaces the XXXXXX with a unique suffix and creates the folder; without that folder
    // nothing can run, so the process aborts.
    run_folder() {
        std::string name = (fs::temp_directory_path() / "calc-bench-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) std::abort();
        folder_ = name;
        old_cwd_ = fs::current_path();
        fs::current_path(folder_);
        // The pump catalogue is written under its bare name, so it lands in this folder because
        // the folder is current by now.
        std::ofstream(calc::pump_catalogue_name) << "Pump A: 2 3 1 2 0.5 4\n"
                                                    "Pump B: 1.5 2.5 0.8 3 0.2 5\n"
                                                    "Pump C: 6 12 4 15 2 20\n";
    }
    ~run_folder() {
        // The earlier folder becomes current again before the temporary one is removed with
        // everything in it; a removal that fails is ignored.
        fs::current_path(old_cwd_);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

private:
    fs::path folder_;
    fs::path old_cwd_;
};

void run_house(benchmark::State& state, std::uint16_t room_count, std::uint16_t pipe_count, std::uint8_t mode) {
    run_folder folder;
    auto rooms = sample_house(room_count);
    auto pipes = catalogue(pipe_count);
    // The folder, rooms and pipes are set up once outside the loop, so only calc_system is timed,
    // and every iteration gets the same tables by reference. The numbers passed are return 45,
    // supply 55, r_opt 250, and nominal supply 90, return 70 and room 20.
    for (auto _ : state) {
        calc::calc_system(*rooms, room_count, *pipes, pipe_count, mode, 45.0, 55.0, 250.0, 90.0, 70.0, 20.0,
                          "house.txt", "pipes.txt");
    }
}

void radiator_50_rooms_30_pipes(benchmark::State& state) { run_house(state, 50, 30, calc::mode_radiator); }
void radiator_8192_rooms_40_pipes(benchmark::State& state) {
    run_house(state, calc::max_entries, 40, calc::mode_radiator);
}
void warm_floor_8192_rooms_40_pipes(benchmark::State& state) {
    run_house(state, calc::max_entries, 40, calc::mode_warm_floor);
}

BENCHMARK(radiator_50_rooms_30_pipes)->Unit(benchmark::kMillisecond);
BENCHMARK(radiator_8192_rooms_40_pipes)->Unit(benchmark::kMillisecond);
BENCHMARK(warm_floor_8192_rooms_40_pipes)->Unit(benchmark::kMillisecond);

}  // namespace
