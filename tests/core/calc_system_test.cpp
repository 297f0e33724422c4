/*
 * Tests calc_system on the two-room worked example, with each run made in a fresh scratch folder
 * that is the current directory. A test writes the pump catalogue there when it needs one, runs,
 * and compares the report byte for byte. It also checks what the run leaves in the rooms and
 * pipes, after success and after each kind of failed file. Every test must end with report_file
 * closed and no more descriptors open than before the run, whether the run succeeded or threw an
 * io_error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "calc/calc_core.h"
#include "scratch_folder.h"
#include "worked_example.h"

namespace {

namespace fs = std::filesystem;
namespace we = worked_example;

// Pump B's six numbers are split by a tab and a line break, so the reader must treat every
// separator byte alike; the report's Pump B line shows all three of its pairs were read.
const std::string pump_catalogue = "Pump A: 2 3 1 2 0.5 4\nPump B:\t1.5 2.5\n 0.8 3 0.2 5\n";

// Holds the report name line, a blank line, each room's input echoed, and each room's results. The
// name is the source, "_rad_" for the radiator mode, the catalogue and ".out".
const std::string report_of_worked_example_head =
    "house.txt_rad_pipes.txt.out\n"
    "\n"
    "Room 1:    5.00    1    4.00    1    2.70    2.000   1.00   1   1    20   -25   1    1    0   45   55\n"
    "Room 2:    3.00    1    3.00    0    2.70    1.000   1.00   1   1    20   -25   1    1    0   45   55\n"
    "\n"
    "Room 1:     464    1142     1    0.100    0.136     2.260    16    0.333    160    18.000    4.308\n"
    "Room 2:     167     411     1    0.036    0.036     0.598    16    0.088     11     6.000    0.096\n";

// Holds the pump lines with three flow/pressure triples each, the table of the pipes the run used,
// and the five totals.
const std::string report_of_worked_example_tail =
    "\n"
    "Pump A:      0.493/ 48.571/ 55.505      0.280/ 16.668/ 18.064      0.292/ 17.961/ 18.721\n"
    "Pump B:      0.381/ 30.790/ 34.362      0.315/ 20.814/ 22.202      0.203/  9.295/  9.426\n"
    "\n"
    " 16    2.0    0.0120    0.000113    0.000010     0.175     0.430     251     24.000\n"
    " 20    2.0    0.0160    0.000201    0.000010     0.380     0.525     250      0.000\n"
    " 25    2.3    0.0204    0.000327    0.000010     0.734     0.624     251      0.000\n"
    "\n"
    "Расход воды (м3/ч):        0.136\n"
    "Отапливаемая площадь (м2):       29.000\n"
    "Потеря напора на трение СВО (кПа):        4.405\n"
    "Минимальная тепловая мощность котла (кВт):        0.632\n"
    "Максимальная тепловая мощность системы отопления (кВт):        1.553\n";

// Every run in a fresh folder that is the current directory, where the pump
// catalogue is looked for.
class calc_system_run : public ::testing::Test {
protected:
    // The current directory is saved before it is changed so TearDown can restore it. The
    // descriptor count is taken last, so only descriptors opened by the run can change it.
    void SetUp() override {
        old_cwd_ = fs::current_path();
        fs::current_path(folder_.root());
        room_count_ = we::fill_rooms(*rooms_);
        pipe_count_ = we::fill_pipes(*pipes_);
        descriptors_before_ = open_descriptor_count();
    }
    void TearDown() override {
        // Checked after every test, failed runs included, so each error path in calc_system must
        // release the global report file.
        EXPECT_EQ(calc::report_file.mode, calc::file_mode::closed);
        EXPECT_EQ(calc::report_file.fd, -1);
        EXPECT_EQ(open_descriptor_count(), descriptors_before_) << "a file was left open";
        fs::current_path(old_cwd_);
    }

    // Rooms and pipes are indexed from 1; the temperatures and r_opt come from worked_example.h.
    void run(std::uint8_t mode = calc::mode_radiator, const std::string& source = "house.txt",
             const std::string& catalogue = "pipes.txt") {
        calc::calc_system(*rooms_, room_count_, *pipes_, pipe_count_, mode, we::t_return, we::t_supply, we::r_opt,
                          we::t_nom_supply, we::t_nom_return, we::t_nom_room, source, catalogue);
    }
    // The io_error of a run that fails.
    calc::io_error failed_run(std::uint8_t mode = calc::mode_radiator, const std::string& source = "house.txt") {
        // On a run that does not throw, the failure is recorded and an empty io_error is returned,
        // so the caller's checks still run.
        try {
            run(mode, source);
        } catch (const calc::io_error& e) {
            return e;
        }
        ADD_FAILURE() << "the run did not fail";
        return calc::io_error(0, "");
    }
    std::string report(const std::string& name = "house.txt_rad_pipes.txt.out") const {
        return scratch_folder::read(folder_.path(name));
    }

    scratch_folder folder_;
    fs::path old_cwd_;
    std::unique_ptr<calc::building> rooms_ = std::make_unique<calc::building>();
    std::unique_ptr<calc::pipe_mix> pipes_ = std::make_unique<calc::pipe_mix>();
    std::uint16_t room_count_ = 0;
    std::uint16_t pipe_count_ = 0;
    int descriptors_before_ = 0;
};

// Each Cyrillic letter takes two bytes in UTF-8. "Расход воды (м3/ч): " is 12+1+8+1+1+2+2+2+1+1+1
// = 32 bytes. In the report each figure then takes 12 characters, for example 7 blanks and
// "0.136".
TEST_F(calc_system_run, summary_labels_are_the_systems_own_bytes) {
    // Lengths in bytes of the UTF-8 labels, their closing blank included.
    EXPECT_EQ(std::string("Расход воды (м3/ч): ").size(), 32u);
    EXPECT_EQ(std::string("Отапливаемая площадь (м2): ").size(), 47u);
    EXPECT_EQ(std::string("Потеря напора на трение СВО (кПа): ").size(), 61u);
    EXPECT_EQ(std::string("Минимальная тепловая мощность котла (кВт): ").size(), 78u);
    EXPECT_EQ(std::string("Максимальная тепловая мощность системы отопления (кВт): ").size(), 103u);
}

// Pipe 1's total length of 24 is the sum of the rooms' pipe lengths, 18 m and 6 m.
TEST_F(calc_system_run, worked_example_writes_the_whole_report) {
    folder_.write(calc::pump_catalogue_name, pump_catalogue);
    run();
    EXPECT_EQ(report(), report_of_worked_example_head + report_of_worked_example_tail);
    EXPECT_SIX_DIGITS((*rooms_)[1].head_loss, 4.30813);
    EXPECT_SIX_DIGITS((*rooms_)[2].head_loss, 0.0964216);
    EXPECT_EQ((*pipes_)[1].total_length, 24.0);
    // Input fields stay as they were.
    EXPECT_EQ((*rooms_)[1].length, 5.0);
    EXPECT_EQ((*rooms_)[2].window_area, 1.0);
}

// The second run gives 24 again, not 48, so the lengths are cleared before they are summed, and
// the report is replaced rather than appended to.
TEST_F(calc_system_run, a_second_run_replaces_the_report_and_recounts_lengths) {
    folder_.write(calc::pump_catalogue_name, pump_catalogue);
    run();
    run();
    EXPECT_EQ(report(), report_of_worked_example_head + report_of_worked_example_tail);
    EXPECT_EQ((*pipes_)[1].total_length, 24.0);
}

TEST_F(calc_system_run, no_room_of_the_system_needs_no_pump_catalogue) {
    (*pipes_)[1].total_length = 9.0;
    // With count 0 the echo is only the blank line. With count 2 both rooms are echoed, but in the
    // warm-floor mode neither takes part, so every total is 0.
    for (std::uint16_t count : {std::uint16_t{0}, std::uint16_t{2}}) {
        room_count_ = count;
        const calc::room before = (*rooms_)[1];
        // Empty source and catalogue names give the report name "_tp_.out". No pump catalogue
        // exists here, so the run must not open it when no room takes part.
        run(calc::mode_warm_floor, "", "");
        const std::string echo =
            count == 0 ? "\n"
                       : "\n"
                         "Room 1:    5.00    1    4.00    1    2.70    2.000   1.00   1   1    20   -25   1    1    0   45   55\n"
                         "Room 2:    3.00    1    3.00    0    2.70    1.000   1.00   1   1    20   -25   1    1    0   45   55\n";
        EXPECT_EQ(report("_tp_.out"), "_tp_.out\n" + echo +
                                          "\n"
                                          "Расход воды (м3/ч):        0.000\n"
                                          "Отапливаемая площадь (м2):        0.000\n"
                                          "Потеря напора на трение СВО (кПа):        0.000\n"
                                          "Минимальная тепловая мощность котла (кВт):        0.000\n"
                                          "Максимальная тепловая мощность системы отопления (кВт):        0.000\n");
        // The pipes are solved all the same and their lengths cleared.
        EXPECT_EQ((*pipes_)[1].inner_d, 0.012);
        EXPECT_EQ((*pipes_)[1].total_length, 0.0);
        EXPECT_EQ((*rooms_)[1].heat_loss, before.heat_loss);
    }
}

TEST_F(calc_system_run, missing_pump_catalogue_ends_after_the_room_results) {
    // Error code 2 is ENOENT. The report is closed holding only the lines written before the pump
    // catalogue was opened.
    const calc::io_error e = failed_run();
    EXPECT_EQ(e.code(), 2);
    EXPECT_STREQ(e.what(), "File not found");
    EXPECT_EQ(report(), report_of_worked_example_head);
    // What was computed before the failure stays.
    EXPECT_SIX_DIGITS((*rooms_)[1].head_loss, 4.30813);
    EXPECT_EQ((*pipes_)[1].total_length, 24.0);
}

TEST_F(calc_system_run, bad_pump_value_keeps_the_lines_written_before_it) {
    // Pump C's first pair (2, 3) matches Pump A's, so its first triple is written, then "x" fails.
    // The line is left without its end.
    folder_.write(calc::pump_catalogue_name, "Pump A: 2 3 1 2 0.5 4\nPump C: 2 3 x\n");
    const calc::io_error e = failed_run();
    EXPECT_EQ(e.code(), 106);
    EXPECT_STREQ(e.what(), "Invalid input");
    EXPECT_EQ(report(), report_of_worked_example_head +
                            "\n"
                            "Pump A:      0.493/ 48.571/ 55.505      0.280/ 16.668/ 18.064      0.292/ 17.961/ 18.721\n"
                            "Pump C:      0.493/ 48.571/ 55.505");
}

TEST_F(calc_system_run, report_that_cannot_be_created_changes_nothing) {
    for (std::size_t i = 1; i <= 2; ++i) (*rooms_)[i].heat_loss = 55.0;
    (*pipes_)[1].total_length = 9.0;
    // The folder "missing" does not exist, so the report cannot be created. The rooms and pipes
    // stay as set, so the report is opened before anything is computed.
    const calc::io_error e = failed_run(calc::mode_radiator, folder_.path("missing/house.txt"));
    EXPECT_EQ(e.code(), 2);
    EXPECT_EQ((*rooms_)[1].heat_loss, 55.0);
    EXPECT_EQ((*rooms_)[2].heat_loss, 55.0);
    EXPECT_EQ((*rooms_)[1].pipe_size, 0);
    EXPECT_EQ((*pipes_)[1].inner_d, 0.0);
    EXPECT_EQ((*pipes_)[1].total_length, 9.0);
}

TEST_F(calc_system_run, failed_write_closes_the_report_and_a_later_run_succeeds) {
    folder_.write(calc::pump_catalogue_name, pump_catalogue);
    // Every write to /dev/full fails for lack of space, which the run reports as 101. The second
    // run in the same fixture shows that nothing of the failed one stays open.
    fs::create_symlink("/dev/full", folder_.path("full_rad_pipes.txt.out"));
    const calc::io_error e = failed_run(calc::mode_radiator, "full");
    EXPECT_EQ(e.code(), 101);
    EXPECT_STREQ(e.what(), "Disk Full");
    EXPECT_EQ(calc::report_file.mode, calc::file_mode::closed);

    run();
    EXPECT_EQ(report(), report_of_worked_example_head + report_of_worked_example_tail);
}

TEST_F(calc_system_run, room_without_a_pipe_is_reported_without_one) {
    // With no pipes, room 1 gets pipe size 0 and "Nan" in the pipe columns. Its head loss adds
    // nothing to the total, while its flow still counts.
    folder_.write(calc::pump_catalogue_name, "");
    pipe_count_ = 0;
    run();
    const std::string text = report();
    EXPECT_NE(text.find("Room 1:     464    1142     1    0.100    0.136     2.260     0      Nan    Nan       Nan      Nan\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Потеря напора на трение СВО (кПа):        0.000\n"), std::string::npos);
    EXPECT_NE(text.find("Расход воды (м3/ч):        0.136\n"), std::string::npos);
}

}  // namespace
