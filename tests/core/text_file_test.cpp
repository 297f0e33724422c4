/*
 * Checks calc's text_file routines through their free functions: opening for reading or writing,
 * reading characters, lines and number tokens, writing right-aligned fields, closing or
 * abandoning, and the io_error code and message each failure raises. Every test gets a fresh
 * temporary directory from the fixture, whose helpers write input bytes to disk and read written
 * output back. Parameterised suites cover line-end forms, field widths and how much of an
 * abandoned write reaches the disk. Descriptor counts taken from /proc/self/fd show whether
 * handles were released. Signal-driven tests on FIFOs check that interrupted reads and writes are
 * retried.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "calc/text_file.h"
#include "child_process.h"

namespace {

namespace fs = std::filesystem;
using calc::text_file;

// Runs `operation` and checks that it raises io_error with this code and message.
void expect_io_error(const std::function<void()>& operation, int code, const std::string& message) {
    // A normal return only records a failure and lets the test go on; exceptions of other types
    // are not caught here and leave the helper.
    try {
        operation();
        ADD_FAILURE() << "no io_error raised, expected code " << code;
    } catch (const calc::io_error& error) {
        EXPECT_EQ(error.code(), code);
        EXPECT_EQ(std::string(error.what()), message);
    }
}

// Counts the entries of /proc/self/fd, one per open descriptor. The iterator holds its own
// descriptor while counting, but every call includes it alike, so before-and-after comparisons
// still balance.
std::size_t open_descriptor_count() {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{}));
}

// Gives each test its own temporary directory, so fixed names such as "input", "output" and "fifo"
// never meet files left by another test.
class text_file_test : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "text_file_test.XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, so the string's own buffer must be passed
        // and then holds the created directory's name.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }

    void TearDown() override {
        std::error_code ignored;
        // Owner permissions are restored first so remove_all can enter a directory a test made
        // read-only; errors go to `ignored` so teardown never throws.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(dir_, ignored);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    void put(const std::string& name, const std::string& bytes) const {
        // Binary mode keeps bytes such as \r, \0 and 26 exactly as given; the stream closes at the
        // end of the function, before anything opens the file.
        std::ofstream out(path(name), std::ios::binary);
        out << bytes;
    }

    std::string contents(const std::string& name) const {
        // Reads every byte back; a file that does not exist gives an empty string.
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Opens a file holding `bytes` for reading.
    void open_with(text_file& file, const std::string& bytes) {
        put("input", bytes);
        // Each call rewrites "input", so a test can call this more than once with different bytes.
        calc::open_for_reading(file, path("input"));
    }

    // Writes through a fresh file, closes it and returns what reached the disk.
    std::string written(const std::function<void(text_file&)>& writes) {
        text_file file;
        calc::open_for_writing(file, path("output"));
        writes(file);
        // Closing comes before reading back, because while the file is open its bytes reach the
        // disk only in whole blocks.
        calc::close_file(file);
        return contents("output");
    }

    fs::path dir_;
};

// The lines of a file as the system reads them: characters while not at a
// line end, then skip_line.
std::vector<std::string> read_lines(text_file& file) {
    // Each pass adds one line, empty ones included: "\r\r" yields two empty lines, while "a\n"
    // yields only "a" because after skip_line the file is already at its end.
    std::vector<std::string> lines;
    while (!calc::at_end_of_file(file)) {
        std::string line;
        while (!calc::at_end_of_line(file)) line.push_back(static_cast<char>(calc::read_char(file)));
        calc::skip_line(file);
        lines.push_back(line);
    }
    return lines;
}

// ---------------------------------------------------------------- reading

TEST_F(text_file_test, empty_file_is_at_its_end_at_once) {
    text_file file;
    open_with(file, "");
    EXPECT_TRUE(calc::at_end_of_file(file));
    EXPECT_TRUE(calc::at_end_of_line(file));
    // At the end an integer read gives 0 but a real read raises 106, so the two number reads
    // differ on an empty file.
    EXPECT_EQ(calc::read_integer(file), 0u);
    expect_io_error([&] { calc::read_real(file); }, 106, "Invalid input");
    // read_char keeps returning 26 once nothing is left, which is why the checks on end use
    // at_end_of_file.
    EXPECT_EQ(calc::read_char(file), 26);
    calc::skip_line(file);
    EXPECT_TRUE(calc::at_end_of_file(file));
}

TEST_F(text_file_test, digits_without_line_end_leave_the_file_at_its_end) {
    text_file file;
    open_with(file, "12");
    EXPECT_EQ(calc::read_integer(file), 12u);
    EXPECT_TRUE(calc::at_end_of_line(file));
    EXPECT_TRUE(calc::at_end_of_file(file));
    EXPECT_EQ(calc::read_integer(file), 0u);
    expect_io_error([&] { calc::read_real(file); }, 106, "Invalid input");
}

TEST_F(text_file_test, line_end_after_digits_is_read_only_by_skip_line) {
    text_file file;
    open_with(file, "12\n");
    EXPECT_EQ(calc::read_integer(file), 12u);
    EXPECT_TRUE(calc::at_end_of_line(file));
    // The "\n" is still unread: read_integer stops before it, so the file is not yet at its end.
    EXPECT_FALSE(calc::at_end_of_file(file));
    calc::skip_line(file);
    EXPECT_TRUE(calc::at_end_of_file(file));
}

TEST_F(text_file_test, number_read_after_the_last_token_skips_to_the_end_and_gives_zero) {
    // Both number reads are tried on the same input: when only separators remain, the read skips
    // them to the end and gives zero, unlike a read that starts at the end.
    const std::function<long double(text_file&)> second_reads[] = {
        [](text_file& f) { return static_cast<long double>(calc::read_integer(f)); },
        [](text_file& f) { return calc::read_real(f); },
    };
    for (const auto& second_read : second_reads) {
        text_file file;
        open_with(file, "12\n");
        EXPECT_EQ(calc::read_integer(file), 12u);
        EXPECT_EQ(second_read(file), 0.0L);
        EXPECT_TRUE(calc::at_end_of_file(file));
    }
}

// One input of raw bytes with the lines read_lines must return for it; `name` becomes the test
// name suffix.
struct line_case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

class line_ends : public text_file_test, public ::testing::WithParamInterface<line_case> {};

TEST_P(line_ends, split_the_file_into_these_lines) {
    text_file file;
    open_with(file, GetParam().bytes);
    EXPECT_EQ(read_lines(file), GetParam().lines);
}

// With 255 bytes before it, a line end's first byte is the 256th byte of the file and what follows
// starts the 257th, the split the case names call a block boundary.
const std::string x255(255, 'x');

// A lone \r, a lone \n and \r\n each end one line, while \n\r counts as two; a final line end adds
// no empty line, and byte 26 inside a line is ordinary text.
INSTANTIATE_TEST_SUITE_P(
    text_file, line_ends,
    ::testing::Values(
        line_case{"lone_cr", "a\rb", {"a", "b"}},
        line_case{"lf", "a\nb", {"a", "b"}},
        line_case{"cr_lf", "a\r\nb", {"a", "b"}},
        line_case{"two_crs", "\r\r", {"", ""}},
        line_case{"lf_cr", "\n\r", {"", ""}},
        line_case{"two_cr_lfs", "\r\n\r\n", {"", ""}},
        line_case{"last_line_ended", "a\n", {"a"}},
        line_case{"byte_26_inside", std::string("a\x1a" "b\n", 4), {"a\x1a" "b"}},
        line_case{"cr_lf_split_over_blocks", x255 + "\r\nb", {x255, "b"}},
        line_case{"cr_at_block_end_then_text", x255 + "\rb", {x255, "b"}},
        line_case{"cr_last_byte_of_block_and_file", x255 + "\r", {x255}},
        line_case{"line_over_three_blocks", std::string(700, 'y') + "\nz", {std::string(700, 'y'), "z"}}),
    [](const ::testing::TestParamInfo<line_case>& info) { return std::string(info.param.name); });

TEST_F(text_file_test, read_char_returns_every_byte_and_26_only_at_the_end) {
    text_file file;
    // The explicit length keeps the trailing \0, which would otherwise end the literal.
    open_with(file, std::string("a\x1a\r\n\0", 5));
    const unsigned char expected[] = {'a', 26, 13, 10, 0};
    for (const unsigned char byte : expected) {
        EXPECT_FALSE(calc::at_end_of_file(file));
        EXPECT_EQ(calc::read_char(file), byte);
    }
    EXPECT_TRUE(calc::at_end_of_file(file));
    // Past the end read_char gives 26 again and again without moving, and the file stays at its
    // end.
    EXPECT_EQ(calc::read_char(file), 26);
    EXPECT_EQ(calc::read_char(file), 26);
    EXPECT_TRUE(calc::at_end_of_file(file));
}

TEST_F(text_file_test, skip_line_at_a_line_end_moves_past_just_that_line_end) {
    text_file file;
    // "\r\n" is one line end here, so a single skip_line lands on 'c'.
    open_with(file, "ab\r\ncd");
    EXPECT_EQ(calc::read_char(file), 'a');
    EXPECT_EQ(calc::read_char(file), 'b');
    calc::skip_line(file);
    EXPECT_EQ(calc::read_char(file), 'c');
}

TEST_F(text_file_test, numbers_span_lines_and_any_control_byte_separates_them) {
    text_file file;
    // The literal is split after each hex escape so the escape does not take in the following
    // digit; the explicit length keeps the embedded \0.
    open_with(file, std::string("1 2\n\n  3\r\n\t4\r\r\x01" "5\0" "6\x1f\x0c" "7 \n", 22));
    // Tab, \r, \n, 0x01, \0, 0x1f and 0x0c all separate tokens, and blank lines between numbers
    // are skipped.
    for (std::uint64_t expected = 1; expected <= 7; ++expected) EXPECT_EQ(calc::read_integer(file), expected);
    // Only separators follow the 7, so the read runs to the end and gives 0.
    EXPECT_EQ(calc::read_integer(file), 0u);
    EXPECT_TRUE(calc::at_end_of_file(file));
}

TEST_F(text_file_test, real_numbers_span_lines) {
    text_file file;
    open_with(file, "1.5\r\n\r\n  -2\n0.25 ");
    EXPECT_EQ(calc::read_real(file), 1.5L);
    EXPECT_EQ(calc::read_real(file), -2.0L);
    EXPECT_EQ(calc::read_real(file), 0.25L);
    // The trailing space is skipped before the end is reached, giving 0; the read after it starts
    // at the end and raises.
    EXPECT_EQ(calc::read_real(file), 0.0L);  // reaches the end while skipping
    expect_io_error([&] { calc::read_real(file); }, 106, "Invalid input");
}

TEST_F(text_file_test, tokens_reach_the_number_syntax_unchanged) {
    text_file file;
    // $1F and x1f both give 31, %101 gives 5 and &17 gives 15, so prefixed tokens are read in
    // bases 16, 2 and 8; the sixth value is the largest 64-bit unsigned number.
    open_with(file, "$1F x1f\t%101 &17\n+7 18446744073709551615\n+Inf -inf NAN 1e400 .5");
    for (const std::uint64_t expected : {31ull, 31ull, 5ull, 15ull, 7ull, 18446744073709551615ull})
        EXPECT_EQ(calc::read_integer(file), expected);
    EXPECT_EQ(calc::read_real(file), std::numeric_limits<long double>::infinity());
    EXPECT_EQ(calc::read_real(file), -std::numeric_limits<long double>::infinity());
    EXPECT_TRUE(std::isnan(calc::read_real(file)));
    // 1e400 exceeds the double range; the value is narrowed to double before comparing because it
    // may be finite as a long double.
    EXPECT_EQ(static_cast<double>(calc::read_real(file)), std::numeric_limits<double>::infinity());
    EXPECT_EQ(calc::read_real(file), 0.5L);
}

TEST_F(text_file_test, byte_ending_a_token_stays_unread) {
    text_file file;
    // The separator that ends a token is left unread: after 12 the next byte is the space, and
    // after 34 the \r stays for at_end_of_line and read_char.
    open_with(file, "12 x\n34\r");
    EXPECT_EQ(calc::read_integer(file), 12u);
    EXPECT_EQ(calc::read_char(file), ' ');
    EXPECT_EQ(calc::read_char(file), 'x');
    calc::skip_line(file);
    EXPECT_EQ(calc::read_integer(file), 34u);
    EXPECT_TRUE(calc::at_end_of_line(file));
    EXPECT_EQ(calc::read_char(file), '\r');
}

TEST_F(text_file_test, token_stops_after_255_bytes_and_the_rest_is_the_next_token) {
    text_file file;
    // 255 zeros, then "12" glued to them, then a token across a block boundary.
    open_with(file, std::string(255, '0') + "12 " + std::string(300, ' ') + "345");
    EXPECT_EQ(calc::read_integer(file), 0u);
    EXPECT_EQ(calc::read_integer(file), 12u);
    EXPECT_EQ(calc::read_integer(file), 345u);
    EXPECT_TRUE(calc::at_end_of_file(file));
}

TEST_F(text_file_test, token_of_exactly_255_bytes_is_read_whole) {
    text_file file;
    // 253 zeros plus "42" is exactly 255 bytes, the most one token holds, so it reads as 42.
    open_with(file, std::string(253, '0') + "42\n7");
    EXPECT_EQ(calc::read_integer(file), 42u);
    EXPECT_EQ(calc::read_integer(file), 7u);
}

TEST_F(text_file_test, byte_26_inside_a_file_does_not_end_it) {
    text_file file;
    // The byte 26 on its own line reads as an ordinary character and the file goes on to the 6.
    open_with(file, "5\n\x1a\n6\n");
    EXPECT_EQ(calc::read_integer(file), 5u);
    calc::skip_line(file);
    EXPECT_FALSE(calc::at_end_of_file(file));
    EXPECT_EQ(calc::read_char(file), 26);
    calc::skip_line(file);
    EXPECT_EQ(calc::read_integer(file), 6u);
}

TEST_F(text_file_test, token_that_does_not_convert_is_invalid_input) {
    // Integer reads reject a sign, trailing letters and a decimal point; real reads reject a
    // comma, trailing letters and an exponent with no digits.
    const char* const integer_tokens[] = {"-1", "12a", "2.0"};
    for (const char* token : integer_tokens) {
        text_file file;
        open_with(file, std::string(" ") + token + "\n");
        expect_io_error([&] { calc::read_integer(file); }, 106, "Invalid input");
    }
    const char* const real_tokens[] = {"1,5", "1.5x", "e"};
    for (const char* token : real_tokens) {
        text_file file;
        open_with(file, std::string("\n") + token);
        expect_io_error([&] { calc::read_real(file); }, 106, "Invalid input");
    }
}

TEST_F(text_file_test, byte_33_belongs_to_the_token) {
    text_file file;
    // '!' is byte 33, the first byte that does not separate, so "5!" is one token and fails to
    // convert.
    open_with(file, "5!");
    expect_io_error([&] { calc::read_integer(file); }, 106, "Invalid input");
}

// ---------------------------------------------------------------- writing

TEST_F(text_file_test, open_for_writing_empties_an_existing_file_at_once) {
    put("output", "old contents");
    text_file file;
    calc::open_for_writing(file, path("output"));
    // The old contents are gone right after opening, before anything is written or closed.
    EXPECT_EQ(fs::file_size(path("output")), 0u);
    calc::write_text(file, "new");
    calc::close_file(file);
    EXPECT_EQ(contents("output"), "new");
}

TEST_F(text_file_test, created_file_gets_0666_less_the_umask) {
    // 0666 with umask 027 removes group write and all bits for others, giving 0640; the old mask
    // is restored before any assertion can leave the test early.
    const mode_t old_mask = ::umask(027);
    {
        text_file file;
        calc::open_for_writing(file, path("output"));
        calc::close_file(file);
    }
    ::umask(old_mask);
    struct stat info {};
    ASSERT_EQ(::stat(path("output").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// A write done through a fresh file and the exact bytes expected on disk.
struct field_case {
    const char* name;
    std::function<void(text_file&)> write;
    std::string expected;
};

class field_widths : public text_file_test, public ::testing::WithParamInterface<field_case> {};

TEST_P(field_widths, write_right_aligned_and_never_cut) {
    EXPECT_EQ(written(GetParam().write), GetParam().expected);
}

// Width is a minimum: shorter text is padded with leading spaces, longer text is never cut, and
// zero or negative width adds nothing. "Кухня" is ten UTF-8 bytes, so width 12 adds two spaces:
// width counts bytes.
INSTANTIATE_TEST_SUITE_P(
    text_file, field_widths,
    ::testing::Values(
        field_case{"text_padded", [](text_file& f) { calc::write_text(f, "ab", 5); }, "   ab"},
        field_case{"text_width_0", [](text_file& f) { calc::write_text(f, "ab", 0); }, "ab"},
        field_case{"text_longer_than_width", [](text_file& f) { calc::write_text(f, "abcdef", 3); }, "abcdef"},
        field_case{"text_as_long_as_width", [](text_file& f) { calc::write_text(f, "abc", 3); }, "abc"},
        field_case{"text_negative_width", [](text_file& f) { calc::write_text(f, "ab", -4); }, "ab"},
        field_case{"text_utf8_byte_for_byte", [](text_file& f) { calc::write_text(f, "Кухня", 12); },
                   "  Кухня"},
        field_case{"text_wide_field", [](text_file& f) { calc::write_text(f, "z", 300); },
                   std::string(299, ' ') + "z"},
        field_case{"integer_padded", [](text_file& f) { calc::write_integer(f, 42, 5); }, "   42"},
        field_case{"integer_negative", [](text_file& f) { calc::write_integer(f, -42, 5); }, "  -42"},
        field_case{"integer_longer_than_width", [](text_file& f) { calc::write_integer(f, 65535, 2); }, "65535"},
        field_case{"integer_lowest", [](text_file& f) {
                       // This value has no positive counterpart in long long, so it checks that
                       // the full digits still appear.
                       calc::write_integer(f, std::numeric_limits<long long>::min(), 0);
                   }, "-9223372036854775808"},
        field_case{"char_padded", [](text_file& f) { calc::write_char(f, 'x', 3); }, "  x"},
        field_case{"char_width_1", [](text_file& f) { calc::write_char(f, 'x', 1); }, "x"},
        field_case{"char_width_0", [](text_file& f) { calc::write_char(f, 'x', 0); }, "x"},
        field_case{"char_any_byte", [](text_file& f) { calc::write_char(f, 0, 2); }, std::string(" \0", 2)},
        field_case{"end_line_is_lf", [](text_file& f) {
                       calc::write_text(f, "a");
                       calc::end_line(f);
                       calc::end_line(f);
                   }, "a\n\n"}),
    [](const ::testing::TestParamInfo<field_case>& info) { return std::string(info.param.name); });

TEST_F(text_file_test, write_real_puts_the_rounded_text_in_its_width) {
    EXPECT_EQ(written([](text_file& f) {
                  calc::write_real(f, 1.5, 8, 2);
                  calc::write_text(f, "|");
                  // 9999.995 at two places comes out as 10000.00, eight characters, and still fits
                  // width 8; the next one gives nine characters and widens its field.
                  calc::write_real(f, 9999.995, 8, 2);
                  calc::write_text(f, "|");
                  calc::write_real(f, 99999.995, 8, 2);  // one place longer: pushes the rest right
                  calc::write_text(f, "|");
                  // With zero places no decimal point is written, so 20 is padded to six.
                  calc::write_real(f, 20.0, 6, 0);
                  calc::write_text(f, "|");
                  // Infinity is written as "+Inf" and right-aligned like any other text.
                  calc::write_real(f, std::numeric_limits<double>::infinity(), 8, 2);
              }),
              "    1.50|10000.00|100000.00|    20|    +Inf");
}

// The expected text shows the double overload rounding to 17 significant digits and padding with
// zeros to 21 places, while the long double overload gives all 21 places; 23 characters in width
// 25 get two spaces.
TEST_F(text_file_test, write_real_overloads_keep_their_precision) {
    // 0.1 as a double has 17 significant digits 0.10000000000000001; 0.1L has
    // 21 digits 0.100000000000000000001.
    EXPECT_EQ(written([](text_file& f) {
                  calc::write_real(f, 0.1, 0, 21);
                  calc::end_line(f);
                  calc::write_real(f, 0.1L, 25, 21);
              }),
              "0.100000000000000010000\n  0.100000000000000000001");
}

TEST_F(text_file_test, long_writes_reach_the_file_whole_at_closing) {
    std::string expected;
    // 200 lines of up to seven digits come to well over one 256-byte block, so several blocks go
    // out while writing and the rest at closing.
    for (int i = 0; i < 200; ++i) expected += std::to_string(i * 7919) + "\n";
    EXPECT_EQ(written([&](text_file& f) {
                  for (int i = 0; i < 200; ++i) {
                      calc::write_integer(f, i * 7919, 0);
                      calc::end_line(f);
                  }
              }),
              expected);
}

// How many bytes were written and how many the file holds once the writer is destroyed without
// closing.
struct abandon_case {
    std::size_t bytes_written;
    std::size_t bytes_kept;
};

class abandoned_writing : public text_file_test, public ::testing::WithParamInterface<abandon_case> {};

// Bytes reach the file in whole blocks of 256 while it is open, and a full
// block goes only when more bytes come.
TEST_P(abandoned_writing, keeps_only_the_blocks_handed_over) {
    const std::string bytes(GetParam().bytes_written, 'q');
    const std::size_t descriptors = open_descriptor_count();
    {
        text_file file;
        calc::open_for_writing(file, path("output"));
        calc::write_text(file, bytes);
        EXPECT_EQ(fs::file_size(path("output")), GetParam().bytes_kept);
    }  // abandoned: the destructor releases the handle, the block is lost
    // An unchanged count shows the destructor closed the descriptor.
    EXPECT_EQ(open_descriptor_count(), descriptors);
    EXPECT_EQ(contents("output"), bytes.substr(0, GetParam().bytes_kept));
}

INSTANTIATE_TEST_SUITE_P(text_file, abandoned_writing,
                         ::testing::Values(abandon_case{0, 0}, abandon_case{1, 0}, abandon_case{255, 0},
                                           abandon_case{256, 0}, abandon_case{257, 256},
                                           abandon_case{512, 256}, abandon_case{513, 512},
                                           abandon_case{1000, 768}),
                         [](const ::testing::TestParamInfo<abandon_case>& info) {
                             return "written_" + std::to_string(info.param.bytes_written);
                         });

TEST_F(text_file_test, reopening_an_open_file_releases_it_and_drops_its_block) {
    const std::size_t descriptors = open_descriptor_count();
    text_file file;
    calc::open_for_writing(file, path("first"));
    calc::write_text(file, std::string(300, 'a'));
    // Reopening hands over only the first full block of the 300 bytes and drops the other 44, and
    // releases the first descriptor, leaving one more than at the start.
    calc::open_for_writing(file, path("second"));
    EXPECT_EQ(open_descriptor_count(), descriptors + 1);
    calc::write_text(file, "b");
    calc::close_file(file);
    EXPECT_EQ(open_descriptor_count(), descriptors);
    EXPECT_EQ(contents("first"), std::string(256, 'a'));
    EXPECT_EQ(contents("second"), "b");
}

TEST_F(text_file_test, abandon_file_drops_the_block_and_closes) {
    const std::size_t descriptors = open_descriptor_count();
    text_file file;
    calc::open_for_writing(file, path("output"));
    calc::write_text(file, "lost");
    // "lost" never filled a block, so nothing reaches the disk, and the mode goes to closed.
    calc::abandon_file(file);
    EXPECT_EQ(file.mode, calc::file_mode::closed);
    EXPECT_EQ(open_descriptor_count(), descriptors);
    EXPECT_EQ(contents("output"), "");
    calc::abandon_file(file);  // a closed file is left as it is
    // After abandoning, writes raise the same error as on a file never opened.
    expect_io_error([&] { calc::write_text(file, "x"); }, 103, "File not open");
}

TEST_F(text_file_test, closed_file_can_be_opened_again) {
    text_file file;
    calc::open_for_writing(file, path("output"));
    calc::write_text(file, "7 8");
    calc::close_file(file);
    // The same object, once closed, opens again for reading and gets back the integers just
    // written.
    calc::open_for_reading(file, path("output"));
    EXPECT_EQ(calc::read_integer(file), 7u);
    EXPECT_EQ(calc::read_integer(file), 8u);
    calc::close_file(file);
    EXPECT_EQ(file.mode, calc::file_mode::closed);
}

// ---------------------------------------------------------------- paths

TEST_F(text_file_test, path_longer_than_255_characters_is_used_whole) {
    const std::string name(100, 'n');
    fs::create_directories(dir_ / name / name);
    // Each name is 100 bytes, so the full path is well over 255 characters.
    const std::string long_path = (dir_ / name / name / name).string();
    ASSERT_GT(long_path.size(), 255u);
    {
        text_file file;
        calc::open_for_writing(file, long_path);
        calc::write_text(file, "42");
        calc::close_file(file);
    }
    // No file may appear at the path cut to 255 characters.
    EXPECT_FALSE(fs::exists(long_path.substr(0, 255)));
    text_file file;
    calc::open_for_reading(file, long_path);
    EXPECT_EQ(calc::read_integer(file), 42u);
}

TEST_F(text_file_test, path_with_a_nul_byte_is_refused_rather_than_cut) {
    put("a", "1");
    text_file file;
    // The embedded \0 raises code 218 with this message instead of opening the shorter path "a";
    // the file stays closed.
    expect_io_error([&] { calc::open_for_reading(file, path("a") + std::string("\0b", 2)); }, 218,
                    "Privileged instruction");
    EXPECT_EQ(file.mode, calc::file_mode::closed);
}

// ---------------------------------------------------------------- failures

TEST_F(text_file_test, missing_file_or_directory_is_file_not_found) {
    text_file file;
    // A missing file and a missing directory on the path both give code 2, for reading and for
    // writing.
    expect_io_error([&] { calc::open_for_reading(file, path("missing")); }, 2, "File not found");
    expect_io_error([&] { calc::open_for_reading(file, path("no_dir/file")); }, 2, "File not found");
    expect_io_error([&] { calc::open_for_writing(file, path("no_dir/file")); }, 2, "File not found");
    EXPECT_EQ(file.mode, calc::file_mode::closed);
}

TEST_F(text_file_test, failed_opening_leaves_the_file_closed_and_releases_the_old_one) {
    const std::size_t descriptors = open_descriptor_count();
    text_file file;
    calc::open_for_writing(file, path("output"));
    calc::write_text(file, "lost");
    // The failed open first releases the file open for writing, dropping its unwritten "lost", and
    // ends with mode closed and fd -1.
    expect_io_error([&] { calc::open_for_reading(file, path("missing")); }, 2, "File not found");
    EXPECT_EQ(file.mode, calc::file_mode::closed);
    EXPECT_EQ(file.fd, -1);
    EXPECT_EQ(open_descriptor_count(), descriptors);
    expect_io_error([&] { calc::write_text(file, "x"); }, 103, "File not open");
    EXPECT_EQ(contents("output"), "");
}

TEST_F(text_file_test, directory_opened_for_reading_fails_at_the_first_fetch) {
    text_file file;
    // Opening a directory for reading succeeds and sets mode to reading; the failure shows only
    // when bytes are first fetched.
    calc::open_for_reading(file, dir_.string());
    EXPECT_EQ(file.mode, calc::file_mode::reading);
    expect_io_error([&] { calc::at_end_of_file(file); }, 5, "Access denied");
    expect_io_error([&] { calc::read_integer(file); }, 5, "Access denied");
    expect_io_error([&] { calc::read_char(file); }, 5, "Access denied");
}

TEST_F(text_file_test, failed_fetch_in_at_end_of_line_is_raised_by_the_next_operation) {
    const std::size_t descriptors = open_descriptor_count();
    text_file file;
    calc::open_for_reading(file, dir_.string());
    // at_end_of_line does not raise: it answers true and keeps the failure pending, even on a
    // second call.
    EXPECT_TRUE(calc::at_end_of_line(file));
    EXPECT_TRUE(calc::at_end_of_line(file));  // still pending, still no raise
    // The pending failure is raised by the close, which then leaves the file open; a second close
    // succeeds and frees the descriptor.
    expect_io_error([&] { calc::close_file(file); }, 5, "Access denied");
    EXPECT_EQ(file.mode, calc::file_mode::reading);  // the failed closing did nothing
    calc::close_file(file);
    EXPECT_EQ(open_descriptor_count(), descriptors);
}

TEST_F(text_file_test, every_operation_raises_a_pending_fetch_failure) {
    const std::vector<std::function<void(text_file&)>> operations = {
        [](text_file& f) { calc::at_end_of_file(f); },  [](text_file& f) { calc::read_char(f); },
        [](text_file& f) { calc::skip_line(f); },       [](text_file& f) { calc::read_integer(f); },
        [](text_file& f) { calc::read_real(f); },       [](text_file& f) { calc::write_text(f, "x"); },
        [](text_file& f) { calc::close_file(f); },
    };
    for (const auto& operation : operations) {
        text_file file;
        calc::open_for_reading(file, dir_.string());
        EXPECT_TRUE(calc::at_end_of_line(file));
        // Each operation raises the pending failure once and resets pending_error to 0.
        expect_io_error([&] { operation(file); }, 5, "Access denied");
        EXPECT_EQ(file.pending_error, 0);
    }
}

TEST_F(text_file_test, directory_opened_for_writing_is_access_denied) {
    text_file file;
    expect_io_error([&] { calc::open_for_writing(file, dir_.string()); }, 5, "Access denied");
}

TEST_F(text_file_test, name_on_the_path_that_is_not_a_directory_is_access_denied) {
    put("plain", "1");
    text_file file;
    // A plain file used as a directory on the path is refused, with the code and message of other
    // access refusals.
    expect_io_error([&] { calc::open_for_reading(file, path("plain/x")); }, 5, "Access denied");
    expect_io_error([&] { calc::open_for_writing(file, path("plain/x")); }, 5, "Access denied");
}

TEST_F(text_file_test, writing_into_a_read_only_directory_is_access_denied) {
    fs::create_directory(dir_ / "locked");
    // Read and execute for everyone, write for no one, so a new file cannot be created inside.
    fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::string target = path("locked/output");
    // The superuser's access overrides would hide the refusal: the check runs
    // as an ordinary user.
    const int result = run_in_child(
        [&] {
            text_file file;
            try {
                calc::open_for_writing(file, target);
            } catch (const calc::io_error& e) {
                // The child's exit value tells the parent what happened: 0 for the expected
                // refusal, 2 for another error, 1 for no error at all.
                return e.code() == 5 && std::string(e.what()) == "Access denied" ? 0 : 2;
            }
            return 1;
        },
        true);
    // Write permission comes back before the check so the directory can still be removed.
    fs::permissions(dir_ / "locked", fs::perms::owner_all);
    EXPECT_EQ(result, 0);
}

// sysfs refuses new files to everyone, the superuser included.
TEST_F(text_file_test, creating_a_file_where_the_system_refuses_it_is_access_denied) {
    // Without this directory sysfs is taken to be absent and the test is skipped.
    if (!fs::is_directory("/sys/kernel")) GTEST_SKIP() << "no sysfs here";
    text_file file;
    expect_io_error([&] { calc::open_for_writing(file, "/sys/text_file_test_output"); }, 5, "Access denied");
}

TEST_F(text_file_test, name_too_long_for_the_system_is_invalid_filename) {
    text_file file;
    // One path component of 300 bytes is longer than the system allows for a name, giving code 3.
    expect_io_error([&] { calc::open_for_writing(file, path(std::string(300, 'n'))); }, 3, "Invalid filename");
}

TEST_F(text_file_test, symbolic_link_loop_is_an_unknown_error_with_the_system_number) {
    fs::create_symlink(dir_ / "b", dir_ / "a");
    fs::create_symlink(dir_ / "a", dir_ / "b");
    text_file file;
    // A system error with no code of its own keeps the system number and puts it, as three digits,
    // in the message.
    expect_io_error([&] { calc::open_for_reading(file, path("a")); }, 40, "Unknown Run-Time error : 040");
    expect_io_error([&] { calc::open_for_writing(file, path("a")); }, 40, "Unknown Run-Time error : 040");
}

TEST_F(text_file_test, block_that_cannot_be_handed_over_is_disk_full) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    {
        text_file file;
        calc::open_for_writing(file, "/dev/full");
        calc::write_text(file, std::string(256, 'a'));
        // Filling a block sends nothing yet; the next byte makes the full block go out, and that
        // write fails on /dev/full.
        expect_io_error([&] { calc::write_char(file, 'b', 1); }, 101, "Disk Full");
    }
    {
        text_file file;
        calc::open_for_writing(file, "/dev/full");
        calc::write_text(file, "a");
        // The close's final write fails as well, and the file stays open for writing.
        expect_io_error([&] { calc::close_file(file); }, 101, "Disk Full");
        EXPECT_EQ(file.mode, calc::file_mode::writing);  // left open, released by the destructor
    }
}

// The codes each operation raises on a closed file, a file open for reading and a file open for
// writing; 0 marks a use that is allowed.
struct misuse_case {
    const char* name;
    std::function<void(text_file&)> operation;
    int code_when_closed;
    int code_when_reading;  // 0: allowed
    int code_when_writing;
};

const std::vector<misuse_case>& misuse_cases() {
    static const std::vector<misuse_case> cases = {
        {"at_end_of_file", [](text_file& f) { calc::at_end_of_file(f); }, 103, 0, 104},
        {"at_end_of_line", [](text_file& f) { calc::at_end_of_line(f); }, 103, 0, 104},
        {"read_char", [](text_file& f) { calc::read_char(f); }, 103, 0, 104},
        {"skip_line", [](text_file& f) { calc::skip_line(f); }, 103, 0, 104},
        {"read_integer", [](text_file& f) { calc::read_integer(f); }, 103, 0, 104},
        {"read_real", [](text_file& f) { calc::read_real(f); }, 103, 0, 104},
        {"write_text", [](text_file& f) { calc::write_text(f, "a", 2); }, 103, 105, 0},
        {"write_integer", [](text_file& f) { calc::write_integer(f, 1, 2); }, 103, 105, 0},
        {"write_real_double", [](text_file& f) { calc::write_real(f, 1.0, 2, 1); }, 103, 105, 0},
        {"write_real_extended", [](text_file& f) { calc::write_real(f, 1.0L, 2, 1); }, 103, 105, 0},
        {"write_char", [](text_file& f) { calc::write_char(f, 'a', 2); }, 103, 105, 0},
        {"end_line", [](text_file& f) { calc::end_line(f); }, 103, 105, 0},
        {"close_file", [](text_file& f) { calc::close_file(f); }, 103, 0, 0},
    };
    return cases;
}

// Among the codes used, 105 is the only one reaching the default branch.
std::string message_of(int code) {
    switch (code) {
        case 103: return "File not open";
        case 104: return "File not open for input";
        default: return "File not open for output";
    }
}

TEST_F(text_file_test, misuse_raises_its_own_code) {
    // The reading cases open this file, so a reading open always has something to read.
    put("input", "1.5\n");
    for (const misuse_case& c : misuse_cases()) {
        SCOPED_TRACE(c.name);
        text_file closed;
        expect_io_error([&] { c.operation(closed); }, c.code_when_closed, message_of(c.code_when_closed));

        text_file reading;
        calc::open_for_reading(reading, path("input"));
        // A code of 0 skips the call entirely; allowed uses are not run here.
        if (c.code_when_reading != 0)
            expect_io_error([&] { c.operation(reading); }, c.code_when_reading, message_of(c.code_when_reading));

        text_file writing;
        // Each pass reopens and empties "output"; the writing object is released by its destructor
        // at the end of the pass.
        calc::open_for_writing(writing, path("output"));
        if (c.code_when_writing != 0)
            expect_io_error([&] { c.operation(writing); }, c.code_when_writing, message_of(c.code_when_writing));
    }
}

// ---------------------------------------------------------------- interrupted calls

// Sends SIGUSR1, with a handler installed without SA_RESTART, to one thread
// every few milliseconds, so that its blocking reads and writes return EINTR.
class interrupter {
public:
    // The handler does nothing, and without SA_RESTART a blocked read or write returns EINTR
    // rather than resuming.
    explicit interrupter(pthread_t target) {
        struct sigaction action {};
        action.sa_handler = [](int) {};
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        ::sigaction(SIGUSR1, &action, &old_action_);
        // pthread_kill aims each signal at the test's thread alone, every 2 ms until stopped.
        thread_ = std::thread([this, target] {
            while (!stop_) {
                ::pthread_kill(target, SIGUSR1);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    // The sender is stopped and joined before the old action comes back, so no SIGUSR1 can arrive
    // afterwards and meet the restored action.
    ~interrupter() {
        stop_ = true;
        thread_.join();
        ::sigaction(SIGUSR1, &old_action_, nullptr);
    }

private:
    struct sigaction old_action_ {};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST_F(text_file_test, interrupted_reads_are_retried) {
    // Opening a FIFO blocks until the other end opens; the writer then waits 60 ms, so the read
    // stays blocked while signals arrive.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    std::thread writer([&] {
        const int fd = ::open(path("fifo").c_str(), O_WRONLY);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        const char data[] = "42\n";
        ASSERT_EQ(::write(fd, data, 3), 3);
        ::close(fd);
    });
    {
        interrupter signals(::pthread_self());
        text_file file;
        calc::open_for_reading(file, path("fifo"));
        // Reads cut short by signals must be retried for 42 to come through.
        EXPECT_EQ(calc::read_integer(file), 42u);
        calc::close_file(file);
    }
    writer.join();
}

TEST_F(text_file_test, interrupted_writes_are_retried) {
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    // 300000 bytes far exceed what the pipe holds, and the reader starts only after 60 ms, so
    // writes block while signals arrive.
    const std::string payload(300000, 'w');  // far more than the pipe holds
    std::string received;
    std::thread reader([&] {
        const int fd = ::open(path("fifo").c_str(), O_RDONLY);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0) received.append(buffer, static_cast<std::size_t>(got));
        ::close(fd);
    });
    {
        interrupter signals(::pthread_self());
        text_file file;
        calc::open_for_writing(file, path("fifo"));
        calc::write_text(file, payload);
        calc::close_file(file);
    }
    reader.join();
    // The reader is joined first, so `received` is complete and no longer changing when compared.
    EXPECT_EQ(received, payload);
}

}  // namespace
