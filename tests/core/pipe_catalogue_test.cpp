/*
 * Checks how a whitespace-separated pipe catalogue text is read into a pipe table. Each test
 * writes a file into a scratch folder, fills the table with sentinel values, calls load_pipe_mix
 * and then inspects the count and the entries. Entries are numbered from 1, so entry 0 and
 * anything above the new count must keep the sentinels. A successful load stores only outer
 * diameter, wall and roughness; invalid input throws io_error 106 after storing the fields read so
 * far; a missing file or unreadable path throws other io_error codes; more than 8192 pipes throws
 * table_full_error with nothing changed. The error paths are also checked for leaking an open file
 * descriptor.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "calc/io_error.h"
#include "calc/pipe_catalogue.h"
#include "scratch_folder.h"

namespace {

// One catalogue line as the table should hold it after a load.
struct expected_pipe {
    std::uint16_t outer_mm;
    double wall_mm;
    double roughness;
};

// A table that already holds a catalogue, so that a test sees which fields a
// load writes and which it leaves alone.
std::unique_ptr<calc::pipe_mix> earlier_table() {
    auto pipes = std::make_unique<calc::pipe_mix>();
    // Every entry, entry 0 included, gets sentinels: 999 for the diameter and -1 to -5 for the
    // doubles, none of which a successful load in these tests writes.
    for (std::size_t i = 0; i < pipes->size(); ++i) {
        calc::pipe& p = (*pipes)[i];
        p.outer_mm = 999;
        p.wall_mm = -1;
        p.roughness = -2;
        p.inner_d = -3;
        p.capacity = -4;
        p.total_length = -5;
    }
    return pipes;
}

// Uses exact == on every field, because a refused load must leave each value untouched, not merely
// close to what it was.
bool same_pipe(const calc::pipe& a, const calc::pipe& b) {
    return a.outer_mm == b.outer_mm && a.wall_mm == b.wall_mm && a.roughness == b.roughness && a.inner_d == b.inner_d &&
           a.area == b.area && a.opt_velocity == b.opt_velocity && a.reynolds == b.reynolds &&
           a.friction == b.friction && a.opt_loss == b.opt_loss && a.capacity == b.capacity &&
           a.total_length == b.total_length;
}

// A catalogue text that must load, with the pipes expected in entries 1 onward.
struct good_case {
    const char* title;
    std::string text;
    std::vector<expected_pipe> pipes;
};

class catalogue_loads : public ::testing::TestWithParam<good_case> {};

TEST_P(catalogue_loads, in_file_order) {
    const good_case& c = GetParam();
    scratch_folder folder;
    const std::string path = folder.write("pipes.txt", c.text);
    auto pipes = earlier_table();
    // No case expects 77, so a load that never sets the count is caught.
    std::uint16_t count = 77;

    calc::load_pipe_mix(*pipes, count, path);

    ASSERT_EQ(count, c.pipes.size());
    for (std::size_t i = 0; i < c.pipes.size(); ++i) {
        // Table entries start at 1, so the i-th expected pipe sits in entry i + 1.
        const calc::pipe& p = (*pipes)[i + 1];
        EXPECT_EQ(p.outer_mm, c.pipes[i].outer_mm) << "pipe " << i + 1;
        EXPECT_EQ(p.wall_mm, c.pipes[i].wall_mm) << "pipe " << i + 1;
        EXPECT_EQ(p.roughness, c.pipes[i].roughness) << "pipe " << i + 1;
        // Only the catalogue fields are written.
        EXPECT_EQ(p.inner_d, -3);
        EXPECT_EQ(p.capacity, -4);
        EXPECT_EQ(p.total_length, -5);
    }
    // Entry 0 and the pipes above the count keep their earlier contents.
    EXPECT_EQ((*pipes)[0].outer_mm, 999);
    // The first entry past the count, for example entry 3 after two pipes, shows the load wrote
    // nothing beyond the last pipe.
    EXPECT_EQ((*pipes)[c.pipes.size() + 1].outer_mm, 999);
    EXPECT_EQ((*pipes)[c.pipes.size() + 1].wall_mm, -1);
}

const std::vector<expected_pipe> two_pipes{{16, 2.0, 0.000007}, {20, 2.0, 0.000007}};

// Numbers are split by any whitespace or control character such as \x01, and line breaks carry no
// meaning, so three numbers on one line or one per line give the same pipes. A diameter keeps only
// its low 16 bits (70000 - 65536 = 4464). A leading $ reads hex, so $14 is 20, while 020 stays
// decimal 20. A wall of 3 or a roughness of .5 is accepted, and the file order is kept rather than
// sorted.
INSTANTIATE_TEST_SUITE_P(
    pipe_catalogue, catalogue_loads,
    ::testing::Values(
        good_case{"empty", "", {}},
        good_case{"separators_only", "  \n\t\r\n \x01\x1f\n", {}},
        good_case{"two_lines", "16 2.0 0.000007\n20 2.0 0.000007\n", two_pipes},
        good_case{"no_final_line_end", "16 2.0 0.000007\n20 2.0 0.000007", two_pipes},
        good_case{"one_line", "16 2.0 0.000007 20 2.0 0.000007", two_pipes},
        good_case{"one_number_a_line", "16\n2.0\n0.000007\n20\n2.0\n0.000007\n", two_pipes},
        good_case{"cr_lf", "16 2.0 0.000007\r\n20 2.0 0.000007\r\n", two_pipes},
        good_case{"blanks_and_tabs_around", "\n\n  16\t2.0   0.000007  \n\t20 2.0 0.000007\n\n  \n", two_pipes},
        good_case{"diameter_low_16_bits", "70000 2.0 0.000007\n", {{4464, 2.0, 0.000007}}},
        good_case{"prefix_and_leading_zero", "$14 2.5 1e-5\n020 3 .5\n", {{20, 2.5, 1e-5}, {20, 3.0, 0.5}}},
        good_case{"descending_order_kept", "50 4.0 0.000007\n32 3.0 0.000007\n16 2.0 0.000007\n",
                  {{50, 4.0, 0.000007}, {32, 3.0, 0.000007}, {16, 2.0, 0.000007}}},
        // A missing roughness read past the final line end is 0.
        good_case{"missing_roughness_after_line_end", "16 2.0 0.000007\n20 2.5\n", {{16, 2.0, 0.000007}, {20, 2.5, 0}}}),
    [](const ::testing::TestParamInfo<good_case>& info) { return std::string(info.param.title); });

// An input that must fail, with the count and the failing entry expected afterwards.
struct bad_case {
    const char* title;
    std::string text;
    std::uint16_t count;        // pipes counted, the failing one included
    expected_pipe failing;      // its fields after the failure (999/-1/-2: earlier contents)
};

class catalogue_fails : public ::testing::TestWithParam<bad_case> {};

TEST_P(catalogue_fails, with_invalid_input_keeping_what_was_stored) {
    const bad_case& c = GetParam();
    scratch_folder folder;
    const std::string path = folder.write("pipes.txt", c.text);
    auto pipes = earlier_table();
    std::uint16_t count = 77;
    // Taken before the load, so that a file the error path leaves open shows up as one extra
    // descriptor.
    const int descriptors = open_descriptor_count();

    try {
        calc::load_pipe_mix(*pipes, count, path);
        FAIL() << "no error";
    } catch (const calc::io_error& e) {
        EXPECT_EQ(e.code(), 106);
        EXPECT_STREQ(e.what(), "Invalid input");
    }

    EXPECT_EQ(open_descriptor_count(), descriptors) << "the catalogue was left open";
    ASSERT_EQ(count, c.count);
    // The failing pipe is the last counted entry, and its fields show how far the read got. A
    // diameter with a point or a minus stores nothing (999/-1/-2), a decimal comma in the wall
    // stores only the diameter, and a bad roughness keeps the stored wall.
    const calc::pipe& p = (*pipes)[c.count];
    EXPECT_EQ(p.outer_mm, c.failing.outer_mm);
    EXPECT_EQ(p.wall_mm, c.failing.wall_mm);
    EXPECT_EQ(p.roughness, c.failing.roughness);
    // When an earlier line exists, that line was stored in full before the failure.
    if (c.count > 1) {
        EXPECT_EQ((*pipes)[1].outer_mm, 16);
        EXPECT_EQ((*pipes)[1].roughness, 0.000007);
    }
    // Nothing after the failing pipe is touched.
    EXPECT_EQ((*pipes)[c.count + 1].outer_mm, 999);
}

INSTANTIATE_TEST_SUITE_P(
    pipe_catalogue, catalogue_fails,
    ::testing::Values(
        bad_case{"diameter_with_point", "16 2.0 0.000007\n20.0 2.0 0.000007\n", 2, {999, -1, -2}},
        bad_case{"diameter_with_minus", "-20 2.0 0.000007\n", 1, {999, -1, -2}},
        bad_case{"decimal_comma", "16 2.0 0.000007\n20 2,0 0.000007\n", 2, {20, -1, -2}},
        bad_case{"letter_in_roughness", "16 2.0 0.000007\n20 2.0 0.00x\n", 2, {20, 2.0, -2}},
        // The roughness read begins right at the end of the file.
        bad_case{"missing_roughness_without_line_end", "16 2.0 0.000007\n20 2.5", 2, {20, 2.5, -2}},
        // The wall read skips the line end and reaches the end: 0; the roughness
        // read then begins at the end.
        bad_case{"diameter_only_last_line", "16 2.0 0.000007\n20\n", 2, {20, 0, -2}}),
    [](const ::testing::TestParamInfo<bad_case>& info) { return std::string(info.param.title); });

TEST(pipe_catalogue, missing_file_changes_nothing) {
    scratch_folder folder;
    auto pipes = earlier_table();
    std::uint16_t count = 5;
    try {
        // The open itself fails, so error 2 arrives before the count or any entry is touched.
        calc::load_pipe_mix(*pipes, count, folder.path("none.txt"));
        FAIL() << "no error";
    } catch (const calc::io_error& e) {
        EXPECT_EQ(e.code(), 2);
        EXPECT_STREQ(e.what(), "File not found");
    }
    EXPECT_EQ(count, 5);
    EXPECT_EQ((*pipes)[1].outer_mm, 999);
}

TEST(pipe_catalogue, folder_as_path_is_access_denied_after_opening) {
    scratch_folder folder;
    auto pipes = earlier_table();
    std::uint16_t count = 5;
    const int descriptors = open_descriptor_count();
    try {
        calc::load_pipe_mix(*pipes, count, folder.root().string());
        FAIL() << "no error";
    } catch (const calc::io_error& e) {
        EXPECT_EQ(e.code(), 5);
        EXPECT_STREQ(e.what(), "Access denied");
    }
    // Unlike a missing file, the folder opens, so the count is already reset to 0 when error 5
    // arrives; no entry is written, though.
    EXPECT_EQ(count, 0);
    EXPECT_EQ((*pipes)[1].outer_mm, 999);
    EXPECT_EQ(open_descriptor_count(), descriptors);
}

TEST(pipe_catalogue, longer_earlier_catalogue_is_replaced) {
    scratch_folder folder;
    auto pipes = earlier_table();
    std::uint16_t count = 0;
    calc::load_pipe_mix(*pipes, count, folder.write("long.txt", "16 2 1e-5\n20 2 1e-5\n26 3 1e-5\n"));
    // The second load writes only entry 1 and count 1. Entries 2 and 3 keep the first catalogue's
    // pipes, so readers must stop at the count.
    calc::load_pipe_mix(*pipes, count, folder.write("short.txt", "40 3.5 2e-5\n"));
    EXPECT_EQ(count, 1);
    EXPECT_EQ((*pipes)[1].outer_mm, 40);
    EXPECT_EQ((*pipes)[2].outer_mm, 20);  // left in the table, no longer counted
    EXPECT_EQ((*pipes)[3].outer_mm, 26);
}

TEST(pipe_catalogue, example_catalogue) {
    auto pipes = earlier_table();
    std::uint16_t count = 0;
    // Reads the example catalogue, whose first pipe is 16 mm and whose sixth and last is 50 mm.
    calc::load_pipe_mix(*pipes, count, example_path("pipes.txt"));
    ASSERT_EQ(count, 6);
    EXPECT_EQ((*pipes)[1].outer_mm, 16);
    EXPECT_EQ((*pipes)[6].outer_mm, 50);
    EXPECT_EQ((*pipes)[6].wall_mm, 4.0);
    EXPECT_EQ((*pipes)[6].roughness, 0.000007);
}

// i % 60000 + 10 keeps every diameter between 10 and 60009, inside 16 bits, so no line is cut to
// its low bits; pipe 8192 gets 8202.
std::string catalogue_of(std::size_t pipes) {
    std::string text;
    for (std::size_t i = 1; i <= pipes; ++i) text += std::to_string(i % 60000 + 10) + " 2.0 0.000007\n";
    return text;
}

TEST(pipe_catalogue, full_table_of_8192_pipes_loads) {
    scratch_folder folder;
    auto pipes = earlier_table();
    std::uint16_t count = 0;
    // Trailing blanks and empty lines after the last pipe must not count as an 8193rd pipe.
    calc::load_pipe_mix(*pipes, count, folder.write("full.txt", catalogue_of(8192) + "  \n\n"));
    EXPECT_EQ(count, 8192);
    EXPECT_EQ((*pipes)[8192].outer_mm, 8192 + 10);
    EXPECT_EQ((*pipes)[8192].roughness, 0.000007);
}

TEST(pipe_catalogue, more_than_8192_pipes_are_refused_leaving_the_table_as_it_was) {
    scratch_folder folder;
    auto pipes = earlier_table();
    std::uint16_t count = 0;
    calc::load_pipe_mix(*pipes, count, folder.write("before.txt", "16 2 1e-5\n20 2 1e-5\n"));
    // A full copy of the table, to compare every entry after the refused load.
    const auto before = std::make_unique<calc::pipe_mix>(*pipes);
    const int descriptors = open_descriptor_count();

    try {
        // 8193 pipes, one over the limit.
        calc::load_pipe_mix(*pipes, count, folder.write("big.txt", catalogue_of(8193)));
        FAIL() << "no error";
    } catch (const calc::table_full_error& e) {
        EXPECT_STREQ(e.what(), "The pipe catalogue holds more than 8192 pipes");
    }

    // Unlike invalid input, which stores fields up to the failing pipe, an over-long catalogue
    // leaves count 2 and every entry from the two-pipe load as they were.
    EXPECT_EQ(count, 2);
    for (std::size_t i = 0; i < pipes->size(); ++i)
        ASSERT_TRUE(same_pipe((*pipes)[i], (*before)[i])) << "pipe " << i << " changed";
    EXPECT_EQ(open_descriptor_count(), descriptors) << "the catalogue was left open";
}

}  // namespace
