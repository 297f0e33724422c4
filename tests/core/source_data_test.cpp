/*
 * Tests of calc::save_building and calc::load_building, which write the rows of a building table,
 * from row 1 up to a count, as one text line of fifteen input fields each, and read such text
 * back. The save tests check the exact bytes written, the rounding a round trip applies, and that
 * an existing file is replaced with its permissions and symbolic links kept. They also check error
 * codes and messages, and that no temporary file or open descriptor remains. The load tests check
 * line ends, how names gather the text around the values, integer forms and limits, where a
 * failing load stops, and the limit of 8192 rooms. Each test gets a fresh scratch_folder, and the
 * checks that change process limits or rely on an ordinary user go through run_in_child, whose
 * result must be 0.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "calc/io_error.h"
#include "calc/source_data.h"
#include "child_process.h"
#include "scratch_folder.h"

namespace {

// Sets exactly the fifteen input fields that kitchen_line holds and leaves the result fields
// heat_loss and flow alone, so it serves both as save input and as the expected result of a load.
calc::room kitchen() {
    calc::room r;
    r.name = "Kitchen:";
    r.length = 4.5;
    r.length_walls = 2;
    r.width = 3.2;
    r.width_walls = 1;
    r.height = 2.7;
    r.window_area = 1.5;
    r.loss_factor = 1.1;
    r.floor_flag = 0;
    r.ceiling_flag = 0;
    r.t_inside = 20;
    r.t_outside = -26;
    r.system_type = 1;
    r.circuit = 1;
    r.pitch = 15;
    return r;
}

// The exact bytes a save gives for kitchen() as the only row. Lengths, height and loss factor
// carry two decimals, the window area three, and the temperatures and pitch none, which is the
// rounding the round-trip test expects.
const std::string kitchen_line =
    "Kitchen:    4.50    2    3.20    1    2.70    1.500   1.10   0   0    20   -26   1    1   15\n";

// Every room of the table holds the same recognisable earlier values, so a
// test sees which fields a load writes.
std::unique_ptr<calc::building> earlier_rooms() {
    // Allocated on the heap because the table is indexed up to row 8192.
    auto rooms = std::make_unique<calc::building>();
    for (calc::room& r : *rooms) {
        r.name = "earlier";
        // Each field gets its own value from 91 to 106, so a wrong field shows at once which one a
        // load wrote or skipped; heat_loss (102) and flow (106) are result fields that a load must
        // leave as they are.
        r.length = 91;
        r.length_walls = 92;
        r.width = 93;
        r.width_walls = 94;
        r.height = 95;
        r.window_area = 96;
        r.loss_factor = 97;
        r.floor_flag = 98;
        r.ceiling_flag = 99;
        r.t_inside = 100;
        r.t_outside = 101;
        r.heat_loss = 102;
        r.system_type = 103;
        r.circuit = 104;
        r.pitch = 105;
        r.flow = 106;
    }
    return rooms;
}

// The fifteen input fields, compared exactly (NaN equal to NaN).
void expect_same_inputs(const calc::room& got, const calc::room& want, const std::string& where) {
    // NaN never compares equal under ==, so two NaNs count as the same here; -0.0 == 0.0 holds, so
    // a sign is checked apart with std::signbit where it matters.
    auto same = [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
    EXPECT_EQ(got.name, want.name) << where;
    EXPECT_TRUE(same(got.length, want.length)) << where << " length " << got.length;
    EXPECT_EQ(got.length_walls, want.length_walls) << where;
    EXPECT_TRUE(same(got.width, want.width)) << where << " width " << got.width;
    EXPECT_EQ(got.width_walls, want.width_walls) << where;
    EXPECT_TRUE(same(got.height, want.height)) << where << " height " << got.height;
    EXPECT_TRUE(same(got.window_area, want.window_area)) << where << " window_area " << got.window_area;
    EXPECT_TRUE(same(got.loss_factor, want.loss_factor)) << where << " loss_factor " << got.loss_factor;
    EXPECT_EQ(got.floor_flag, want.floor_flag) << where;
    EXPECT_EQ(got.ceiling_flag, want.ceiling_flag) << where;
    EXPECT_TRUE(same(got.t_inside, want.t_inside)) << where << " t_inside " << got.t_inside;
    EXPECT_TRUE(same(got.t_outside, want.t_outside)) << where << " t_outside " << got.t_outside;
    EXPECT_EQ(got.system_type, want.system_type) << where;
    EXPECT_EQ(got.circuit, want.circuit) << where;
    EXPECT_TRUE(same(got.pitch, want.pitch)) << where << " pitch " << got.pitch;
}

// Takes the room by value, so the caller's room is not changed.
calc::room with_name(calc::room r, const std::string& name) {
    r.name = name;
    return r;
}

// Loads `text`; returns the message of the error it ended with, or "".
std::string load_text(const scratch_folder& folder, const std::string& text, calc::building& rooms,
                      std::uint16_t& count) {
    // Each call overwrites house.txt in the folder; only calc::io_error and types derived from it
    // are turned into a message, so any other exception goes to the caller.
    try {
        calc::load_building(rooms, count, folder.write("house.txt", text));
    } catch (const calc::io_error& e) {
        return e.what();
    }
    return "";
}

// ---------------------------------------------------------------- writing

TEST(source_data_save, kitchen_line_byte_for_byte_and_back) {
    scratch_folder folder;
    auto rooms = std::make_unique<calc::building>();
    (*rooms)[1] = kitchen();
    const std::string path = folder.path("house.txt");

    // Count 1 writes row 1 alone: the rows start at index 1, not 0.
    calc::save_building(*rooms, 1, path);
    EXPECT_EQ(scratch_folder::read(path), kitchen_line);

    auto loaded = earlier_rooms();
    std::uint16_t count = 0;
    // Loading into earlier_rooms() shows which fields the load writes: the input fields change,
    // and the result fields and the rows beyond the count keep 102, 106 and "earlier".
    calc::load_building(*loaded, count, path);
    ASSERT_EQ(count, 1);
    expect_same_inputs((*loaded)[1], kitchen(), "room 1");
    EXPECT_EQ((*loaded)[1].heat_loss, 102) << "a result field was written";
    EXPECT_EQ((*loaded)[1].flow, 106) << "a result field was written";
    EXPECT_EQ((*loaded)[0].name, "earlier");
    EXPECT_EQ((*loaded)[2].name, "earlier");
}

// A count of 0 truncates an existing file to nothing, and loading that empty file sets the count
// to 0 and leaves every row untouched.
TEST(source_data_save, no_rooms_gives_an_empty_file_and_loads_as_none) {
    scratch_folder folder;
    auto rooms = earlier_rooms();
    const std::string path = folder.write("house.txt", "old contents\n");
    calc::save_building(*rooms, 0, path);
    EXPECT_EQ(scratch_folder::read(path), "");
    std::uint16_t count = 9;
    calc::load_building(*rooms, count, path);
    EXPECT_EQ(count, 0);
    EXPECT_EQ((*rooms)[1].name, "earlier");
}

TEST(source_data_save, round_trip_rounds_reals_to_the_file_decimals) {
    scratch_folder folder;
    auto rooms = std::make_unique<calc::building>();
    calc::room r = kitchen();
    r.name = "Зал:";  // UTF-8 bytes go through unchanged
    r.length = 3.456;
    r.t_inside = 21.5;
    r.pitch = 12.4;
    r.window_area = 1.2345;
    r.loss_factor = 0.995;
    r.t_outside = -0.4;  // rounds to minus zero, written -0
    r.length_walls = 255;
    r.circuit = 9999;
    (*rooms)[1] = r;
    calc::room inf_nan = kitchen();
    inf_nan.name = "Attic:";
    inf_nan.length = std::numeric_limits<double>::infinity();
    inf_nan.width = -std::numeric_limits<double>::infinity();
    inf_nan.height = std::numeric_limits<double>::quiet_NaN();
    inf_nan.pitch = std::numeric_limits<double>::infinity();
    (*rooms)[2] = inf_nan;
    const std::string path = folder.path("house.txt");

    calc::save_building(*rooms, 2, path);
    auto loaded = earlier_rooms();
    std::uint16_t count = 0;
    calc::load_building(*loaded, count, path);

    ASSERT_EQ(count, 2);
    calc::room want = r;
    // Expected values after the round trip: 3.456 at two decimals gives 3.46, 21.5 at none gives
    // 22, 12.4 gives 12, 1.2345 at three decimals gives 1.235, and 0.995 at two gives 1.00.
    want.length = 3.46;
    want.t_inside = 22;
    want.pitch = 12;
    want.window_area = 1.235;
    want.loss_factor = 1.0;
    want.t_outside = -0.0;
    expect_same_inputs((*loaded)[1], want, "room 1");
    // -0.0 equals 0.0 under ==, so only signbit proves that the minus sign of -0.4 survived as
    // "-0".
    EXPECT_TRUE(std::signbit((*loaded)[1].t_outside));
    // The infinities and the NaN must come back as themselves, which expect_same_inputs allows for
    // NaN.
    expect_same_inputs((*loaded)[2], inf_nan, "room 2");
}

TEST(source_data_save, example_house_saves_back_byte_for_byte) {
    scratch_folder folder;
    // The example file must already be in the form a save writes: it loads as 10 rooms, and saving
    // them again gives the same bytes.
    const std::string original = scratch_folder::read(example_path("house.txt"));
    ASSERT_FALSE(original.empty());
    auto rooms = std::make_unique<calc::building>();
    std::uint16_t count = 0;
    calc::load_building(*rooms, count, example_path("house.txt"));
    EXPECT_EQ(count, 10);
    calc::save_building(*rooms, count, folder.path("copy.txt"));
    EXPECT_EQ(scratch_folder::read(folder.path("copy.txt")), original);
}

// Row 0 and row 2 hold recognisable names but must not appear; only rows 1 to the count are
// written.
TEST(source_data_save, only_rows_up_to_the_count_are_written) {
    scratch_folder folder;
    auto rooms = std::make_unique<calc::building>();
    (*rooms)[0] = with_name(kitchen(), "Zero:");
    (*rooms)[1] = kitchen();
    (*rooms)[2] = with_name(kitchen(), "Two:");
    const std::string path = folder.path("house.txt");
    calc::save_building(*rooms, 1, path);
    EXPECT_EQ(scratch_folder::read(path), kitchen_line);
}

// ------------------------------------------------------- safe replacement

TEST(source_data_save, replaces_a_longer_file_and_keeps_its_permissions) {
    scratch_folder folder;
    auto rooms = std::make_unique<calc::building>();
    (*rooms)[1] = kitchen();
    // The earlier file is longer than the new contents, so leftover bytes past the new end would
    // show in the comparison below.
    const std::string path = folder.write("house.txt", std::string(5000, 'x'));
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

    calc::save_building(*rooms, 1, path);

    EXPECT_EQ(scratch_folder::read(path), kitchen_line);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    // The folder must hold house.txt alone afterwards: no temporary file from the replacement may
    // remain.
    EXPECT_EQ(folder.listing(), "house.txt ") << "a temporary file was left behind";
}

TEST(source_data_save, new_file_gets_the_usual_permissions) {
    scratch_folder folder;
    auto rooms = std::make_unique<calc::building>();
    (*rooms)[1] = kitchen();
    // With mask 022, a new file made with the usual mode 0666 ends up 0644; the earlier mask is
    // restored so that later tests are not affected.
    const mode_t mask = ::umask(022);
    const std::string path = folder.path("new.txt");
    calc::save_building(*rooms, 1, path);
    ::umask(mask);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
    EXPECT_EQ(folder.listing(), "new.txt ");
}

TEST(source_data_save, symbolic_link_stays_and_its_target_is_replaced) {
    scratch_folder folder;
    auto rooms = std::make_unique<calc::building>();
    (*rooms)[1] = kitchen();
    // A two-step chain of relative links, each resolved from the links folder, checks that the
    // save follows every link to the real file.
    std::filesystem::create_directory(folder.path("data"));
    std::filesystem::create_directory(folder.path("links"));
    const std::string target = folder.write("data/house.txt", "old\n");
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    // A chain: links/second -> first -> ../data/house.txt, both relative.
    std::filesystem::create_symlink("../data/house.txt", folder.path("links/first"));
    std::filesystem::create_symlink("first", folder.path("links/second"));

    calc::save_building(*rooms, 1, folder.path("links/second"));

    // Both links must still be links: the save writes the target and never puts a plain file in
    // place of a link.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path("links/second")));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path("links/first")));
    EXPECT_EQ(scratch_folder::read(target), kitchen_line);
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(folder.listing(), "data links ");
    // The data folder still holds one entry, so no temporary file was left beside the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path("data")), {}), 1);
}

TEST(source_data_save, dangling_symbolic_link_creates_its_target) {
    scratch_folder folder;
    auto rooms = std::make_unique<calc::building>();
    (*rooms)[1] = kitchen();
    // The link points to a file that does not exist yet; the save must create real.txt through it
    // and keep link.txt a link.
    std::filesystem::create_symlink(folder.path("real.txt"), folder.path("link.txt"));
    calc::save_building(*rooms, 1, folder.path("link.txt"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path("link.txt")));
    EXPECT_EQ(scratch_folder::read(folder.path("real.txt")), kitchen_line);
}

// Code 0 with "no error" means the save returned without throwing.
struct save_failure {
    int code;
    std::string message;
};

save_failure save_expecting_failure(const calc::building& rooms, std::uint16_t count, const std::string& path) {
    try {
        calc::save_building(rooms, count, path);
    } catch (const calc::io_error& e) {
        return {e.code(), e.what()};
    }
    return {0, "no error"};
}

TEST(source_data_save, missing_folder_is_file_not_found) {
    scratch_folder folder;
    auto rooms = std::make_unique<calc::building>();
    (*rooms)[1] = kitchen();
    const int descriptors = open_descriptor_count();
    const save_failure failure = save_expecting_failure(*rooms, 1, folder.path("nowhere/house.txt"));
    // A missing folder gives code 2, "File not found", creates nothing in the folder, and leaves
    // as many descriptors open as before.
    EXPECT_EQ(failure.code, 2);
    EXPECT_EQ(failure.message, "File not found");
    EXPECT_EQ(folder.listing(), "");
    EXPECT_EQ(open_descriptor_count(), descriptors);
}

TEST(source_data_save, folder_as_path_is_access_denied) {
    scratch_folder folder;
    auto rooms = std::make_unique<calc::building>();
    (*rooms)[1] = kitchen();
    // The path is a directory, and then a link to that directory; both give code 5, "Access
    // denied", and the directory stays a directory.
    std::filesystem::create_directory(folder.path("house.txt"));
    std::filesystem::create_directory_symlink(folder.path("house.txt"), folder.path("link"));
    for (const char* name : {"house.txt", "link"}) {
        const save_failure failure = save_expecting_failure(*rooms, 1, folder.path(name));
        EXPECT_EQ(failure.code, 5) << name;
        EXPECT_EQ(failure.message, "Access denied") << name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.path("house.txt")));
    EXPECT_EQ(folder.listing(), "house.txt link ");
}

// The permission checks run as an ordinary user: root may write anywhere.
TEST(source_data_save, read_only_file_or_folder_is_access_denied_and_left_as_it_was) {
    scratch_folder folder;
    // mkdtemp makes the folder mode 0700, so it is opened to everyone for the checks that run in
    // the child.
    ASSERT_EQ(::chmod(folder.root().c_str(), 0777), 0);
    const std::string root = folder.root().string();
    const int result = run_in_child(
        [&]() {
            auto rooms = std::make_unique<calc::building>();
            (*rooms)[1] = kitchen();
            int failures = 0;
            auto check = [&](const std::string& path, const std::string& old_contents, const char* what) {
                const save_failure failure = save_expecting_failure(*rooms, 1, path);
                const std::string now = scratch_folder::read(path);
                // A save that is refused must give code 5, "Access denied", and leave the file's
                // bytes unchanged; for a path that never existed, read returns "" since the file
                // cannot be opened.
                if (failure.code != 5 || failure.message != "Access denied" || now != old_contents) {
                    std::fprintf(stderr, "%s: code %d, \"%s\", file now \"%s\"\n", what, failure.code,
                                 failure.message.c_str(), now.c_str());
                    ++failures;
                }
            };
            // A read-only file in a writable folder: the save must be refused even though the
            // folder would allow a new file to be made beside it.
            const std::string read_only = root + "/read_only.txt";
            { std::ofstream(read_only) << "keep me\n"; }
            ::chmod(read_only.c_str(), 0444);
            check(read_only, "keep me\n", "read-only file");

            const std::string locked = root + "/locked";
            ::mkdir(locked.c_str(), 0777);
            { std::ofstream(locked + "/house.txt") << "keep me too\n"; }
            ::chmod((locked + "/house.txt").c_str(), 0444);
            ::chmod(locked.c_str(), 0555);
            check(locked + "/house.txt", "keep me too\n", "read-only file in a read-only folder");
            check(locked + "/new.txt", "", "new file in a read-only folder");
            if (std::distance(std::filesystem::directory_iterator(locked), {}) != 1) {
                std::fprintf(stderr, "the read-only folder gained a file\n");
                ++failures;
            }
            // The root holds read_only.txt and locked and nothing else.
            if (std::distance(std::filesystem::directory_iterator(root), {}) != 2) {
                std::fprintf(stderr, "a temporary file was left behind\n");
                ++failures;
            }
            return failures;
        },
        true);
    EXPECT_EQ(result, 0);
}

TEST(source_data_save, full_disk_keeps_the_earlier_file_and_removes_the_temporary_one) {
    scratch_folder folder;
    const std::string earlier(20000, 'e');
    const std::string path = folder.write("house.txt", earlier);
    const int result = run_in_child([&]() {
        auto rooms = std::make_unique<calc::building>();
        // 100 rows of kitchen_line's length are far beyond the 1000-byte limit set below, so the
        // write is sure to fail partway.
        for (std::size_t i = 1; i <= 100; ++i) (*rooms)[i] = kitchen();
        // Files may grow to 1000 bytes only: the 256-byte blocks after that fail.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        // 99 is a nonzero result, so a limit that cannot be set fails the check.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 99;
        const int descriptors = open_descriptor_count();
        const save_failure failure = save_expecting_failure(*rooms, 100, path);
        int failures = 0;
        // A write beyond the size limit must be reported as code 101, "Disk Full".
        if (failure.code != 101 || failure.message != "Disk Full") {
            std::fprintf(stderr, "code %d, \"%s\"\n", failure.code, failure.message.c_str());
            ++failures;
        }
        if (open_descriptor_count() != descriptors) {
            std::fprintf(stderr, "the temporary file was left open\n");
            ++failures;
        }
        return failures;
    });
    EXPECT_EQ(result, 0);
    // The earlier 20000 bytes are already larger than the child's limit, yet they must survive
    // unchanged, so the failed save never truncated the file itself.
    EXPECT_EQ(scratch_folder::read(path), earlier);
    EXPECT_EQ(folder.listing(), "house.txt ");
}

TEST(source_data_save, more_rooms_than_the_table_holds_are_refused_before_writing) {
    scratch_folder folder;
    auto rooms = std::make_unique<calc::building>();
    const std::string path = folder.write("house.txt", "old\n");
    // 8193 rows is one more than the table's 8192, and the save is refused with table_full_error
    // before the file is touched.
    EXPECT_THROW(calc::save_building(*rooms, 8193, path), calc::table_full_error);
    EXPECT_EQ(scratch_folder::read(path), "old\n");
}

// ---------------------------------------------- values wider than their field

// Every real field beyond the widest value that fits, above and below, and
// the circuit at five digits.  The byte fields always fit their widths.
calc::room over_wide(bool negative) {
    // Every real field needs more characters than its usual width, on either side of zero;
    // length_walls at 255 and circuit at five digits keep the integer fields at their largest
    // sizes.
    calc::room r = kitchen();
    r.name = negative ? "Below:" : "Above:";
    r.length = negative ? -99999999.5 : 123456.78;
    r.width = negative ? -1000 : 10000;  // exactly the width: -1000.00, 10000.00
    r.height = negative ? -1e300 : 123456789.25;
    r.window_area = negative ? -12345.678 : 10000;
    r.loss_factor = negative ? -100.5 : 1000;
    r.t_inside = negative ? -250000 : 100000;
    r.t_outside = negative ? -10000 : 1e300;
    r.length_walls = 255;
    r.circuit = negative ? 10000 : 65535;
    r.pitch = negative ? -1e300 : 99999;
    return r;
}

TEST(source_data_save, values_wider_than_their_field_stand_apart_and_load_back) {
    scratch_folder folder;
    auto rooms = std::make_unique<calc::building>();
    (*rooms)[1] = over_wide(false);
    (*rooms)[2] = over_wide(true);
    (*rooms)[3] = kitchen();
    const std::string path = folder.path("house.txt");

    calc::save_building(*rooms, 3, path);

    // One blank before each value that fills its width, none after the ':'
    // (nor before the positive exponent form, which begins with a blank);
    // the values that fit are as ever.
    EXPECT_EQ(scratch_folder::read(path),
              "Above:123456.78  255 10000.00    1 123456789.25 10000.000 1000.00   0   0 100000 1.0E+300   1"
              " 65535 99999\n"
              "Below:-99999999.50  255 -1000.00    1 -1.0E+300 -12345.678 -100.50   0   0 -250000 -10000   1"
              " 10000 -1.0E+300\n" +
                  kitchen_line);

    // The values that ran together are read back exactly, so the one blank before each still
    // separates them and 1.0E+300 parses as 1e300.
    auto loaded = earlier_rooms();
    std::uint16_t count = 0;
    calc::load_building(*loaded, count, path);
    ASSERT_EQ(count, 3);
    expect_same_inputs((*loaded)[1], over_wide(false), "room 1");
    expect_same_inputs((*loaded)[2], over_wide(true), "room 2");
    expect_same_inputs((*loaded)[3], kitchen(), "room 3");
}

// ------------------------------------------------ names that cannot come back

TEST(source_data_save, a_name_that_would_not_read_back_is_refused_before_writing) {
    // Each name breaks the rule in the message: no ':' at all, two of them, an empty name, text
    // after the ':', a ':' at the start, or a line feed or carriage return inside.
    const std::string names[] = {"Hall", "A:B:", "", "Hall: ", ":Hall", "::", "Ha\nll:", "Hall:\r", "Ha\rll:"};
    for (const std::string& name : names) {
        scratch_folder folder;
        auto rooms = std::make_unique<calc::building>();
        (*rooms)[1] = kitchen();
        (*rooms)[2] = kitchen();
        (*rooms)[3] = with_name(kitchen(), name);
        (*rooms)[4] = with_name(kitchen(), "Hall");  // only the first is named
        // The earlier file ends in "\r\n"; it must stay byte for byte, since the refusal comes
        // before anything is written.
        const std::string earlier = kitchen_line + "earlier\r\n";
        const std::string path = folder.write("house.txt", earlier);
        try {
            calc::save_building(*rooms, 4, path);
            // Reaching this line means the bad name was saved, which counts as a failure.
            ADD_FAILURE() << "saved \"" << name << "\"";
        } catch (const calc::row_name_error& e) {
            EXPECT_EQ(std::string(e.what()), "Row 3 cannot be saved: its name \"" + name +
                                                 "\" must end with its only ':' and hold no line break");
        }
        EXPECT_EQ(scratch_folder::read(path), earlier) << name;
        EXPECT_EQ(folder.listing(), "house.txt ") << name;
    }
}

// Row 2's name "Hall" has no ':', but with a count of 1 it is never written, so it is never
// checked either.
TEST(source_data_save, names_beyond_the_count_are_not_checked) {
    scratch_folder folder;
    auto rooms = std::make_unique<calc::building>();
    (*rooms)[1] = kitchen();
    (*rooms)[2] = with_name(kitchen(), "Hall");
    const std::string path = folder.path("house.txt");
    calc::save_building(*rooms, 1, path);
    EXPECT_EQ(scratch_folder::read(path), kitchen_line);
}

// Any other byte, a Ctrl-Z or a NUL included, reads back as part of the name.
TEST(source_data_save, names_of_any_other_bytes_load_back) {
    scratch_folder folder;
    auto rooms = std::make_unique<calc::building>();
    // ":" on its own ends with its only ':', so it is allowed; the third name is given its length
    // of 11 because it holds a NUL that would otherwise end the string.
    const std::string names[] = {":", "  Hall  :", std::string("Nul\0and\x1A\t\xFF:", 11), "Гостиная:"};
    for (std::size_t i = 0; i < std::size(names); ++i) (*rooms)[i + 1] = with_name(kitchen(), names[i]);
    const std::string path = folder.path("house.txt");
    calc::save_building(*rooms, std::size(names), path);
    auto loaded = earlier_rooms();
    std::uint16_t count = 0;
    calc::load_building(*loaded, count, path);
    ASSERT_EQ(count, std::size(names));
    for (std::size_t i = 0; i < std::size(names); ++i) {
        expect_same_inputs((*loaded)[i + 1], with_name(kitchen(), names[i]), "room " + std::to_string(i + 1));
    }
}

// ---------------------------------------------------------------- reading

TEST(source_data_load, kitchen_line_with_every_line_end) {
    // Runs every line end both with and without one after the last line, since a missing final
    // line end must not lose the last row.
    for (const std::string end : {"\n", "\r\n", "\r"}) for (const bool last_ended : {true, false}) {
        scratch_folder folder;
        auto rooms = earlier_rooms();
        std::uint16_t count = 0;
        std::string text = kitchen_line.substr(0, kitchen_line.size() - 1) + end;
        text += "Bath:    2.00    0    1.50    0    2.70    0.000   1.00   1   1    25   -26   2    3   10";
        if (last_ended) text += end;
        ASSERT_EQ(load_text(folder, text, *rooms, count), "") << "line end size " << end.size();
        ASSERT_EQ(count, 2);
        expect_same_inputs((*rooms)[1], kitchen(), "kitchen");
        EXPECT_EQ((*rooms)[2].name, "Bath:");
        EXPECT_EQ((*rooms)[2].t_inside, 25);
        EXPECT_EQ((*rooms)[2].system_type, 2);
        EXPECT_EQ((*rooms)[2].circuit, 3);
        EXPECT_EQ((*rooms)[2].pitch, 10);
    }
}

TEST(source_data_load, blanks_before_the_name_and_after_the_values_join_the_name) {
    scratch_folder folder;
    auto rooms = earlier_rooms();
    std::uint16_t count = 0;
    // substr(8, size - 9) drops "Kitchen:" and the final '\n'; the blanks before the name and the
    // blanks and tab after the last value, up to the line end, all join the name.
    const std::string text = "  Kitchen:" + kitchen_line.substr(8, kitchen_line.size() - 9) + "  \t \n";
    ASSERT_EQ(load_text(folder, text, *rooms, count), "");
    ASSERT_EQ(count, 1);
    expect_same_inputs((*rooms)[1], with_name(kitchen(), "  Kitchen:  \t "), "room 1");
}

TEST(source_data_load, values_over_several_lines_fill_one_room) {
    scratch_folder folder;
    auto rooms = earlier_rooms();
    std::uint16_t count = 0;
    const std::string text =
        "Kitchen:\n4.5 2\r\n 3.2 1 2.7\n\n1.5 1.1 0 0 20\n-26\n1 1 15 tail\nHall: 1 1 1 1 1 1 1 1 1 1 1 1 1 7\n";
    ASSERT_EQ(load_text(folder, text, *rooms, count), "");
    ASSERT_EQ(count, 2);
    expect_same_inputs((*rooms)[1], with_name(kitchen(), "Kitchen: tail"), "room 1");
    EXPECT_EQ((*rooms)[2].name, "Hall:");
    EXPECT_EQ((*rooms)[2].pitch, 7);
}

TEST(source_data_load, line_without_colon_keeps_the_earlier_values) {
    scratch_folder folder;
    auto rooms = earlier_rooms();
    std::uint16_t count = 0;
    // A line with no ':' becomes a row whose name is the whole line, while its values keep the
    // earlier ones, even when the line holds numbers.
    const std::string hall = "Hall    4.50    2    3.20    1    2.70    1.500   1.10   0   0    20   -26   1    1   15";
    ASSERT_EQ(load_text(folder, "Just a name\n" + kitchen_line + hall + "\n", *rooms, count), "");
    ASSERT_EQ(count, 3);
    expect_same_inputs((*rooms)[1], with_name((*earlier_rooms())[1], "Just a name"), "room 1");
    expect_same_inputs((*rooms)[2], kitchen(), "room 2");
    expect_same_inputs((*rooms)[3], with_name((*earlier_rooms())[3], hall), "room 3");
}

TEST(source_data_load, second_colon_after_the_values_reads_fourteen_more) {
    scratch_folder folder;
    auto rooms = earlier_rooms();
    std::uint16_t count = 0;
    // "B:" after the fourteen values starts fourteen more for the same row, so the names join as
    // "A: B:" and the second set overwrites the first.
    const std::string text = "A: 1 1 1 1 1 1 1 1 1 1 1 1 1 1 B: 2 2 2 2 2 2 2 2 2 2 2 2 2 2\n";
    ASSERT_EQ(load_text(folder, text, *rooms, count), "");
    ASSERT_EQ(count, 1);
    EXPECT_EQ((*rooms)[1].name, "A: B:");
    EXPECT_EQ((*rooms)[1].length, 2);
    EXPECT_EQ((*rooms)[1].pitch, 2);
}

TEST(source_data_load, empty_lines_give_rows_with_empty_names) {
    scratch_folder folder;
    auto rooms = earlier_rooms();
    std::uint16_t count = 0;
    // The first and last lines are empty, and each still starts a row with an empty name, giving 3
    // rows; row 4 is never reached.
    ASSERT_EQ(load_text(folder, "\n" + kitchen_line + "\n", *rooms, count), "");
    ASSERT_EQ(count, 3);
    expect_same_inputs((*rooms)[1], with_name((*earlier_rooms())[1], ""), "room 1");
    expect_same_inputs((*rooms)[2], kitchen(), "room 2");
    expect_same_inputs((*rooms)[3], with_name((*earlier_rooms())[3], ""), "room 3");
    EXPECT_EQ((*rooms)[4].name, "earlier");
}

TEST(source_data_load, integer_fields_take_every_form_up_to_their_largest_value) {
    scratch_folder folder;
    auto rooms = earlier_rooms();
    std::uint16_t count = 0;
    // Integer forms by position: "+0" reads as 0, "$1F" as hex 31, "%101" as binary 5, "&17" as
    // octal 15, and both 65535 and "$FFFF" reach the circuit's largest value.
    const std::string text = "R: 1 255 1 +0 1 1 1 $1F %101 1 1 &17 65535 1\nS: 1 $FF 1 0 1 1 1 0 0 1 1 1 $FFFF 1\n";
    ASSERT_EQ(load_text(folder, text, *rooms, count), "");
    ASSERT_EQ(count, 2);
    EXPECT_EQ((*rooms)[1].length_walls, 255);
    EXPECT_EQ((*rooms)[1].width_walls, 0);
    EXPECT_EQ((*rooms)[1].floor_flag, 31);
    EXPECT_EQ((*rooms)[1].ceiling_flag, 5);
    EXPECT_EQ((*rooms)[1].system_type, 15);
    EXPECT_EQ((*rooms)[1].circuit, 65535);
    EXPECT_EQ((*rooms)[2].length_walls, 255);
    EXPECT_EQ((*rooms)[2].circuit, 65535);
}

// An integer beyond its field is a bad number of the file, never cut to fit:
// the load ends there like at any other bad number.
TEST(source_data_load, integer_beyond_its_field_is_invalid_input) {
    // Positions 2, 4, 8, 9 and 12 are byte fields with a largest value of 255, and position 13 is
    // the circuit with a largest value of 65535.
    const struct {
        int position;  // among the fourteen values
        const char* value;
    } cases[] = {
        {2, "256"},  {2, "$100"}, {4, "300"},   {8, "18446744073709551615"}, {9, "256"},
        {12, "300"}, {13, "65536"}, {13, "70000"}, {13, "$10000"},
    };
    for (const auto& c : cases) {
        std::string values;
        // Every value k is the number k except at the bad position, so the fields read before the
        // failure show their own position.
        for (int k = 1; k <= 14; ++k) values += " " + (k == c.position ? std::string(c.value) : std::to_string(k));
        const std::string where = "value " + std::to_string(c.position) + " = " + c.value;
        scratch_folder folder;
        auto rooms = earlier_rooms();
        std::uint16_t count = 0;
        EXPECT_EQ(load_text(folder, kitchen_line + "Hall:" + values + "\n", *rooms, count), "Invalid input") << where;
        ASSERT_EQ(count, 2) << where;
        expect_same_inputs((*rooms)[1], kitchen(), "complete row");
        const calc::room& hall = (*rooms)[2];
        EXPECT_EQ(hall.name, "Hall:") << where;
        EXPECT_EQ(hall.length, 1) << where;  // read before the bad value
        // t_outside is value 11: it is written only when the bad value comes later (12 or 13), and
        // otherwise keeps the earlier 101.
        EXPECT_EQ(hall.t_outside, c.position > 11 ? 11 : 101) << where;
        EXPECT_EQ(hall.system_type, c.position > 12 ? 12 : 103) << where;  // 103: the earlier value
        EXPECT_EQ(hall.pitch, 105) << where;  // never reached
    }
}

// One case of a load that must fail, with the state expected in its failing row afterwards.
struct failing_line {
    const char* title;
    std::string text;
    std::uint16_t count;    // rows begun, the failing one included
    std::string name;       // of the failing row, as read so far
    double length;          // of the failing row (91: earlier value)
    std::uint8_t length_walls;
    double pitch;
};

class source_data_fails : public ::testing::TestWithParam<failing_line> {};

// A failing load must report "Invalid input", close the file, count the failing row, keep what it
// read before the bad value, and leave the earlier rows complete.
TEST_P(source_data_fails, with_invalid_input_keeping_what_was_stored) {
    const failing_line& c = GetParam();
    scratch_folder folder;
    auto rooms = earlier_rooms();
    std::uint16_t count = 0;
    const int descriptors = open_descriptor_count();
    EXPECT_EQ(load_text(folder, c.text, *rooms, count), "Invalid input");
    EXPECT_EQ(open_descriptor_count(), descriptors) << "the file was left open";
    ASSERT_EQ(count, c.count);
    const calc::room& r = (*rooms)[c.count];
    EXPECT_EQ(r.name, c.name);
    EXPECT_EQ(r.length, c.length);
    EXPECT_EQ(r.length_walls, c.length_walls);
    EXPECT_EQ(r.pitch, c.pitch);
    if (c.count > 1) expect_same_inputs((*rooms)[1], kitchen(), "complete row");
}

// inner_colon stops at the second ':' with name "A:" and nothing stored; "-1" and "2.0" are
// rejected as integers after length 4.5 is stored; "4,5" is rejected before length is stored; the
// other two cases fail when the file ends before pitch, with length_walls 2 already stored.
INSTANTIATE_TEST_SUITE_P(
    source_data, source_data_fails,
    ::testing::Values(
        failing_line{"inner_colon", "A:B:    4.50    2\n", 1, "A:", 91, 92, 105},
        failing_line{"minus_in_integer", kitchen_line + "Hall: 4.5 -1 3 1 2 1 1 0 0 20 -26 1 1 15\n", 2, "Hall:", 4.5, 92, 105},
        failing_line{"point_in_integer", "Hall: 4.5 2.0 3 1 2 1 1 0 0 20 -26 1 1 15\n", 1, "Hall:", 4.5, 92, 105},
        failing_line{"comma_in_real", "Hall: 4,5 2 3 1 2 1 1 0 0 20 -26 1 1 15\n", 1, "Hall:", 91, 92, 105},
        failing_line{"missing_pitch_without_line_end", kitchen_line + "Hall: 4.5 2 3 1 2 1 1 0 0 20 -26 1 1", 2,
                     "Hall:", 4.5, 2, 105},
        failing_line{"missing_values_at_the_end", "Hall: 4.5 2 3\n", 1, "Hall:", 4.5, 2, 105}),
    [](const ::testing::TestParamInfo<failing_line>& info) { return std::string(info.param.title); });

// When the file ends right after the circuit followed by a line end or a blank, the load succeeds
// with a pitch of 0, unlike the failing case where the file ends directly after the digits.
TEST(source_data_load, missing_pitch_after_a_line_end_is_zero) {
    for (const std::string end : {"\n", " "}) {
        scratch_folder folder;
        auto rooms = earlier_rooms();
        std::uint16_t count = 0;
        ASSERT_EQ(load_text(folder, "Hall: 4.5 2 3 1 2 1 1 0 0 20 -26 1 1" + end, *rooms, count), "");
        ASSERT_EQ(count, 1);
        EXPECT_EQ((*rooms)[1].circuit, 1);
        EXPECT_EQ((*rooms)[1].pitch, 0);
    }
}

// A missing folder gives code 2, "File not found", and leaves both the count (7) and the rows as
// they were.
TEST(source_data_load, missing_file_changes_nothing) {
    scratch_folder folder;
    auto rooms = earlier_rooms();
    std::uint16_t count = 7;
    try {
        calc::load_building(*rooms, count, folder.path("none/house.txt"));
        FAIL() << "no error";
    } catch (const calc::io_error& e) {
        EXPECT_EQ(e.code(), 2);
        EXPECT_STREQ(e.what(), "File not found");
    }
    EXPECT_EQ(count, 7);
    EXPECT_EQ((*rooms)[1].name, "earlier");
}

// A folder given as the path gives code 5, "Access denied"; the count drops to 0 but the rows stay
// unchanged, and no descriptor is left open.
TEST(source_data_load, folder_as_path_is_access_denied_with_no_rows) {
    scratch_folder folder;
    auto rooms = earlier_rooms();
    std::uint16_t count = 7;
    const int descriptors = open_descriptor_count();
    try {
        calc::load_building(*rooms, count, folder.root().string());
        FAIL() << "no error";
    } catch (const calc::io_error& e) {
        EXPECT_EQ(e.code(), 5);
        EXPECT_STREQ(e.what(), "Access denied");
    }
    EXPECT_EQ(count, 0);
    EXPECT_EQ((*rooms)[1].name, "earlier");
    EXPECT_EQ(open_descriptor_count(), descriptors);
}

TEST(source_data_load, unreadable_file_is_access_denied_and_changes_nothing) {
    scratch_folder folder;
    ASSERT_EQ(::chmod(folder.root().c_str(), 0777), 0);
    const std::string path = folder.write("house.txt", kitchen_line);
    // Mode 0 denies reading to an ordinary user, so the check runs in the child and succeeds only
    // on code 5 with the count and the rows unchanged.
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    const int result = run_in_child(
        [&]() {
            auto rooms = earlier_rooms();
            std::uint16_t count = 7;
            try {
                calc::load_building(*rooms, count, path);
            } catch (const calc::io_error& e) {
                if (e.code() == 5 && count == 7 && (*rooms)[1].name == "earlier") return 0;
            }
            return 1;
        },
        true);
    EXPECT_EQ(result, 0);
}

// Reserves the full size first, since the texts used below run to 8193 lines.
std::string house_of(std::size_t rooms) {
    std::string text;
    text.reserve(rooms * kitchen_line.size());
    for (std::size_t i = 0; i < rooms; ++i) text += kitchen_line;
    return text;
}

// Exactly 8192 rooms fill the table, and the last one lands at index 8192.
TEST(source_data_load, full_table_of_8192_rooms_loads) {
    scratch_folder folder;
    auto rooms = earlier_rooms();
    std::uint16_t count = 0;
    ASSERT_EQ(load_text(folder, house_of(8192), *rooms, count), "");
    EXPECT_EQ(count, 8192);
    expect_same_inputs((*rooms)[8192], kitchen(), "room 8192");
}

// Both texts start an 8193rd row: the first with a whole room, the second with only an empty line.
// Each must be refused with the count and every row left as they were.
TEST(source_data_load, more_than_8192_rows_are_refused_leaving_the_table_as_it_was) {
    // 8193 rooms, and 8192 rooms with an extra empty line that begins row 8193.
    for (const std::string& text : {house_of(8193), house_of(8192) + "\n"}) {
        scratch_folder folder;
        auto rooms = earlier_rooms();
        (*rooms)[2].name = "second";
        std::uint16_t count = 3;
        // A full copy of the table made before the load, so every row can be compared afterwards.
        const auto before = std::make_unique<calc::building>(*rooms);
        const int descriptors = open_descriptor_count();
        try {
            calc::load_building(*rooms, count, folder.write("house.txt", text));
            FAIL() << "no error";
        } catch (const calc::table_full_error& e) {
            EXPECT_STREQ(e.what(), "The source-data file holds more than 8192 rooms");
        }
        EXPECT_EQ(count, 3);
        for (std::size_t i = 0; i < rooms->size(); ++i) {
            expect_same_inputs((*rooms)[i], (*before)[i], "room " + std::to_string(i));
            // Stops at the first row that differs, so one failure does not produce thousands of
            // messages.
            if (::testing::Test::HasFailure()) return;
        }
        EXPECT_EQ(open_descriptor_count(), descriptors);
    }
}

}  // namespace
