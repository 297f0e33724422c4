#pragma once
// Helpers for checking results against expected figures given to six
// significant digits, and for building catalogue pipes.

#include <cstdint>
#include <cstdio>
#include <string>

#include "calc/records.h"

namespace test_figures {

// Rounds to six significant digits, the precision of the expected figures.
inline double six_digits(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", value);
    return std::stod(text);
}

inline calc::pipe catalogue_pipe(std::uint16_t outer_mm, double wall_mm, double roughness) {
    calc::pipe p;
    p.outer_mm = outer_mm;
    p.wall_mm = wall_mm;
    p.roughness = roughness;
    return p;
}

}  // namespace test_figures

#define EXPECT_SIX_DIGITS(actual, expected) \
    EXPECT_EQ(test_figures::six_digits(actual), test_figures::six_digits(expected)) << (actual)
