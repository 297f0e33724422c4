#pragma once
// Reader of a pipe catalogue: three numbers per pipe (outer diameter, wall
// thickness, roughness) in catalogue order.

#include <cstdint>
#include <string>

#include "calc/records.h"

namespace calc {

void load_pipe_mix(pipe_mix& pipes, std::uint16_t& pipe_count, const std::string& path);

}  // namespace calc
