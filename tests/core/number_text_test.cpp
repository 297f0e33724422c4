/*
 * Specifies calc's conversions between numbers and text by example: write_real-style fields with a
 * width and decimals, the shown general and fixed forms, grid read forms for reals and for byte
 * and word integers, and the token parsers used for files. Each test feeds a table of inputs
 * through one function and compares the exact text or value, so the expected strings are the
 * specification. Rounding is decided on a fixed count of significant digits, 17 for double and 21
 * for extended, not on the exact binary value. A last test repeats samples under a decimal-comma
 * locale.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "calc/number_text.h"

namespace {

using calc::conversion_error;
using calc::real_field_text;
using calc::real_precision;

// Non-finite inputs; the expected texts for them are "+Inf", "-Inf" and "Nan".
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();

// Field formatting at double precision, so rounding is decided from 17 significant digits.
std::string field(double value, int width, int decimals) {
    return real_field_text(value, width, decimals, real_precision::double_precision);
}

// The same field formatting at extended precision, where rounding is decided from 21 significant
// digits.
std::string extended_field(long double value, int width, int decimals) {
    return real_field_text(value, width, decimals, real_precision::extended);
}

// --- write_real texts -------------------------------------------------------

struct field_case {
    double value;
    // Minimum width: shorter texts get leading blanks, and longer ones come back whole; 0 means no
    // padding.
    int width;
    // Digits after the point; 0 writes no point at all.
    int decimals;
    const char* text;  // blanks included
};

// 1.005 and 2.675 are stored just below the half yet print as 1.01 and 2.68, because the
// dropped-four rule decides from their 17 digits. 9999.995 carries into a fifth integer digit and
// then fills width 8 exactly. -0.001 rounds to zero but keeps its minus sign.
TEST(real_field_text, write_real_examples) {
    const field_case cases[] = {
        {1.5, 8, 2, "    1.50"},
        {20, 6, 0, "    20"},
        {0.125, 0, 2, "0.13"},
        {1.005, 0, 2, "1.01"},
        {2.675, 0, 2, "2.68"},
        {2.5, 5, 0, "    3"},
        {0.5, 5, 0, "    1"},
        {9999.995, 8, 2, "10000.00"},
        {-0.001, 8, 2, "   -0.00"},
        {123.4567, 9, 3, "  123.457"},
        {12345.678, 7, 2, "12345.68"},
        {inf, 8, 2, "    +Inf"},
        {nan_value, 9, 3, "      Nan"},
    };
    for (const field_case& c : cases) {
        EXPECT_EQ(field(c.value, c.width, c.decimals), c.text) << c.value;
    }
}

TEST(real_field_text, halves_round_away_from_zero_and_zero_decimals_write_no_point) {
    const field_case cases[] = {
        {0.5, 0, 0, "1"},       {1.5, 0, 0, "2"},     {2.5, 0, 0, "3"},
        {-2.5, 0, 0, "-3"},     {-0.5, 0, 0, "-1"},   {0.4, 0, 0, "0"},
        {-0.4, 0, 0, "-0"},     {-0.0, 0, 2, "-0.00"}, {0.0, 0, 2, "0.00"},
        {0.0, 4, 0, "   0"},    {9.996, 0, 2, "10.00"}, {-9.996, 0, 2, "-10.00"},
        {99.5, 0, 0, "100"},    {0.05, 0, 1, "0.1"},  {0.0125, 0, 6, "0.012500"},
        {1e20, 0, 0, "100000000000000000000"},
        {123456789012345678.0, 0, 1, "123456789012345680.0"},
        {-inf, 6, 1, "  -Inf"}, {nan_value, 0, 2, "Nan"},
    };
    for (const field_case& c : cases) {
        EXPECT_EQ(field(c.value, c.width, c.decimals), c.text) << c.value << " " << c.decimals;
    }
}

// The first dropped digit 4 rounds up only for digit strings that stand for a
// value just below a half: 4, then 9s, an 8 or 9 last-but-one, three or more
// digits after the 4.  The string is the value's 17 digits, zeros included,
// unless the value itself has fewer digits.
TEST(real_field_text, dropped_four_rounds_up_only_below_a_half) {
    // Trace 1.0049999999999988 to 2 decimals: its digits are 10049999999999988, the kept part is
    // 100, and the dropped 4 is followed by 9s with an 8 last-but-one, so it rounds up to 1.01.
    // With a 7 last-but-one, as in the next row, it stays 1.00.
    const field_case cases[] = {
        {1.00499999999999989, 0, 2, "1.01"},  // 10049999999999999
        {1.0049999999999992, 0, 2, "1.01"},   // 10049999999999992
        {1.0049999999999988, 0, 2, "1.01"},   // 10049999999999988: 8 last-but-one
        {1.0049999999999977, 0, 2, "1.00"},   // 10049999999999977: 7 last-but-one
        {1.00499, 0, 2, "1.00"},              // 10049900000000000
        {1.004989, 0, 2, "1.00"},             // 10049889999999999: an 8 between
        {1.0049999000000001, 0, 2, "1.00"},   // 10049999000000001: 0 last-but-one
        {1.0045, 0, 2, "1.00"},               // 10044999999999999: a 4 between
        {0.14, 0, 1, "0.1"},                  // 14000000000000001
        {0.0049999999999999992, 0, 2, "0.01"},  // 49999999999999992: the 4 is the first digit
        {-0.0049999999999999992, 0, 2, "-0.01"},
        {0.00499, 0, 2, "0.00"},
        // Rounding to 17 digits leaves zeros at the end: they stay digits of
        // the string, so these lie well below the half and round down.
        {1.004999, 0, 2, "1.00"},             // 10049990000000000
        {1.0049999989, 0, 2, "1.00"},         // 10049999989000000
        {1.004985, 0, 2, "1.00"},             // 10049850000000000
        {0.004999, 0, 2, "0.00"},             // 49990000000000000
        {-0.004999, 0, 2, "-0.00"},
        {0.124999, 0, 2, "0.12"},             // 12499900000000000
        {33.57744999999985, 0, 4, "33.5774"}, // 33577449999999850
        {9591.404999999997, 0, 2, "9591.40"}, // 95914049999999970
        // A value with fewer digits keeps exactly its digits.
        {0.49951171875, 0, 3, "0.500"},       // 49951171875
        {0.4375, 0, 1, "0.4"},                // 4375
    };
    for (const field_case& c : cases) {
        EXPECT_EQ(field(c.value, c.width, c.decimals), c.text) << c.value;
    }
}

TEST(real_field_text, extended_string_keeps_its_trailing_zeros_too) {
    // 100.04999L to 21 digits is 100049990000000000000, not its exact value.
    EXPECT_EQ(extended_field(100.04999L, 0, 1), "100.0");
    // The negative mirrors the positive: the sign plays no part in which way the digits round.
    EXPECT_EQ(extended_field(-101.04999L, 0, 1), "-101.0");
    // 21 digits 100499999999999999996: a value just below the half.
    EXPECT_EQ(extended_field(1.005L, 0, 2), "1.01");
    // Exact with fewer digits: 1.0625 keeps 10625.
    EXPECT_EQ(extended_field(1.0625L, 0, 3), "1.063");
}

TEST(real_field_text, text_longer_than_width_is_never_cut) {
    EXPECT_EQ(field(123456.0, 3, 1), "123456.0");
    // -1.25 is exactly five characters, so width 5 adds no blank.
    EXPECT_EQ(field(-1.25, 5, 2), "-1.25");
}

// A double keeps 17 significant digits, an extended value 21: the digits
// beyond decide the rounding.
TEST(real_field_text, extended_precision_rounds_from_21_digits) {
    // 0.1L = 0.1000000000000000000013552527156068805425..., 0.1 (double)
    // = 0.1000000000000000055511151231257827...
    EXPECT_EQ(extended_field(0.1L, 0, 20), "0.10000000000000000000");
    // At double precision only 17 digits count, so places 18 to 20 come out as zeros.
    EXPECT_EQ(field(0.1, 0, 20), "0.10000000000000001000");
    // A double widened to long double keeps its binary value, so extended formatting shows that
    // double's error in places 18 to 20.
    EXPECT_EQ(extended_field(static_cast<long double>(0.1), 0, 20), "0.10000000000000000555");
    EXPECT_EQ(extended_field(2.0L / 3.0L, 0, 22), "0.6666666666666666666850");
    EXPECT_EQ(field(2.0 / 3.0, 0, 20), "0.66666666666666663000");
    // 1.005 as a double read back in extended keeps its 21 digits
    // 1.00499999999999989342: the dropped 4 is followed by a 2, so it stays 1.00.
    EXPECT_EQ(extended_field(static_cast<long double>(1.005), 0, 2), "1.00");
    EXPECT_EQ(extended_field(1.005L, 0, 2), "1.01");
    // -2.5 rounds away from zero to -3 and is padded on the left to width 4.
    EXPECT_EQ(extended_field(-2.5L, 4, 0), "  -3");
    EXPECT_EQ(extended_field(-std::numeric_limits<long double>::infinity(), 0, 3), "-Inf");
}

// Once the fixed text would pass 255 characters, the field switches to exponent form. That form is
// a sign place (blank or minus), one digit, a point, further mantissa digits, then "E", a sign and
// a three-digit exponent for double. Even at width 0 one digit follows the point.
TEST(real_field_text, exponent_form_beyond_255_characters) {
    // 1e252 has 253 integer digits: with ".00" that is 256 characters.
    EXPECT_EQ(field(1e251, 0, 2).size(), 255u);
    EXPECT_EQ(field(1e252, 0, 2), " 1.0E+252");
    EXPECT_EQ(field(-1e252, 0, 2), "-1.0E+252");
    // n = width - 7 significant digits fill the width exactly.
    EXPECT_EQ(field(1e300, 12, 2), " 1.0000E+300");
    EXPECT_EQ(field(1e300, 24, 2), " 1.0000000000000001E+300");
    EXPECT_EQ(field(1.25e300, 9, 2), " 1.3E+300");  // digits 12500000000000001
    // Width 10 allows three digits, and -9.96 fits them unchanged.
    EXPECT_EQ(field(-9.96e300, 10, 0), "-9.96E+300");
    // Width 9 allows only two digits, so 9.96 rounds to 10.0. The mantissa drops back to 1.0 and
    // the exponent rises to 301.
    EXPECT_EQ(field(-9.96e300, 9, 0), "-1.0E+301");
    // Width 30 would allow 23 digits, but a double has only 17, so the rest of the width becomes
    // leading blanks.
    EXPECT_EQ(field(std::numeric_limits<double>::max(), 30, 0), "       1.7976931348623157E+308");
    EXPECT_EQ(field(1e250, 0, 10), " 1.0E+250");  // the decimals make it too long
    // Decimals of 300 force exponent form even for zero; the mantissa keeps at least "0.0" and the
    // exponent is +000.
    EXPECT_EQ(field(0.0, 9, 300), " 0.0E+000");
    // Negative zero keeps its minus in exponent form too.
    EXPECT_EQ(field(-0.0, 10, 300), "-0.00E+000");
    // Extended exponents take four digits. 1e1000 needs no width to reach exponent form, since its
    // fixed text is far too long.
    EXPECT_EQ(extended_field(1e1000L, 0, 2), " 1.0E+1000");
    EXPECT_EQ(extended_field(-1.5e4000L, 12, 1), "-1.500E+4000");
    // 1e300L is 1.00000000000000000001e300 to 21 digits.
    EXPECT_EQ(extended_field(1e300L, 29, 0), " 1.00000000000000000001E+0300");
    // With four exponent digits the extended mantissa gets width - 8 digits. Width 29 allows 21,
    // but width 28 leaves 20, so the final 1 of 1.00000000000000000001 is rounded away.
    EXPECT_EQ(extended_field(1e300L, 28, 0), " 1.0000000000000000000E+0300");
    // Width 40 would allow 32 digits, but extended holds 21, so blanks pad the left.
    EXPECT_EQ(extended_field(1e300L, 40, 0), "            1.00000000000000000001E+0300");
}

// --- shown forms ------------------------------------------------------------

TEST(shown_general, fifteen_significant_digits) {
    // Up to 15 significant digits with trailing zeros dropped. Exponent form takes over from 1E15
    // up and below 1E-5, as 1e14 against 1E15 and 0.00001 against 1E-6 show. 999999999999999.9
    // rounds to 16 digits and so becomes 1E15. Negative zero prints as 0.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {4.5, "4.5"},
        {20, "20"},
        {0.00001, "0.00001"},
        {0.000001, "1E-6"},
        {0.0000015, "1.5E-6"},
        {1e14, "100000000000000"},
        {1e15, "1E15"},
        {2e20, "2E20"},
        {0.1, "0.1"},
        {0.0, "0"},
        {-0.0, "0"},
        {-4.5, "-4.5"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {0.1 + 0.2, "0.3"},
        {123456789012345.6, "123456789012346"},
        {999999999999999.9, "1E15"},
        {0.000012345, "0.000012345"},
        {-1.5e-300, "-1.5E-300"},
        {5e-324, "4.94065645841247E-324"},
        {1.7976931348623157e308, "1.79769313486232E308"},
        {inf, "+Inf"},
        {-inf, "-Inf"},
        {nan_value, "Nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(calc::shown_general(c.value), c.text) << c.value;
    }
}

TEST(shown_general, dropped_four_rule_at_the_fifteenth_digit) {
    // 17 digits 10000000000000044: the dropped 4 has one digit after it.
    EXPECT_EQ(calc::shown_general(1.0000000000000044), "1");
    // The digits 10000000000000049 end in a dropped 4 with only one digit after it, fewer than the
    // rule's three, so this does not round up.
    EXPECT_EQ(calc::shown_general(1.0000000000000049), "1");
    // A dropped 5 always rounds up, giving the fifteenth digit 1.
    EXPECT_EQ(calc::shown_general(1.000000000000005), "1.00000000000001");
    // 14999999999999998: a dropped 9.
    EXPECT_EQ(calc::shown_general(1.4999999999999998), "1.5");
    // 12345678901234548: a dropped 4, then 8 last-but-one with nothing between.
    EXPECT_EQ(calc::shown_general(123456789012345.48), "123456789012345");
    // 49999999999998996: the dropped 8 rounds up anyway.
    EXPECT_EQ(calc::shown_general(4.9999999999999), "4.9999999999999");
}

// The digits match field formatting but carry no blanks. Unlike the field text, a negative value
// that rounds to zero loses its minus, so -0.0004 gives 0.000, while -0.0005 rounds away from zero
// to -0.001.
TEST(shown_fixed, digits_of_write_real_without_blanks) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {1234.56, 0, "1235"},
        {0.0125, 6, "0.012500"},
        {-inf, 3, "-Inf"},
        {inf, 0, "+Inf"},
        {nan_value, 3, "Nan"},
        {-0.0004, 3, "0.000"},
        {-0.0005, 3, "-0.001"},
        {-0.0, 3, "0.000"},
        {0.0, 0, "0"},
        {-12.5, 1, "-12.5"},
        {1.005, 2, "1.01"},
        {9999.995, 2, "10000.00"},
        {0.15, 1, "0.2"},
        {2.0 / 3.0, 4, "0.6667"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(calc::shown_fixed(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
    }
}

// No 255-character cutoff applies here. 1e300 to 3 decimals has 301 integer digits (17
// significant, then zeros) plus ".000".
TEST(shown_fixed, huge_values_keep_all_integer_digits) {
    const std::string text = calc::shown_fixed(1e300, 3);
    ASSERT_EQ(text.size(), 301u + 4u);
    EXPECT_EQ(text.substr(0, 17), "10000000000000001");
    EXPECT_EQ(text.find_first_not_of('0', 17), 301u);
    EXPECT_EQ(text.substr(301), ".000");
    // -1e300 with no decimals is a minus and 301 digits, with no point.
    EXPECT_EQ(calc::shown_fixed(-1e300, 0).size(), 302u);
}

TEST(shown_integer, decimal_digits) {
    // Plain decimal digits, up to the 32-bit unsigned maximum.
    EXPECT_EQ(calc::shown_integer(0), "0");
    EXPECT_EQ(calc::shown_integer(255), "255");
    EXPECT_EQ(calc::shown_integer(65535), "65535");
    EXPECT_EQ(calc::shown_integer(4294967295u), "4294967295");
}

// --- grid read forms --------------------------------------------------------

void expect_invalid_float(const std::string& text) {
    // Passes only if read_real_form throws conversion_error, and the message must quote the text
    // untrimmed, exactly as given.
    try {
        calc::read_real_form(text);
        ADD_FAILURE() << "accepted \"" << text << "\"";
    } catch (const conversion_error& e) {
        EXPECT_EQ(std::string(e.what()), "\"" + text + "\" is an invalid float");
    }
}

void expect_invalid_integer(const std::string& text) {
    // Runs the text through both integer readers, byte on pass 0 and word on pass 1, and expects
    // the same message from each.
    for (int word = 0; word < 2; ++word) {
        try {
            if (word) {
                calc::read_word_form(text);
            } else {
                calc::read_byte_form(text);
            }
            ADD_FAILURE() << "accepted \"" << text << "\"";
        } catch (const conversion_error& e) {
            EXPECT_EQ(std::string(e.what()), "\"" + text + "\" is an invalid integer");
        }
    }
}

// Leading and trailing blanks, tabs and control characters are trimmed. Decimal text rounds to the
// nearest double, ties to even. Overflow gives an infinity, and underflow gives zero.
TEST(read_real_form, accepted_texts) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.5", 1.5},
        {"  2.25\t", 2.25},
        {"\x01\x1f 7 \r\n", 7},
        {"1e3", 1000},
        {"1E3", 1000},
        {"-2.5e-1", -0.25},
        {"+4", 4},
        {".5", 0.5},
        {"5.", 5},
        {"007.50", 7.5},
        {"0.1", 0.1},
        {"2.675", 2.675},
        {"1.00000000000000011102230246251565404236316680908203125", 1.0},  // a tie: to even
        {"1.00000000000000011102230246251565404236316680908203126", 1.0000000000000002},
        {"1e400", inf},
        {"-1e400", -inf},
        {"1e-400", 0.0},
        {"4.9406564584124654e-324", 5e-324},
        {"2.4703282292062328e-324", 5e-324},  // just above half the smallest: rounds up
    };
    for (const auto& c : cases) {
        EXPECT_EQ(calc::read_real_form(c.text), c.value) << c.text;
    }
    // -0 and an underflowing negative must keep the sign bit, which EXPECT_EQ cannot see because
    // -0.0 == 0.0.
    EXPECT_TRUE(std::signbit(calc::read_real_form("-0")));
    EXPECT_TRUE(std::signbit(calc::read_real_form("-1e-400")));
}

// The infinity and NaN words match in any letter case and may carry a sign. Spelled out in full,
// "Infinity" is refused.
TEST(read_real_form, infinity_and_nan_words) {
    EXPECT_EQ(calc::read_real_form("Inf"), inf);
    EXPECT_EQ(calc::read_real_form("+Inf"), inf);
    EXPECT_EQ(calc::read_real_form("-INF"), -inf);
    EXPECT_EQ(calc::read_real_form(" iNf "), inf);
    EXPECT_TRUE(std::isnan(calc::read_real_form("nan")));
    EXPECT_TRUE(std::isnan(calc::read_real_form("-NaN")));
    // The shown words read back as the same values.
    EXPECT_EQ(calc::read_real_form(calc::shown_general(-inf)), -inf);
    EXPECT_TRUE(std::isnan(calc::read_real_form(calc::shown_fixed(nan_value, 3))));
}

// Any stray character, a comma included, refuses the whole text. The message quotes it untrimmed,
// as "  12a  " shows.
TEST(read_real_form, refused_texts_name_the_whole_text) {
    for (const char* text : {"", " ", "1,5", "1,000", " 1.5 ,", "1.5x", "abc", "1 2", "--1", "+-1",
                             "e", "E5", "1e", "1e+", "1e-", ".", "+.", "-.", ".e5", "1.2.3", "Infinity",
                             "0x10", "1e3.5", "In f", "+ 1"}) {
        expect_invalid_float(text);
    }
    expect_invalid_float("  12a  ");
}

TEST(read_real_form, texts_of_256_characters_are_refused_after_trimming) {
    // A 1 followed by 254 zeros is 255 characters, the value 1e254; one more zero makes 256, which
    // is refused.
    const std::string digits_255 = "1" + std::string(254, '0');
    EXPECT_EQ(calc::read_real_form(digits_255), 1e254);
    EXPECT_EQ(calc::read_real_form("   " + digits_255 + "   "), 1e254);
    expect_invalid_float(digits_255 + "0");
}

// Hex takes $, x, X, 0x or 0X; & means octal and % means binary. A leading 0 is still decimal, so
// 010 gives 10, and -0 passes because its value is in range.
TEST(read_integer_forms, accepted_texts_within_the_range) {
    const struct {
        const char* text;
        unsigned value;
    } cases[] = {
        {"0", 0},      {"7", 7},      {"  12", 12},   {"\t 3", 3},   {" 1", 1},      {"+5", 5},
        {"$FF", 255},  {"$ff", 255},  {"x10", 16},    {"X10", 16},   {"0x1F", 31},   {"0X1f", 31},
        {"&17", 15},   {"%101", 5},   {"010", 10},    {"-0", 0},     {"-$0", 0},     {"+0", 0},
        {"255", 255},  {"000000000000000000000000000000255", 255},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(calc::read_byte_form(c.text), c.value) << c.text;
        EXPECT_EQ(calc::read_word_form(c.text), c.value) << c.text;
    }
    // Values from 256 up fit a word only.
    EXPECT_EQ(calc::read_word_form("256"), 256);
    EXPECT_EQ(calc::read_word_form("300"), 300);
    EXPECT_EQ(calc::read_word_form("65535"), 65535);
    EXPECT_EQ(calc::read_word_form("$FFFF"), 65535);
    EXPECT_EQ(calc::read_word_form("  %1111111111111111"), 65535);
}

// A number that the field cannot hold is refused, never cut to its low bits.
TEST(read_integer_forms, numbers_beyond_the_range_name_the_text_and_the_range) {
    // Each row is tried as a byte, and also as a word unless byte_only is set. Negative, huge and
    // 64-bit-overflowing numbers all get the range message, not the plain invalid-integer one.
    const struct {
        const char* text;
        bool byte_only;  // a word field holds it
    } cases[] = {
        {"256", true},      {"300", true},       {"$100", true},     {" 1000", true},
        {"65536", false},   {"70000", false},    {"$10000", false},  {"-1", false},
        {"-$1", false},     {"-65535", false},   {"+70000", false},
        {"9223372036854775808", false},          {"-9223372036854775809", false},
        {"$10000000000000000", false},           {"99999999999999999999999999", false},
    };
    for (const auto& c : cases) {
        try {
            calc::read_byte_form(c.text);
            ADD_FAILURE() << "byte accepted \"" << c.text << "\"";
        } catch (const conversion_error& e) {
            EXPECT_EQ(std::string(e.what()), "\"" + std::string(c.text) + "\" is an invalid integer: allowed are 0 to 255");
        }
        if (c.byte_only) continue;
        try {
            calc::read_word_form(c.text);
            ADD_FAILURE() << "word accepted \"" << c.text << "\"";
        } catch (const conversion_error& e) {
            EXPECT_EQ(std::string(e.what()),
                      "\"" + std::string(c.text) + "\" is an invalid integer: allowed are 0 to 65535");
        }
    }
}

// Trailing or inner blanks, a fraction or exponent, a bare prefix and digits outside the base are
// all refused. A tab may lead but a newline may not. Leading blanks count toward the 255-character
// limit, so 255 blanks and a digit are refused while 254 blanks and a digit are read.
TEST(read_integer_forms, refused_texts_name_the_whole_text) {
    for (const char* text : {"", " ", "12 ", "1.0", "1e3", "12a", "$", "-", "+", "0x", "&8", "%2", "$G",
                             "1,0", "+-1", "- 1", "$ 1", "\n1", "300 ", "-1.5", "70000x"}) {
        expect_invalid_integer(text);
    }
    expect_invalid_integer(std::string(255, ' ') + "1");
    EXPECT_EQ(calc::read_byte_form(std::string(254, ' ') + "1"), 1);
}

// --- file tokens ------------------------------------------------------------

TEST(parse_integer_token, accepted_tokens) {
    // File tokens take the same prefixes as grid integers but allow no minus. They reach the full
    // unsigned 64-bit range and, when refused, return nullopt instead of throwing.
    const struct {
        const char* token;
        std::uint64_t value;
    } cases[] = {
        {"12", 12},   {"+7", 7},    {"007", 7},   {"$1F", 31},  {"x1f", 31}, {"0X1F", 31},
        {"%101", 5},  {"&17", 15},  {"0", 0},     {"0x0", 0},   {"X0a", 10},
        {"18446744073709551615", 18446744073709551615u},
        {"$FFFFFFFFFFFFFFFF", 18446744073709551615u},
        {"+0000000000000000000000000000018446744073709551615", 18446744073709551615u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(calc::parse_integer_token(c.token), std::optional<std::uint64_t>(c.value)) << c.token;
    }
}

TEST(parse_integer_token, refused_tokens) {
    for (const char* token : {"-1", "2.0", "1e3", "12a", "$", "18446744073709551616", "", "+", "0x", "x",
                              "%", "&", "%102", "&8", "$1G", "++1", "+-1", "$10000000000000000", "1,0"}) {
        EXPECT_EQ(calc::parse_integer_token(token), std::nullopt) << token;
    }
}

TEST(parse_real_token, accepted_tokens) {
    // Tokens parse to long double, so 0.1 keeps extended precision and 1e400 stays finite; 1e5000
    // still overflows to infinity and 1e-5000 to zero.
    const struct {
        const char* token;
        long double value;
    } cases[] = {
        {"1.5", 1.5L}, {".5", 0.5L},       {"5.", 5.0L},        {"-2", -2.0L},
        {"1E3", 1000.0L}, {"2.5e-1", 0.25L}, {"+Inf", std::numeric_limits<long double>::infinity()},
        {"-inf", -std::numeric_limits<long double>::infinity()},
        {"0.1", 0.1L},  // the extended value nearest 0.1, not the double one
        {"1e400", 1e400L},
        {"1e5000", std::numeric_limits<long double>::infinity()},
        {"1e-5000", 0.0L},
        {"1.E+2", 100.0L},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(calc::parse_real_token(c.token), std::optional<long double>(c.value)) << c.token;
    }
    const auto nan_token = calc::parse_real_token("NAN");
    ASSERT_TRUE(nan_token.has_value());
    EXPECT_TRUE(std::isnan(*nan_token));
    // Stored as a double, 1e400 becomes an infinity.
    EXPECT_EQ(static_cast<double>(*calc::parse_real_token("1e400")), inf);
}

// Refusals match the grid form, plus hex floats such as 0x1p3. The result is nullopt, not an
// exception.
TEST(parse_real_token, refused_tokens) {
    for (const char* token : {"1,5", "1.5x", "e", "", ".", "+.", "-.", "E5", "e5", "1e+", "1e-", "1e", ".e5",
                              "+", "-", "1.2.3", "Infinity", "0x1p3", "in", "++1"}) {
        EXPECT_EQ(calc::parse_real_token(token), std::nullopt) << token;
    }
}

// --- locale independence ----------------------------------------------------

// The program adopts the user's locale at start; a locale with a decimal
// comma must change neither the texts written nor the numbers read.
TEST(number_text, decimal_comma_locale_changes_nothing) {
    // Saves the current numeric locale name so that every exit, the skip included, can restore it.
    const char* const previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    const char* const candidates[] = {"ru_RU.UTF-8", "ru_RU.utf8", "de_DE.UTF-8", "de_DE.utf8",
                                      "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "ru_RU"};
    const char* chosen = nullptr;
    for (const char* name : candidates) {
        // A locale counts only if it loads and its decimal point really is a comma. Names differ
        // between systems, hence the list of candidates.
        if (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point[0] == ',') {
            chosen = name;
            break;
        }
    }
    if (!chosen) {
        std::setlocale(LC_NUMERIC, saved.c_str());
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    // Samples from each group above: writing must still use a point, and reading must still refuse
    // a comma.
    EXPECT_EQ(field(1.5, 8, 2), "    1.50");
    EXPECT_EQ(extended_field(1.005L, 0, 2), "1.01");
    EXPECT_EQ(field(1e300, 12, 2), " 1.0000E+300");
    EXPECT_EQ(calc::shown_general(0.0000015), "1.5E-6");
    EXPECT_EQ(calc::shown_fixed(0.0125, 6), "0.012500");
    EXPECT_EQ(calc::read_real_form("2.5"), 2.5);
    expect_invalid_float("2,5");
    EXPECT_EQ(calc::parse_real_token("2.5"), std::optional<long double>(2.5L));
    EXPECT_EQ(calc::parse_real_token("2,5"), std::nullopt);
    // Restores the caller's locale so that later tests run as before. Failing EXPECTs do not
    // return early, so this line is always reached.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
