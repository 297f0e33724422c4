#pragma once
// Extended (x87 80-bit) helpers shared by the hydraulics, the pump check and
// the calculation run.

#include <cmath>

namespace calc {

// x^y as e^(y * ln x) in extended precision: 0 for a zero base, NaN for a
// negative base (whole exponents too), +inf for an infinite base.
inline long double ext_power(long double x, long double y) {
    if (x == 0.0L) return 0.0L;
    if (x < 0.0L || std::isnan(x)) return NAN;
    return expl(y * logl(x));
}

inline constexpr long double ext_pi = 3.14159265358979323846264338327950288L;

}  // namespace calc
