#pragma once
// A room's name and its fourteen input values in their fixed widths: the
// line of the source-data file, which the report's input echo repeats.

#include "calc/records.h"
#include "calc/text_file.h"

namespace calc {

// What stands between a value whose text fills its width (or more) and the
// text before it.  The source-data file needs a blank there, or the two read
// back as one number; the report, read by people only, keeps its columns as
// they fall.  A value that fits has blanks in front of it either way.
enum class full_width_values { touch, set_apart };

// Writes the name and the fourteen values; the caller ends the line.
void write_room_inputs(text_file& file, const room& r, full_width_values full_values);

}  // namespace calc
