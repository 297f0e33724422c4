#pragma once
// The source-data file: one room per line, the name with its ':' and
// fourteen fixed-width values.

#include <cstdint>
#include <string>

#include "calc/records.h"

namespace calc {

void save_building(const building& rooms, std::uint16_t room_count, const std::string& path);
void load_building(building& rooms, std::uint16_t& room_count, const std::string& path);

}  // namespace calc
