#pragma once
// The arithmetic of one calculation run without its report: water properties,
// heater rating, the rooms from the last row to the first, the pipe choice and
// the totals.

#include <cstdint>

#include "calc/records.h"

namespace calc {

// Properties of the water at the run's mean temperature.
struct water_properties {
    double rho = 0;            // kg/m3
    double heat_capacity = 0;  // W*h/(kg*K)
    double nu = 0;             // m2/s
    double bend_zeta = 0;      // loss coefficient of one 90-degree bend
};

water_properties water_at(double t_return, double t_supply);

// Log-mean temperature difference of a heater between supply and return
// water in a room at t_room; kept in extended precision.
long double log_mean_difference(double t_supply, double t_return, double t_room);

// (lmtd_nom / lmtd_room)^1.298, rounded to double once.
double heater_ratio(long double lmtd_nom, long double lmtd_room);

// Everything a room's calculation needs from the run.
struct run_setup {
    std::uint8_t mode = 0;
    double t_return = 0;
    double t_supply = 0;
    double r_opt = 0;
    long double lmtd_nom = 0;
    water_properties water;
};

run_setup make_run_setup(std::uint8_t mode, double t_return, double t_supply, double r_opt, double t_nom_supply,
                         double t_nom_return, double t_nom_room);

struct run_totals {
    double total_flow = 0;          // m3/h
    double total_area = 0;          // m2
    double total_head_loss = 0;     // kPa
    double total_heat_loss = 0;     // W
    double total_heater_power = 0;  // W
    bool took_part = false;
};

// Whether a room takes part in a run of `mode`: its system, or both systems.
bool takes_part(const room& r, std::uint8_t mode);

// Heat loss, heater power and own flow of one room (its first six results).
void room_heat(room& r, const run_setup& setup);

// Tries the pipes in catalogue order and sets the room's pipe and loss
// fields; adds its pipe length to the chosen pipe.  Returns false when no
// pipe passes: the room then has pipe_size 0 and NaN in its pipe fields.
bool choose_pipe(room& r, pipe_mix& pipes, std::uint16_t pipe_count, const run_setup& setup);

// Works out every room that takes part, from the last row to the first, and
// sums the totals in that order.  Rooms that do not take part keep every field.
run_totals calculate_rooms(building& rooms, std::uint16_t room_count, pipe_mix& pipes, std::uint16_t pipe_count,
                           const run_setup& setup);

}  // namespace calc
