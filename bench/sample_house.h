/*
 * Builds a room table for the benchmarks, filling entries 1 to room_count with values that cycle
 * with the index. Rooms therefore differ in size, walls, window, inside temperature, circuit and
 * system type (1 to 3 through 1 + i % 3).
 */
#pragma once
// A house of rooms of all three systems for the benchmarks, with values that
// vary from room to room.

#include <cstdint>
#include <memory>
#include <string>

#include "calc/records.h"

inline std::unique_ptr<calc::building> sample_house(std::uint16_t room_count) {
    auto rooms = std::make_unique<calc::building>();
    // Entry 0 keeps the value-initialised state that make_unique gave it; i = 3 gives system type
    // 1.
    for (std::size_t i = 1; i <= room_count; ++i) {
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
