// The whole core from files to reports: a small house, a four-pipe catalogue
// and a two-pump catalogue are loaded from tests/data/e2e, both calculation
// runs are made, and each report must match its expected file byte for byte.
// The expected reports were recomputed independently from the formulas
// (tests/tools/e2e_reference.py), not taken from this program's output.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "calc/calc_core.h"
#include "scratch_folder.h"
#include "test_figures.h"
#include "worked_example.h"

namespace {

namespace fs = std::filesystem;
namespace we = worked_example;

const fs::path data_dir = fs::path(TEST_DATA_DIR) / "e2e";

// The line number and both texts of the first line where two files differ.
std::string first_difference(const std::string& actual, const std::string& expected) {
    std::istringstream a(actual);
    std::istringstream e(expected);
    std::string line_a;
    std::string line_e;
    for (int number = 1;; ++number) {
        const bool more_a = static_cast<bool>(std::getline(a, line_a));
        const bool more_e = static_cast<bool>(std::getline(e, line_e));
        if (!more_a && !more_e) return "the texts differ only in their final line end";
        if (!more_a || !more_e || line_a != line_e) {
            return "first difference at line " + std::to_string(number) + "\n  actual:   \"" +
                   (more_a ? line_a : "<end of file>") + "\"\n  expected: \"" + (more_e ? line_e : "<end of file>") +
                   "\"";
        }
    }
}

// The three data files copied into a fresh folder that is the current
// directory while the test runs: the reports land there and the pump
// catalogue is found there.
class end_to_end : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"house.txt", "pipes.txt", calc::pump_catalogue_name})
            fs::copy_file(data_dir / name, folder_.root() / name);
        old_cwd_ = fs::current_path();
        fs::current_path(folder_.root());
        calc::load_building(*rooms_, room_count_, "house.txt");
        calc::load_pipe_mix(*pipes_, pipe_count_, "pipes.txt");
    }
    void TearDown() override { fs::current_path(old_cwd_); }

    void radiator_run() {
        calc::calc_system(*rooms_, room_count_, *pipes_, pipe_count_, calc::mode_radiator, we::t_return,
                          we::t_supply, we::r_opt, we::t_nom_supply, we::t_nom_return, we::t_nom_room, "house.txt",
                          "pipes.txt");
    }
    void warm_floor_run() {
        calc::calc_system(*rooms_, room_count_, *pipes_, pipe_count_, calc::mode_warm_floor, 35.0, 45.0, 100.0,
                          we::t_nom_supply, we::t_nom_return, we::t_nom_room, "house.txt", "pipes.txt");
    }

    void expect_report(const std::string& name) const {
        const std::string actual = scratch_folder::read(folder_.path(name));
        const std::string expected = scratch_folder::read((data_dir / (name)).string());
        ASSERT_FALSE(expected.empty()) << "missing expected file " << name;
        EXPECT_TRUE(actual == expected) << name << ": " << first_difference(actual, expected);
    }

    scratch_folder folder_;
    fs::path old_cwd_;
    std::unique_ptr<calc::building> rooms_ = std::make_unique<calc::building>();
    std::unique_ptr<calc::pipe_mix> pipes_ = std::make_unique<calc::pipe_mix>();
    std::uint16_t room_count_ = 0;
    std::uint16_t pipe_count_ = 0;
};

TEST_F(end_to_end, data_files_load_as_written) {
    ASSERT_EQ(room_count_, 5);
    ASSERT_EQ(pipe_count_, 4);
    const calc::room& floor = (*rooms_)[3];
    EXPECT_EQ(floor.name, "Ванная:");
    EXPECT_EQ(floor.system_type, 2);
    EXPECT_EQ(floor.pitch, 15.0);
    EXPECT_EQ((*rooms_)[5].name, "Кухня-столовая:");
    EXPECT_EQ((*rooms_)[5].circuit, 2);
    EXPECT_EQ((*pipes_)[4].outer_mm, 32);
    EXPECT_EQ((*pipes_)[3].wall_mm, 2.3);
    EXPECT_EQ((*pipes_)[1].roughness, 0.00001);

    // The house file is in the writer's own layout: saving it back gives the same bytes.
    calc::save_building(*rooms_, room_count_, "saved.txt");
    EXPECT_EQ(scratch_folder::read(folder_.path("saved.txt")), scratch_folder::read(folder_.path("house.txt")));
}

TEST_F(end_to_end, radiator_report_matches_the_recomputed_one) {
    radiator_run();
    expect_report("house.txt_rad_pipes.txt.out");
}

TEST_F(end_to_end, warm_floor_report_matches_the_recomputed_one) {
    warm_floor_run();
    expect_report("house.txt_tp_pipes.txt.out");
}

TEST_F(end_to_end, both_runs_in_turn_write_two_reports) {
    // The system-3 room takes part in both runs; each run overwrites its results
    // and recounts the pipe lengths, and neither report replaces the other.
    radiator_run();
    warm_floor_run();
    radiator_run();
    expect_report("house.txt_rad_pipes.txt.out");
    expect_report("house.txt_tp_pipes.txt.out");
}

TEST_F(end_to_end, radiator_run_gives_the_worked_figures_of_rooms_one_and_two) {
    radiator_run();
    const calc::room& r1 = (*rooms_)[1];
    const calc::room& r2 = (*rooms_)[2];

    EXPECT_SIX_DIGITS(r2.floor_area, 9.0);
    EXPECT_SIX_DIGITS(r2.loss_area, 10.4);
    EXPECT_SIX_DIGITS(r2.heat_loss, 167.143);
    EXPECT_SIX_DIGITS(r2.heater_power, 410.984);
    EXPECT_SIX_DIGITS(r2.flow, 0.0358898);
    // The warm-floor room of the same circuit after it is passed over.
    EXPECT_SIX_DIGITS(r2.section_flow, 0.0358898);
    EXPECT_SIX_DIGITS(r2.section_flow_lpm, 0.598164);
    EXPECT_EQ(r2.pipe_size, 16);
    EXPECT_SIX_DIGITS(r2.velocity, 0.0881488);
    EXPECT_SIX_DIGITS(r2.reynolds, 1923.92);
    EXPECT_SIX_DIGITS(r2.friction, 0.0335048);
    EXPECT_SIX_DIGITS(r2.specific_loss, 10.7135);
    EXPECT_SIX_DIGITS(r2.pipe_length, 6.0);
    EXPECT_SIX_DIGITS(r2.head_loss, 0.0964216);

    EXPECT_SIX_DIGITS(r1.floor_area, 20.0);
    EXPECT_SIX_DIGITS(r1.loss_area, 28.9);
    EXPECT_SIX_DIGITS(r1.heat_loss, 464.464);
    EXPECT_SIX_DIGITS(r1.heater_power, 1142.06);
    EXPECT_SIX_DIGITS(r1.flow, 0.0997323);
    EXPECT_SIX_DIGITS(r1.section_flow, 0.135622);
    EXPECT_SIX_DIGITS(r1.section_flow_lpm, 2.26037);
    EXPECT_EQ(r1.pipe_size, 16);
    EXPECT_SIX_DIGITS(r1.velocity, 0.333101);
    EXPECT_SIX_DIGITS(r1.reynolds, 7270.21);
    EXPECT_SIX_DIGITS(r1.friction, 0.0349447);
    EXPECT_SIX_DIGITS(r1.specific_loss, 159.560);
    EXPECT_SIX_DIGITS(r1.pipe_length, 18.0);
    EXPECT_SIX_DIGITS(r1.head_loss, 4.30813);

    // The two rooms' shares of the totals are the totals of the two-room house
    // of worked_example.h; the system-3 room adds its own on top (see the
    // report's summary).
    EXPECT_SIX_DIGITS(r1.flow + r2.flow, 0.135622);
    EXPECT_SIX_DIGITS(r1.floor_area + r2.floor_area, 29.0);
    EXPECT_SIX_DIGITS(r1.head_loss + r2.head_loss, 4.40455);
    EXPECT_SIX_DIGITS(r1.heat_loss + r2.heat_loss, 631.607);
    EXPECT_SIX_DIGITS(r1.heater_power + r2.heater_power, 1553.04);

    // Pipe 1 carries exactly the two rooms' 6 m and 18 m; the system-3 room
    // on its own circuit needs the 20 mm pipe.
    EXPECT_EQ((*pipes_)[1].total_length, 24.0);
    EXPECT_EQ((*pipes_)[2].total_length, 21.0);
    EXPECT_EQ((*pipes_)[3].total_length, 0.0);
    EXPECT_EQ((*rooms_)[5].pipe_size, 20);

    // Rooms outside the radiator system keep their fields.
    EXPECT_EQ((*rooms_)[3].heat_loss, 0.0);
    EXPECT_EQ((*rooms_)[4].heat_loss, 0.0);
    EXPECT_EQ((*rooms_)[4].pipe_size, 0);
}

}  // namespace
