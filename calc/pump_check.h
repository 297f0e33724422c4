#pragma once
// Pump check: every pump of "zoq.pump" in the current working directory
// against the system's design flow and head loss; writes the report's pump
// section.

#include <array>
#include <string>
#include <vector>

namespace calc {

inline constexpr const char* pump_catalogue_name = "zoq.pump";

// What one characteristic's group in the report is written from: the duty
// flow and its balance as stored, and the two pump pressures in the extended
// precision they are written with.
struct duty_point {
    double duty_flow = 0;         // m3/h
    double balance = 0;           // kPa
    long double at_duty = 0;      // pump pressure at duty_flow, kPa
    long double at_design = 0;    // pump pressure at the design flow, kPa
};

// One pump line of the report: the name as written and its three groups.
struct checked_pump {
    std::string name;
    std::array<duty_point, 3> points{};
};

// When `checked` is not null, every pump line written is also appended to it,
// so that a check of the arithmetic can see the unrounded figures.
void select_pump(double rho, double q_design, double dp_design, std::vector<checked_pump>* checked = nullptr);

}  // namespace calc
