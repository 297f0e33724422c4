#pragma once
// A room's name and its fourteen input values in their fixed widths: the
// line of the source-data file, which the report's input echo repeats.

#include "calc/records.h"
#include "calc/text_file.h"

namespace calc {

// Writes the name and the fourteen values; the caller ends the line.
void write_room_inputs(text_file& file, const room& r);

}  // namespace calc
