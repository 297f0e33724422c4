#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "calc/io_error.h"
#include "calc/pump_check.h"
#include "calc/report.h"
#include "calc/text_file.h"

namespace {

namespace fs = std::filesystem;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The three groups of one characteristic worked through in full: rho 988,
// q_design 1.5, dp_design 20, slope 2, max flow 3.
const std::string example_group = "      1.688/ 25.442/ 29.077";
const std::string example_groups = example_group + example_group + example_group;

// Runs every check in a fresh directory of its own that holds the pump
// catalogue, with the report open for writing in it.
class pump_check : public ::testing::Test {
protected:
    void SetUp() override {
        old_cwd_ = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "pump_check_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::current_path(dir_);
        calc::open_for_writing(calc::report_file, (dir_ / "report.out").string());
    }

    void TearDown() override {
        calc::abandon_file(calc::report_file);
        fs::current_path(old_cwd_);
        fs::remove_all(dir_);
    }

    void write_catalogue(const std::string& text) {
        std::ofstream out(dir_ / calc::pump_catalogue_name, std::ios::binary);
        out << text;
    }

    // Closes the report and returns its whole text.
    std::string report_text() {
        calc::close_file(calc::report_file);
        std::ifstream in(dir_ / "report.out", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The report of one check on `catalogue`.
    std::string check(const std::string& catalogue, double rho, double q_design, double dp_design) {
        write_catalogue(catalogue);
        calc::select_pump(rho, q_design, dp_design);
        return report_text();
    }

    static std::size_t open_handles() {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), {}));
    }

    fs::path old_cwd_;
    fs::path dir_;
};

TEST_F(pump_check, worked_example_gives_its_duty_flow_and_pressures) {
    EXPECT_EQ(check("Pump A: 2 3 2 3 2 3\n", 988, 1.5, 20), "\nPump A:" + example_groups + "\n");
}

TEST_F(pump_check, characteristics_are_solved_each_on_its_own) {
    // The second characteristic has a zero slope: no pump pressure at all, so
    // the bisection halves the flow until the system loss is within 1 kPa:
    // 20 kPa at 1.5, then 5.5 at 0.75, 1.5 at 0.375 and 0.43 at 0.1875.
    EXPECT_EQ(check("P: 2 3 0 5 2 3\n", 988, 1.5, 20),
              "\nP:" + example_group + "      0.188/  0.000/  0.000" + example_group + "\n");
}

TEST_F(pump_check, empty_catalogue_writes_only_the_opening_line) {
    EXPECT_EQ(check("", 988, 1.5, 20), "\n");
}

TEST_F(pump_check, missing_catalogue_fails_before_writing_anything) {
    try {
        calc::select_pump(988, 1.5, 20);
        FAIL() << "no error";
    } catch (const calc::io_error& e) {
        EXPECT_EQ(e.code(), 2);
        EXPECT_STREQ(e.what(), "File not found");
    }
    EXPECT_EQ(report_text(), "");
}

struct catalogue_case {
    const char* what;
    const char* catalogue;
    const char* report;  // with "#" for the example's three groups
};

class pump_catalogue_layout : public pump_check, public ::testing::WithParamInterface<catalogue_case> {};

TEST_P(pump_catalogue_layout, writes_the_expected_lines) {
    std::string expected = GetParam().report;
    for (std::size_t at; (at = expected.find('#')) != std::string::npos;) expected.replace(at, 1, example_groups);
    EXPECT_EQ(check(GetParam().catalogue, 988, 1.5, 20), expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    catalogues, pump_catalogue_layout,
    ::testing::Values(
        catalogue_case{"lines without ':' and empty lines", "no pump here\n\nP: 2 3 2 3 2 3\n\n", "\nP:#\n"},
        catalogue_case{"no ':' at all", "a b c\n1 2 3\n", "\n"},
        catalogue_case{"numbers over several lines", "P:\n 2 3\n2\n3 2 3\n", "\nP:#\n"},
        catalogue_case{"no final line end", "P: 2 3 2 3 2 3", "\nP:#\n"},
        catalogue_case{"CR line ends", "x\rP: 2 3 2 3 2 3\r\nQ: 2 3 2 3 2 3\r", "\nP:#\nQ:#\n"},
        catalogue_case{"text after the sixth number", "P: 2 3 2 3 2 3 7 extra text\nQ: 2 3 2 3 2 3\n",
                       "\nP:#\nQ:#\n"},
        catalogue_case{"a second ':' repeats the whole name", "P: 2 3 2 3 2 3 again: 2 3 2 3 2 3\n",
                       "\nP:#\nP: again:#\n"},
        catalogue_case{"a line beginning with ':'", ":2 3 2 3 2 3\n", "\n:#\n"},
        catalogue_case{"blanks and every byte of the name kept", "  Wilo Star-RS 25/4 \xd0\x9d: 2 3 2 3 2 3\n",
                       "\n  Wilo Star-RS 25/4 \xd0\x9d:#\n"}),
    [](const auto& info) { return "case_" + std::to_string(info.index); });

TEST_F(pump_check, last_entry_one_number_short_with_line_end_reads_zero) {
    // The missing max flow reads as 0: with slope 0 the search runs as for the
    // zero slope above, and 0 x (0 - Q) is minus zero.
    EXPECT_EQ(check("P: 2 3 2 3 0\n", 988, 1.5, 20),
              "\nP:" + example_group + example_group + "      0.188/ -0.000/ -0.000\n");
}

TEST_F(pump_check, bad_number_ends_the_check_after_the_groups_solved) {
    const std::vector<std::string> catalogues = {
        "P: 2 3 2 3 2",         // one number short with nothing after it
        "P: 2 3 2 3\n",         // two numbers short
        "P: 2 3 2 3 x 3\n",     // text where a number is due
        "P: 2 3 2 3 2,5 3\n"};  // a comma as decimal separator
    for (const std::string& catalogue : catalogues) {
        calc::open_for_writing(calc::report_file, (dir_ / "report.out").string());
        write_catalogue(catalogue);
        const std::size_t handles = open_handles();
        try {
            calc::select_pump(988, 1.5, 20);
            ADD_FAILURE() << "no error for " << catalogue;
        } catch (const calc::io_error& e) {
            EXPECT_EQ(e.code(), 106) << catalogue;
            EXPECT_STREQ(e.what(), "Invalid input") << catalogue;
        }
        EXPECT_EQ(open_handles(), handles) << "catalogue left open: " << catalogue;
        EXPECT_EQ(report_text(), "\nP:" + example_group + example_group) << catalogue;
    }
}

TEST_F(pump_check, second_colon_right_after_the_name_is_invalid_input) {
    write_catalogue("P:: 2 3 2 3 2 3\n");
    EXPECT_THROW(calc::select_pump(988, 1.5, 20), calc::io_error);
    EXPECT_EQ(report_text(), "\nP:");
}

struct design_case {
    const char* what;
    double q_design;
    double dp_design;
    const char* group;  // written for slope 2, max flow 3
};

class pump_design_point : public pump_check, public ::testing::WithParamInterface<design_case> {};

TEST_P(pump_design_point, writes_the_expected_group) {
    const std::string group = GetParam().group;
    EXPECT_EQ(check("P: 2 3 2 3 2 3\n", 988, GetParam().q_design, GetParam().dp_design),
              "\nP:" + group + group + group + "\n")
        << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    design_points, pump_design_point,
    ::testing::Values(
        design_case{"zero design flow stops at once", 0, 20, "      0.000/ 58.154/ 58.154"},
        design_case{"negative design flow is written as it is", -1, 20, "     -1.000/ 77.538/ 77.538"},
        design_case{"undefined design flow", nan, 20, "        Nan/    Nan/    Nan"},
        design_case{"infinite design flow", inf, 20, "       +Inf/   -Inf/   -Inf"},
        design_case{"infinite head loss halves the flow down to 0", 1.5, inf, "      0.000/ 58.154/ 29.077"},
        // 2.953125 after 2.25, 3.375, 2.8125 and 3.09375, with a balance of -0.909
        design_case{"zero head loss ends near the max flow", 1.5, 0, "      2.953/  0.909/ 29.077"}),
    [](const auto& info) { return "case_" + std::to_string(info.index); });

// Characteristics whose balance can never come within 1 kPa: the search
// stops where it can go no further and writes the values it stopped at.
TEST_F(pump_check, bracket_closing_on_zero_flow_stops_there) {
    // Slope and max flow of opposite signs: the pump pressure at zero flow
    // is -58 kPa, so the balance stays above 1 kPa down to flow 0.
    EXPECT_EQ(check("P: 2 -3 2 3 2 3\n", 988, 1.5, 20),
              "\nP:      0.000/-58.154/-87.231" + example_group + example_group + "\n");
}

TEST_F(pump_check, flow_growing_without_bound_stops_at_infinity) {
    // A negative system curve and a negative slope: the balance stays
    // negative at every flow, up to an infinite one where it is -Inf.  With a
    // positive slope (the other two) the balance at an infinite flow is
    // undefined, which ends the growth by itself: the same text.
    EXPECT_EQ(check("P: -2 -3 2 3 2 3\n", 988, 1.5, -20),
              "\nP:       +Inf/   +Inf/ 87.231       +Inf/   -Inf/ 29.077       +Inf/   -Inf/ 29.077\n");
}

TEST_F(pump_check, balance_jumping_between_neighbouring_flows_stops_there) {
    // Near the duty flow 1 the balance changes by about 2e5 kPa from one
    // double to the next: the search stops at flow 1 itself, where the pump
    // pressure is 0 and the balance is the system loss, 72 kPa.
    const std::string report = check("P: 1e20 1 2 3 2 3\n", 988, 0.5, 20);
    const std::string first = "\nP:      1.000/  0.000/4846140000000000000";
    ASSERT_EQ(report.substr(0, first.size()), first) << report;
    const std::string rest = "      0.762/ 43.388/ 48.461      0.762/ 43.388/ 48.461\n";
    ASSERT_GT(report.size(), rest.size());
    EXPECT_EQ(report.substr(report.size() - rest.size()), rest) << report;
}

TEST_F(pump_check, catalogue_of_8192_entries_is_read_whole) {
    std::string catalogue;
    for (int i = 1; i < 8192; ++i) catalogue += i % 2 ? "\n" : "no pump\n";
    catalogue += "Last: 2 3 2 3 2 3\n";
    EXPECT_EQ(check(catalogue, 988, 1.5, 20), "\nLast:" + example_groups + "\n");
}

TEST_F(pump_check, catalogue_of_more_than_8192_entries_is_refused) {
    std::string lines;
    for (int i = 1; i < 8192; ++i) lines += i % 2 ? "\n" : "no pump\n";
    struct refused {
        std::string catalogue;
        std::string report;
    };
    const refused cases[] = {
        {lines + "\nLate: 2 3 2 3 2 3\n", "\n"},
        // One empty line after the last line end is an entry of its own.
        {lines + "Last: 2 3 2 3 2 3\n\n", "\nLast:" + example_groups + "\n"}};
    for (const refused& c : cases) {
        calc::open_for_writing(calc::report_file, (dir_ / "report.out").string());
        write_catalogue(c.catalogue);
        const std::size_t handles = open_handles();
        try {
            calc::select_pump(988, 1.5, 20);
            ADD_FAILURE() << "no error";
        } catch (const calc::table_full_error& e) {
            EXPECT_STREQ(e.what(), "The pump catalogue holds more than 8192 entries");
        }
        EXPECT_EQ(open_handles(), handles);
        EXPECT_EQ(report_text(), c.report);
    }
}

TEST_F(pump_check, catalogue_is_closed_after_a_normal_check) {
    write_catalogue("P: 2 3 2 3 2 3\n");
    const std::size_t handles = open_handles();
    calc::select_pump(988, 1.5, 20);
    EXPECT_EQ(open_handles(), handles);
}

TEST_F(pump_check, catalogue_is_read_afresh_at_every_call) {
    write_catalogue("P: 2 3 2 3 2 3\n");
    calc::select_pump(988, 1.5, 20);
    write_catalogue("Q: 2 3 2 3 2 3\n");
    calc::select_pump(988, 1.5, 20);
    EXPECT_EQ(report_text(), "\nP:" + example_groups + "\n\nQ:" + example_groups + "\n");
}

}  // namespace
