/*
 * Checks that new room and pipe tables come with 8193 rows of zeros and empty names, and that
 * values cast into the narrow room fields keep only their low bits.
 */
#include <gtest/gtest.h>

#include <memory>

#include "calc/calc_core.h"

namespace {

TEST(records, new_tables_hold_zeros_and_empty_names) {
    auto rooms = std::make_unique<calc::building>();
    auto pipes = std::make_unique<calc::pipe_mix>();
    ASSERT_EQ(rooms->size(), 8193u);
    ASSERT_EQ(pipes->size(), 8193u);
    for (const calc::room& r : *rooms) {
        EXPECT_TRUE(r.name.empty());
        EXPECT_EQ(r.length, 0.0);
        EXPECT_EQ(r.circuit, 0);
        EXPECT_EQ(r.head_loss, 0.0);
    }
    for (const calc::pipe& p : *pipes) {
        EXPECT_EQ(p.outer_mm, 0);
        EXPECT_EQ(p.total_length, 0.0);
    }
}

TEST(records, narrow_fields_keep_low_bits) {
    calc::room r;
    // 300 - 256 = 44 and 70000 - 65536 = 4464: the casts wrap the values before the fields hold
    // them.
    r.length_walls = static_cast<std::uint8_t>(300);
    r.circuit = static_cast<std::uint16_t>(70000);
    EXPECT_EQ(r.length_walls, 44);
    EXPECT_EQ(r.circuit, 4464);
}

}  // namespace
