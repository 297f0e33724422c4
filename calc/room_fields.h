#pragma once
// The fourteen input values of a room, described once: the source-data file
// (and the report's echo of it) writes them in this order and in these widths,
// the file reader and the rooms grid read them in this order, and the grid
// shows each in its column.

#include <array>
#include <cstdint>
#include <string>
#include <variant>

#include "calc/records.h"

namespace calc {

enum class field_kind { real, byte, word };

// Which member of `room` a field is; the alternatives follow field_kind.
using field_member = std::variant<double room::*, std::uint8_t room::*, std::uint16_t room::*>;

struct room_field {
    field_member member;
    int width;        // in the file, right-aligned
    int decimals;     // in the file; reals only
    int grid_column;  // of the rooms grid
};

inline constexpr std::array<room_field, 14> room_fields{{
    // member               width  decimals  grid column
    {&room::length,           8,     2,        1},
    {&room::length_walls,     5,     0,        2},
    {&room::width,            8,     2,        3},
    {&room::width_walls,      5,     0,        4},
    {&room::height,           8,     2,        5},
    {&room::window_area,      9,     3,        6},
    {&room::loss_factor,      7,     2,        7},
    {&room::floor_flag,       4,     0,        8},
    {&room::ceiling_flag,     4,     0,        9},
    {&room::t_inside,         6,     0,        10},
    {&room::t_outside,        6,     0,        11},
    {&room::system_type,      4,     0,        14},
    {&room::circuit,          5,     0,        15},
    {&room::pitch,            5,     0,        16},
}};

field_kind kind_of(const room_field& field);
// The largest value an integer field holds (255 or 65535); its smallest is 0.
std::uint64_t integer_limit(const room_field& field);

double real_value(const room& r, const room_field& field);
unsigned integer_value(const room& r, const room_field& field);
void set_real(room& r, const room_field& field, double value);
// `value` lies within integer_limit(field).
void set_integer(room& r, const room_field& field, std::uint64_t value);

// A cell of the rooms grid: its text converted by the field's read form and
// stored (conversion_error when it does not convert), and the field's value
// in its shown form.
void store_cell_text(room& r, const room_field& field, const std::string& text);
std::string shown_cell_text(const room& r, const room_field& field);

}  // namespace calc
