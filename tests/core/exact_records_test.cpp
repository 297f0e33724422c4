// Every stored figure of a run, to its last bit.  For each house and run of
// tests/data (the end-to-end house and the generated ones), the run is made as
// the window makes it, its report must match the expected one byte for byte,
// and every field of every room and pipe, the figures of the pump section
// (extended pressures included) and the totals must match the expected records
// bit for bit.  The expected reports and records were computed independently
// from the formulas (tests/tools/e2e_reference.py); the reports' three or four
// decimals cannot see a step done in the wrong precision or order, the records
// can.

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "calc/calc_core.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// The records hold extended values in the x87 80-bit form.
static_assert(std::numeric_limits<long double>::digits == 64, "long double must be the x87 80-bit format");

// ---------------------------------------------------------------- cells

std::string double_cell(double value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
    return text;
}

// The 80-bit form: sign and exponent (bytes 8 and 9), then the 64-bit mantissa.
std::string extended_cell(long double value) {
    std::uint64_t mantissa = 0;
    std::uint16_t sign_exponent = 0;
    std::memcpy(&mantissa, &value, sizeof mantissa);
    std::memcpy(&sign_exponent, reinterpret_cast<const char*>(&value) + sizeof mantissa, sizeof sign_exponent);
    char text[21];
    std::snprintf(text, sizeof text, "%04x%016llx", static_cast<unsigned>(sign_exponent),
                  static_cast<unsigned long long>(mantissa));
    return text;
}

bool is_hex(const std::string& cell, std::size_t digits) {
    return cell.size() == digits && cell.find_first_not_of("0123456789abcdef") == std::string::npos;
}

double double_of(const std::string& cell) { return std::bit_cast<double>(std::stoull(cell, nullptr, 16)); }

long double extended_of(const std::string& cell) {
    const auto sign_exponent = static_cast<std::uint16_t>(std::stoul(cell.substr(0, 4), nullptr, 16));
    const std::uint64_t mantissa = std::stoull(cell.substr(4), nullptr, 16);
    long double value = 0;
    std::memcpy(&value, &mantissa, sizeof mantissa);
    std::memcpy(reinterpret_cast<char*>(&value) + sizeof mantissa, &sign_exponent, sizeof sign_exponent);
    return value;
}

// A cell as the reader of a failure wants it: the bits and the decimal value.
std::string shown(const std::string& cell) {
    char text[64];
    if (is_hex(cell, 16)) {
        std::snprintf(text, sizeof text, " (%.17g)", double_of(cell));
        return cell + text;
    }
    if (is_hex(cell, 20)) {
        std::snprintf(text, sizeof text, " (%.21Lg)", extended_of(cell));
        return cell + text;
    }
    return cell;
}

// ---------------------------------------------------------------- tables

// Field names and rows of cells; the first cell of a row is its number.
struct table {
    std::vector<std::string> fields;
    std::vector<std::vector<std::string>> rows;
};

std::vector<std::string> split_tabs(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        cells.push_back(line.substr(start, tab - start));
    cells.push_back(line.substr(start));
    return cells;
}

// The tables of a records file by name: a line whose first cell is not a row
// number starts a table and names its fields.
std::map<std::string, table> read_records(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("missing expected records " + path.string());
    std::map<std::string, table> tables;
    table* current = nullptr;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells = split_tabs(line);
        if (cells[0].find_first_not_of("0123456789") != std::string::npos) {
            current = &tables[cells[0]];
            current->fields.assign(cells.begin() + 1, cells.end());
        } else if (current != nullptr) {
            current->rows.push_back(std::move(cells));
        }
    }
    return tables;
}

// One field of a record: its name in the records file and where it lives.
template <class Record>
struct field {
    const char* name;
    std::variant<std::string Record::*, double Record::*, std::uint8_t Record::*, std::uint16_t Record::*> at;
};

template <class Record>
std::string cell_of(const Record& r, const field<Record>& f) {
    return std::visit(
        [&](auto member) -> std::string {
            const auto& value = r.*member;
            using value_type = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<value_type, std::string>) return value;
            else if constexpr (std::is_same_v<value_type, double>) return double_cell(value);
            else return std::to_string(value);
        },
        f.at);
}

using calc::room;
const std::vector<field<room>> room_fields = {
    {"name", &room::name}, {"length", &room::length}, {"length_walls", &room::length_walls},
    {"width", &room::width}, {"width_walls", &room::width_walls}, {"height", &room::height},
    {"window_area", &room::window_area}, {"loss_factor", &room::loss_factor}, {"floor_flag", &room::floor_flag},
    {"ceiling_flag", &room::ceiling_flag}, {"t_inside", &room::t_inside}, {"t_outside", &room::t_outside},
    {"floor_area", &room::floor_area}, {"loss_area", &room::loss_area}, {"heat_loss", &room::heat_loss},
    {"heater_power", &room::heater_power}, {"system_type", &room::system_type}, {"circuit", &room::circuit},
    {"pitch", &room::pitch}, {"flow", &room::flow}, {"section_flow", &room::section_flow},
    {"section_flow_lpm", &room::section_flow_lpm}, {"pipe_size", &room::pipe_size}, {"velocity", &room::velocity},
    {"reynolds", &room::reynolds}, {"friction", &room::friction}, {"local_loss", &room::local_loss},
    {"specific_loss", &room::specific_loss}, {"pipe_length", &room::pipe_length}, {"head_loss", &room::head_loss}};

using calc::pipe;
const std::vector<field<pipe>> pipe_fields = {
    {"outer_mm", &pipe::outer_mm}, {"wall_mm", &pipe::wall_mm}, {"roughness", &pipe::roughness},
    {"inner_d", &pipe::inner_d}, {"area", &pipe::area}, {"opt_velocity", &pipe::opt_velocity},
    {"reynolds", &pipe::reynolds}, {"friction", &pipe::friction}, {"opt_loss", &pipe::opt_loss},
    {"capacity", &pipe::capacity}, {"total_length", &pipe::total_length}};

template <class Record, class Rows>
table table_of(const std::vector<field<Record>>& fields, const Rows& rows, std::size_t first, std::size_t last) {
    table t;
    for (const auto& f : fields) t.fields.push_back(f.name);
    for (std::size_t i = first; i <= last; ++i) {
        std::vector<std::string> row{std::to_string(i - first + 1)};
        for (const auto& f : fields) row.push_back(cell_of(rows[i], f));
        t.rows.push_back(std::move(row));
    }
    return t;
}

table pumps_table(const std::vector<calc::checked_pump>& pumps) {
    table t;
    t.fields.push_back("name");
    for (const char* j : {"_1", "_2", "_3"})
        for (const char* name : {"duty_flow", "balance", "at_duty", "at_design"}) t.fields.push_back(name + std::string(j));
    for (std::size_t i = 0; i < pumps.size(); ++i) {
        std::vector<std::string> row{std::to_string(i + 1), pumps[i].name};
        for (const calc::duty_point& d : pumps[i].points) {
            row.push_back(double_cell(d.duty_flow));
            row.push_back(double_cell(d.balance));
            row.push_back(extended_cell(d.at_duty));
            row.push_back(extended_cell(d.at_design));
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

table totals_table(const calc::run_totals& totals) {
    return {{"total_flow", "total_area", "total_head_loss", "total_heat_loss", "total_heater_power", "took_part"},
            {{"1", double_cell(totals.total_flow), double_cell(totals.total_area), double_cell(totals.total_head_loss),
              double_cell(totals.total_heat_loss), double_cell(totals.total_heater_power),
              totals.took_part ? "1" : "0"}}};
}

// Every cell of `actual` against `expected`; a difference names the table,
// the row (and its name when it has one), the field and both values.
void expect_same_table(const std::string& title, const table& expected, const table& actual) {
    ASSERT_EQ(expected.fields, actual.fields) << "the fields of table " << title;
    ASSERT_EQ(expected.rows.size(), actual.rows.size()) << "the rows of table " << title;
    int reported = 0;
    int differences = 0;
    for (std::size_t r = 0; r < expected.rows.size(); ++r) {
        const auto& want = expected.rows[r];
        const auto& got = actual.rows[r];
        ASSERT_EQ(want.size(), got.size()) << title << " row " << r + 1;
        for (std::size_t c = 1; c < want.size(); ++c) {
            if (want[c] == got[c]) continue;
            ++differences;
            if (++reported > 30) continue;
            const std::string name = expected.fields[0] == "name" ? " (" + want[1] + ")" : "";
            ADD_FAILURE() << title << " row " << want[0] << name << ", " << expected.fields[c - 1]
                          << ":\n  expected " << shown(want[c]) << "\n  actual   " << shown(got[c]);
        }
    }
    if (differences > 30) ADD_FAILURE() << title << ": " << differences << " differing fields in all";
}

// ---------------------------------------------------------------- the runs

// A run of the data: its folder and the report name without ".out"; the
// records file holds the house, the catalogue and the run's parameters.
struct run_case {
    const char* folder;
    const char* stem;
};

std::ostream& operator<<(std::ostream& out, const run_case& c) { return out << c.folder << "/" << c.stem; }

class exact_records : public ::testing::TestWithParam<run_case> {
protected:
    void TearDown() override {
        if (!old_cwd_.empty()) fs::current_path(old_cwd_);
    }

    scratch_folder folder_;
    fs::path old_cwd_;
};

TEST_P(exact_records, every_stored_figure_matches_the_recomputed_one) {
    const fs::path data = fs::path(TEST_DATA_DIR) / GetParam().folder;
    const std::string stem = GetParam().stem;
    const std::map<std::string, table> expected = read_records(data / (stem + ".records"));
    for (const char* title : {"run", "rooms", "pipes", "pumps", "totals"})
        ASSERT_TRUE(expected.count(title)) << "no table " << title << " in " << stem << ".records";

    const table& run = expected.at("run");
    ASSERT_EQ(run.fields, (std::vector<std::string>{"house", "catalogue", "mode", "t_return", "t_supply", "r_opt",
                                                    "t_nom_supply", "t_nom_return", "t_nom_room"}));
    ASSERT_EQ(run.rows.size(), 1u);
    const std::vector<std::string>& p = run.rows[0];
    const std::string house = p[1];
    const std::string catalogue = p[2];
    const auto mode = static_cast<std::uint8_t>(std::stoi(p[3]));

    for (const std::string& name : {house, catalogue, std::string(calc::pump_catalogue_name)})
        fs::copy_file(data / name, folder_.root() / name);
    old_cwd_ = fs::current_path();
    fs::current_path(folder_.root());

    const auto rooms = std::make_unique<calc::building>();
    const auto pipes = std::make_unique<calc::pipe_mix>();
    std::uint16_t room_count = 0;
    std::uint16_t pipe_count = 0;
    calc::load_building(*rooms, room_count, house);
    calc::load_pipe_mix(*pipes, pipe_count, catalogue);
    calc::run_trace trace;
    calc::calc_system(*rooms, room_count, *pipes, pipe_count, mode, double_of(p[4]), double_of(p[5]),
                      double_of(p[6]), double_of(p[7]), double_of(p[8]), double_of(p[9]), house, catalogue, &trace);

    const std::string report = scratch_folder::read(folder_.path(stem + ".out"));
    const std::string expected_report = scratch_folder::read((data / (stem + ".out")).string());
    ASSERT_FALSE(expected_report.empty()) << "missing expected report " << stem << ".out";
    EXPECT_TRUE(report == expected_report) << "the report " << stem << ".out differs from the expected one";

    expect_same_table("rooms", expected.at("rooms"), table_of(room_fields, *rooms, 1, room_count));
    expect_same_table("pipes", expected.at("pipes"), table_of(pipe_fields, *pipes, 1, pipe_count));
    expect_same_table("pumps", expected.at("pumps"), pumps_table(trace.pumps));
    expect_same_table("totals", expected.at("totals"), totals_table(trace.totals));
}

INSTANTIATE_TEST_SUITE_P(
    houses, exact_records,
    ::testing::Values(run_case{"e2e", "house.txt_rad_pipes.txt"}, run_case{"e2e", "house.txt_tp_pipes.txt"},
                      run_case{"houses", "cottage.txt_rad_pipes_pp.txt"},
                      run_case{"houses", "cottage.txt_tp_pipes_pp.txt"},
                      run_case{"houses", "townhouse.txt_rad_pipes_steel.txt"},
                      run_case{"houses", "townhouse.txt_tp_pipes_steel.txt"},
                      run_case{"houses", "flat.txt_rad_pipes_pp.txt"}, run_case{"houses", "flat.txt_tp_pipes_pp.txt"},
                      run_case{"houses", "boundary.txt_rad_pipes_boundary.txt"},
                      run_case{"houses", "boundary.txt_tp_pipes_boundary.txt"}),
    [](const ::testing::TestParamInfo<run_case>& info) {
        std::string name = std::string(info.param.folder) + "_" + info.param.stem;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

}  // namespace
