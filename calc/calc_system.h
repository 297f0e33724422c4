#pragma once
// One calculation run: water properties, rooms, pipe choice, totals, pump
// check and the whole report.

#include <cstdint>
#include <string>
#include <vector>

#include "calc/pump_check.h"
#include "calc/records.h"
#include "calc/room_calculation.h"
#include "calc/run_mode.h"

namespace calc {

// What a run computed beyond the records, for checks of its arithmetic: the
// totals of the summary and the figures of the pump section.
struct run_trace {
    run_totals totals;
    std::vector<checked_pump> pumps;
};

// When `trace` is not null it receives the run's totals and pump figures.
void calc_system(building& rooms, std::uint16_t room_count, pipe_mix& pipes, std::uint16_t pipe_count,
                 std::uint8_t mode, double t_return, double t_supply, double r_opt, double t_nom_supply,
                 double t_nom_return, double t_nom_room, const std::string& source_file_name,
                 const std::string& catalogue_name, run_trace* trace = nullptr);

}  // namespace calc
