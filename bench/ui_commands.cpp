// The menu commands at the table's full size: the radiator calculation of
// 8,192 rooms with a 40-pipe catalogue (grid read, run with report and pump
// check, both result transfers), and opening a source file of 8,192 rooms
// into the grid.

#include "calc/records.h"
#include "calc/source_data.h"
#include "sample_house.h"
#include "ui/grid_transfers.h"
#include "ui/heating_primary.h"
#include "ui/user_prompts.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Every dialog accepts the same path; the success message goes nowhere, so
// only the command's own work is timed.
class silent_prompts : public user_prompts {
public:
    explicit silent_prompts(std::string path) : path_(std::move(path)) { install_prompts(this); }
    ~silent_prompts() override { install_prompts(nullptr); }
    std::optional<std::string> ask_open_path(const file_dialog&) override { return path_; }
    std::optional<std::string> ask_save_path(const file_dialog&) override { return path_; }
    void show_message(const std::string&) override {}
    bool show_error(const std::string& text) override {
        std::fprintf(stderr, "unexpected error: %s\n", text.c_str());
        std::abort();
    }

private:
    std::string path_;
};

// A fresh folder, current while it lives, holding the pump catalogue.
class bench_folder {
public:
    bench_folder() : previous_(QDir::currentPath()) {
        QDir::setCurrent(folder_.path());
        std::ofstream("zoq.pump") << "Pump A: 2 3 1 2 0.5 4\n"
                                     "Pump B: 1.5 2.5 0.8 3 0.2 5\n"
                                     "Pump C: 6 12 4 15 2 20\n";
    }
    ~bench_folder() { QDir::setCurrent(previous_); }
    std::string path(const std::string& name) const { return (folder_.path() + "/").toStdString() + name; }

private:
    QString previous_;
    QTemporaryDir folder_;
};

// Pipes in ascending size from 10 mm, 4 mm apart.
std::string write_catalogue(const bench_folder& folder, int pipe_count) {
    const std::string path = folder.path("pipes.txt");
    std::ofstream out(path);
    for (int j = 1; j <= pipe_count; ++j)
        out << 6 + 4 * j << ' ' << 1.0 + j * 0.2 << ' ' << 0.00001 * (1 + j % 5) << '\n';
    return path;
}

std::string write_house(const bench_folder& folder) {
    const std::string path = folder.path("house.txt");
    calc::save_building(*sample_house(calc::max_entries), calc::max_entries, path);
    return path;
}

void reset_globals() {
    std::fill(rooms.begin(), rooms.end(), calc::room{});
    std::fill(pipes.begin(), pipes.end(), calc::pipe{});
    room_count = 0;
    pipe_count = 0;
    source_file_name.clear();
}

void bm_radiator_command_8192_rooms_40_pipes(benchmark::State& state) {
    reset_globals();
    bench_folder folder;
    const std::string house = write_house(folder);
    const std::string catalogue = write_catalogue(folder, 40);
    thfp window;
    window.show();
    {
        silent_prompts setup(house);
        window.hmm_fso_click(nullptr);
    }
    silent_prompts answers(catalogue);
    window.hmm_fpo_click(nullptr);
    for (auto _ : state)
        window.hmm_calc_rsvo_click(nullptr);
    state.counters["rooms"] = room_count;
    state.counters["pipes"] = pipe_count;
}
BENCHMARK(bm_radiator_command_8192_rooms_40_pipes)->Unit(benchmark::kMillisecond);

void bm_open_source_8192_rooms(benchmark::State& state) {
    reset_globals();
    bench_folder folder;
    silent_prompts answers(write_house(folder));
    thfp window;
    window.show();
    for (auto _ : state)
        window.hmm_fso_click(nullptr);
    state.counters["rooms"] = room_count;
}
BENCHMARK(bm_open_source_8192_rooms)->Unit(benchmark::kMillisecond);

}  // namespace
