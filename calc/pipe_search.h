#pragma once
// The optimal-loss search of one pipe, with an optional record of every
// velocity it evaluates (for tests and diagnostics).

#include <vector>

#include "calc/records.h"

namespace calc {

// Computes inner_d, area, opt_velocity, reynolds, friction, opt_loss and
// capacity of one pipe and clears its total_length.  When `evaluated` is not
// null, every velocity evaluated is appended to it in order, the first guess
// included.
void solve_pipe(pipe& p, double rho, double nu, double r_opt, std::vector<double>* evaluated = nullptr);

}  // namespace calc
