#pragma once
// Pump check: every pump of "zoq.pump" in the current working directory
// against the system's design flow and head loss; writes the report's pump
// section.

#include <string>

namespace calc {

inline constexpr const char* pump_catalogue_name = "zoq.pump";

void select_pump(double rho, double q_design, double dp_design);

}  // namespace calc
