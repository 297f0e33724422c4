#pragma once
// The source-data file: one room per line, the name with its ':' and
// fourteen fixed-width values.

#include <cstdint>
#include <string>

#include "calc/records.h"

namespace calc {

// Writes rows 1 to room_count.  Every file it writes opens back into the same
// rows: a value whose text fills its width gets a blank in front of it, and a
// row whose name would not read back (it must end with its only ':' and hold
// no CR or LF) is refused with row_name_error before anything is written.
void save_building(const building& rooms, std::uint16_t room_count, const std::string& path);
// Reads the file into rows 1, 2, ... and sets room_count.  A value that is not
// a number of its field's kind, an integer beyond its field's range included,
// fails with "Invalid input", leaving the rows begun and the values read.
void load_building(building& rooms, std::uint16_t& room_count, const std::string& path);

}  // namespace calc
