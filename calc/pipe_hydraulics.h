#pragma once
// Pipe-flow formulas and the per-pipe solution at the optimal specific loss.

#include <cstdint>

#include "calc/records.h"

namespace calc {

// Extended constant of the friction formula: the 64-bit-mantissa value nearest 0.11.
inline constexpr long double friction_coefficient = 0.11L;

double reynolds_number(double velocity, double inner_d, double nu);
double friction_factor(double reynolds, double relative_roughness);
double loss_per_metre(double velocity, double inner_d, double friction, double rho);

// Solves pipes 1..pipe_count at the optimal specific loss r_opt and clears
// their total lengths.
void calc_pipe_mix(pipe_mix& pipes, std::uint16_t pipe_count, double rho, double nu, double r_opt);

}  // namespace calc
