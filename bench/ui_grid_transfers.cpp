// The transfers between the rooms grid and the room table at the table's
// full size of 8,192 rooms.

#include "calc/records.h"
#include "ui/grid_transfers.h"
#include "ui/heating_primary.h"

#include <benchmark/benchmark.h>

#include "sample_house.h"

namespace {

// The sample house's inputs, with results that vary from room to room so the
// shown forms have digits to round.
void fill_rooms() {
    room_count = calc::max_entries;
    const auto house = sample_house(room_count);
    for (int i = 1; i <= room_count; ++i) {
        calc::room& r = rooms[i];
        r = (*house)[i];
        r.heat_loss = 1234.5678 + i;
        r.heater_power = 1500.25;
        r.flow = 0.0531;
        r.section_flow = 0.2125 * i;
        r.section_flow_lpm = 3.5417;
        r.pipe_size = 20;
        r.velocity = 0.4567;
        r.specific_loss = 187.6;
        r.pipe_length = 12.345;
        r.head_loss = 3.21;
    }
}

void bm_show_room_inputs(benchmark::State& state) {
    thfp window;
    // A shown window: the grid repaints what the transfer changes.
    window.show();
    fill_rooms();
    for (auto _ : state)
        show_room_inputs();
}
BENCHMARK(bm_show_room_inputs)->Unit(benchmark::kMillisecond);

void bm_show_room_results(benchmark::State& state) {
    thfp window;
    window.show();
    fill_rooms();
    show_room_inputs();
    for (auto _ : state)
        show_room_results();
}
BENCHMARK(bm_show_room_results)->Unit(benchmark::kMillisecond);

void bm_read_rooms_grid(benchmark::State& state) {
    thfp window;
    fill_rooms();
    show_room_inputs();
    for (auto _ : state)
        read_rooms_grid();
}
BENCHMARK(bm_read_rooms_grid)->Unit(benchmark::kMillisecond);

}  // namespace
