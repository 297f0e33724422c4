#pragma once
// The two-room radiator house with a three-pipe catalogue used by the
// calculation tests, and small helpers around it.

#include <cstdint>
#include <string>

#include "calc/records.h"
#include "test_figures.h"

namespace worked_example {

inline constexpr double t_nom_supply = 90.0;
inline constexpr double t_nom_return = 70.0;
inline constexpr double t_nom_room = 20.0;
inline constexpr double t_return = 45.0;
inline constexpr double t_supply = 55.0;
inline constexpr double r_opt = 250.0;

inline calc::room radiator_room(const std::string& name, double length, std::uint8_t length_walls, double width,
                                std::uint8_t width_walls, double window_area) {
    calc::room r;
    r.name = name;
    r.length = length;
    r.length_walls = length_walls;
    r.width = width;
    r.width_walls = width_walls;
    r.height = 2.7;
    r.window_area = window_area;
    r.loss_factor = 1.0;
    r.floor_flag = 1;
    r.ceiling_flag = 1;
    r.t_inside = 20.0;
    r.t_outside = -25.0;
    r.system_type = 1;
    r.circuit = 1;
    return r;
}

// Rooms 1 and 2; returns the room count.
inline std::uint16_t fill_rooms(calc::building& rooms) {
    rooms[1] = radiator_room("Room 1:", 5.0, 1, 4.0, 1, 2.0);
    rooms[2] = radiator_room("Room 2:", 3.0, 1, 3.0, 0, 1.0);
    return 2;
}

// Pipes of 16, 20 and 25 mm; returns the pipe count.
inline std::uint16_t fill_pipes(calc::pipe_mix& pipes) {
    pipes[1] = test_figures::catalogue_pipe(16, 2.0, 0.00001);
    pipes[2] = test_figures::catalogue_pipe(20, 2.0, 0.00001);
    pipes[3] = test_figures::catalogue_pipe(25, 2.3, 0.00001);
    return 3;
}

}  // namespace worked_example

