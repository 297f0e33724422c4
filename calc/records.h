#pragma once
// Plain records of the calculation core and the fixed tables that hold them.
// Entry 0 of every table is never used: entries are numbered from 1.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace calc {

// Entries 0..8192; at most 8192 are in use.
inline constexpr std::size_t table_size = 8193;
inline constexpr std::uint16_t max_entries = 8192;

// Rows 1..count of a table, capped at its capacity: a larger count would
// reach past the table's end.
inline std::size_t rows_in_table(std::uint16_t count) { return count < max_entries ? count : max_entries; }

struct room {
    std::string name;               // ends with ':' by convention
    double length = 0;              // m
    std::uint8_t length_walls = 0;  // external walls along the length
    double width = 0;               // m
    std::uint8_t width_walls = 0;   // external walls along the width
    double height = 0;              // m
    double window_area = 0;         // m2
    double loss_factor = 0;
    std::uint8_t floor_flag = 0;    // 0: the floor loses heat
    std::uint8_t ceiling_flag = 0;  // 0: the ceiling loses heat
    double t_inside = 0;            // degC
    double t_outside = 0;           // degC
    double floor_area = 0;          // work, m2
    double loss_area = 0;           // work, m2
    double heat_loss = 0;           // W
    double heater_power = 0;        // W
    std::uint8_t system_type = 0;   // 1 radiator, 2 warm floor, 3 both
    std::uint16_t circuit = 0;
    double pitch = 0;               // cm
    double flow = 0;                // m3/h
    double section_flow = 0;        // m3/h
    double section_flow_lpm = 0;    // l/min
    std::uint16_t pipe_size = 0;    // mm
    double velocity = 0;            // m/s
    double reynolds = 0;            // work
    double friction = 0;            // work
    double local_loss = 0;          // work, Pa
    double specific_loss = 0;       // Pa/m
    double pipe_length = 0;         // m
    double head_loss = 0;           // kPa
};

struct pipe {
    std::uint16_t outer_mm = 0;  // mm
    double wall_mm = 0;          // mm
    double roughness = 0;        // m
    double inner_d = 0;          // m
    double area = 0;             // m2
    double opt_velocity = 0;     // m/s
    double reynolds = 0;         // work
    double friction = 0;         // work
    double opt_loss = 0;         // Pa/m
    double capacity = 0;         // m3/h
    double total_length = 0;     // m
};

struct pump {
    std::string name;
    std::array<double, 3> slope{};      // m per m3/h
    std::array<double, 3> max_flow{};   // m3/h
    std::array<double, 3> duty_flow{};  // m3/h
    std::array<double, 3> balance{};    // kPa
};

// The tables are large (a building is a few megabytes): keep them in static
// storage or on the heap, never on the stack.
using building = std::array<room, table_size>;
using pipe_mix = std::array<pipe, table_size>;
using pump_mix = std::array<pump, table_size>;

}  // namespace calc
