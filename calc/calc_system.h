#pragma once
// One calculation run: water properties, rooms, pipe choice, totals, pump
// check and the whole report.

#include <cstdint>
#include <string>

#include "calc/records.h"

namespace calc {

inline constexpr std::uint8_t mode_radiator = 1;
inline constexpr std::uint8_t mode_warm_floor = 2;

void calc_system(building& rooms, std::uint16_t room_count, pipe_mix& pipes, std::uint16_t pipe_count,
                 std::uint8_t mode, double t_return, double t_supply, double r_opt, double t_nom_supply,
                 double t_nom_return, double t_nom_room, const std::string& source_file_name,
                 const std::string& catalogue_name);

}  // namespace calc
