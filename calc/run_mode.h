#pragma once
// The two kinds of calculation run: which rooms take part, how their pipes
// are chosen and what the report is named.

#include <cstdint>

namespace calc {

inline constexpr std::uint8_t mode_radiator = 1;
inline constexpr std::uint8_t mode_warm_floor = 2;

}  // namespace calc
