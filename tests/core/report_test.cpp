/*
 * Checks the report writers byte for byte. report_name builds a file name, and each fixture test
 * opens the shared report file in its own temporary directory, calls one writer, closes the file
 * and reads the text back. Every writer begins with an empty line and keeps fixed field widths. A
 * value too wide pushes the rest of its line to the right instead of being cut, and infinite or
 * undefined values print as +Inf, -Inf or Nan.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "calc/records.h"
#include "calc/report.h"
#include "calc/text_file.h"

namespace {

namespace fs = std::filesystem;

TEST(report_name, joins_source_infix_catalogue_and_extension) {
    // Mode 1 adds "_rad_" and mode 2 adds "_tp_". An empty source or catalogue leaves nothing
    // between the separators, and non-ASCII bytes of the source are kept as they are.
    EXPECT_EQ(calc::report_name("/data/house.txt", 1, "pipes.txt"), "/data/house.txt_rad_pipes.txt.out");
    EXPECT_EQ(calc::report_name("/data/house.txt", 2, "pipes.txt"), "/data/house.txt_tp_pipes.txt.out");
    EXPECT_EQ(calc::report_name("", 1, "pipes.txt"), "_rad_pipes.txt.out");
    EXPECT_EQ(calc::report_name("дом.txt", 2, ""), "дом.txt_tp_.out");
}

// Each test writes its report into a fresh directory of its own.
class report_writers : public ::testing::Test {
protected:
    // mkdtemp fills in the XXXXXX of the pattern in place, which is why the string's own buffer is
    // passed; on success the pattern names the new directory.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "report_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        calc::open_for_writing(calc::report_file, (dir_ / "report.out").string());
    }

    void TearDown() override {
        calc::abandon_file(calc::report_file);
        fs::remove_all(dir_);
    }

    // Closes the report and returns its whole text.
    std::string report_text() {
        calc::close_file(calc::report_file);
        std::ifstream in(dir_ / "report.out", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::unique_ptr<calc::building> rooms_ = std::make_unique<calc::building>();
    std::unique_ptr<calc::pipe_mix> pipes_ = std::make_unique<calc::pipe_mix>();
    fs::path dir_;
};

// A radiator room with every echoed and result field set. Its values test rounding in the result
// line, where 1234.4 prints as 1234, 0.4565 as 0.457 and 95.5 as 96.
calc::room kitchen() {
    calc::room r;
    r.name = "Кухня:";
    r.length = 4.5;
    r.length_walls = 1;
    r.width = 3.25;
    r.width_walls = 2;
    r.height = 2.7;
    r.window_area = 1.5;
    r.loss_factor = 1.1;
    r.floor_flag = 0;
    r.ceiling_flag = 1;
    r.t_inside = 20;
    r.t_outside = -25;
    r.system_type = 1;
    r.circuit = 3;
    r.pitch = 15;
    r.heat_loss = 1234.4;
    r.heater_power = 1500;
    r.flow = 0.123;
    r.section_flow = 0.4565;
    r.section_flow_lpm = 7.6;
    r.pipe_size = 16;
    r.velocity = 0.35;
    r.specific_loss = 95.5;
    r.pipe_length = 12.5;
    r.head_loss = 1.19;
    return r;
}

TEST_F(report_writers, echo_lines_follow_one_empty_line) {
    (*rooms_)[1] = kitchen();
    calc::room& hall = (*rooms_)[2];
    hall = kitchen();
    hall.name = "Hall without colon";
    hall.loss_factor = 12345;  // one character wider than its field
    hall.length_walls = 255;
    hall.system_type = 0;      // echoed although it never takes part
    hall.circuit = 65535;
    hall.t_outside = -0.4;
    // Row 2 puts the field widths under stress. -0.4 echoes as -0 in its six places, and 65535
    // fills its five places with no blank before it. 12345.00 takes eight places where seven are
    // set, so it follows 1.500 with no blank. The two trailing arguments, 70 and 90, end every
    // line.
    calc::report_building(*rooms_, 2, 70, 90);
    EXPECT_EQ(report_text(),
              "\n"
              "Кухня:    4.50    1    3.25    2    2.70    1.500   1.10   0   1    20   -25   1    3   15   70   90\n"
              "Hall without colon    4.50  255    3.25    2    2.70    1.50012345.00   0   1    20    -0   0"
              "65535   15   70   90\n");
}

TEST_F(report_writers, echo_of_no_rooms_is_a_single_empty_line) {
    (*rooms_)[1] = kitchen();
    // Only the count decides which rows are echoed: with 0, the room in row 1 is not written.
    calc::report_building(*rooms_, 0, 70, 90);
    EXPECT_EQ(report_text(), "\n");
}

TEST_F(report_writers, result_line_has_every_width_and_decimals) {
    (*rooms_)[1] = kitchen();
    calc::report_rooms(*rooms_, 1, 1);
    EXPECT_EQ(report_text(),
              "\n"
              "Кухня:    1234    1500     3    0.123    0.457     7.600    16    0.350     96    12.500    1.190\n");
}

TEST_F(report_writers, infinite_and_undefined_values_keep_their_fields) {
    calc::room& r = (*rooms_)[1];
    r = kitchen();
    r.heat_loss = std::numeric_limits<double>::infinity();
    r.flow = std::numeric_limits<double>::quiet_NaN();
    r.head_loss = -std::numeric_limits<double>::infinity();
    // Non-finite values are written as +Inf, Nan and -Inf, right-aligned in the widths of the
    // numbers they replace, so the rest of the line keeps its columns.
    calc::report_rooms(*rooms_, 1, 1);
    EXPECT_EQ(report_text(),
              "\n"
              "Кухня:    +Inf    1500     3      Nan    0.457     7.600    16    0.350     96    12.500     -Inf\n");
}

// The name of every result line, in order.
std::vector<std::string> result_names(const std::string& report) {
    std::vector<std::string> names;
    std::istringstream lines(report);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "");
    while (std::getline(lines, line)) names.push_back(line.substr(0, line.find(':') + 1));
    return names;
}

TEST_F(report_writers, results_list_the_rooms_of_the_run_type_and_both_types) {
    const char* names[] = {"t0:", "t1:", "t2:", "t3:", "t4:", "t255:", "t1b:"};
    const std::uint8_t types[] = {0, 1, 2, 3, 4, 255, 1};
    for (std::size_t i = 0; i < 7; ++i) {
        (*rooms_)[i + 1].name = names[i];
        (*rooms_)[i + 1].system_type = types[i];
    }
    calc::report_rooms(*rooms_, 7, 1);
    // Type 3 is listed in both runs, and types 0, 4 and 255 in neither; t1b coming after t3 shows
    // the rows keep table order.
    EXPECT_EQ(result_names(report_text()), (std::vector<std::string>{"t1:", "t3:", "t1b:"}));

    // report_text closed the report, so it is opened again for the second run, and only that run's
    // names are in it.
    calc::open_for_writing(calc::report_file, (dir_ / "report.out").string());
    calc::report_rooms(*rooms_, 7, 2);
    EXPECT_EQ(result_names(report_text()), (std::vector<std::string>{"t2:", "t3:"}));
}

TEST_F(report_writers, results_without_a_room_of_the_run_are_a_single_empty_line) {
    (*rooms_)[1] = kitchen();  // radiator room
    calc::report_rooms(*rooms_, 1, 2);
    EXPECT_EQ(report_text(), "\n");
}

TEST_F(report_writers, pipe_lines_start_at_the_first_character) {
    calc::pipe& p = (*pipes_)[1];
    p.outer_mm = 20;
    p.wall_mm = 2;
    p.inner_d = 0.016;
    p.area = 0.000201;
    p.roughness = 0.000007;
    p.capacity = 0.724;
    p.opt_velocity = 1;
    p.opt_loss = 100;
    p.total_length = 12.5;
    (*pipes_)[2] = p;
    (*pipes_)[2].outer_mm = 1234;  // four digits where three are reserved
    // The size field has three places: 20 gets a leading blank, while 1234 moves the rest of its
    // line one place to the right.
    calc::report_pipe_mix(*pipes_, 2);
    EXPECT_EQ(report_text(),
              "\n"
              " 20    2.0    0.0160    0.000201    0.000007     0.724     1.000     100     12.500\n"
              "1234    2.0    0.0160    0.000201    0.000007     0.724     1.000     100     12.500\n");
}

TEST_F(report_writers, no_pipes_is_a_single_empty_line) {
    calc::report_pipe_mix(*pipes_, 0);
    EXPECT_EQ(report_text(), "\n");
}

TEST_F(report_writers, summary_writes_five_labelled_totals) {
    // The fourth and fifth values are printed divided by 1000, so 900 prints as 0.900 and 12000 as
    // 12.000; the first three are printed as given with three decimals.
    calc::report_summary(1.5, 100, 20.25, 900, 12000);
    EXPECT_EQ(report_text(),
              "\n"
              "Расход воды (м3/ч):        1.500\n"
              "Отапливаемая площадь (м2):      100.000\n"
              "Потеря напора на трение СВО (кПа):       20.250\n"
              "Минимальная тепловая мощность котла (кВт):        0.900\n"
              "Максимальная тепловая мощность системы отопления (кВт):       12.000\n");
}

TEST_F(report_writers, summary_of_no_rooms_is_all_zeros) {
    calc::report_summary(0, 0, 0, 0, 0);
    const std::string text = report_text();
    EXPECT_EQ(text.substr(0, 1), "\n");
    std::istringstream lines(text.substr(1));
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        EXPECT_EQ(line.substr(line.size() - 13), "        0.000") << line;
    EXPECT_EQ(count, 5);
}

}  // namespace
