#pragma once
// Every number-to-text and text-to-number rule of the system: the digit
// rounding shared by the report and source-data writer and by the grids' shown
// forms, the token syntax of the file reads, and the grids' read forms.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace calc {

enum class real_precision { double_precision, extended };

// A cell or field text that does not convert; the message is the one shown to
// the user ("\"x\" is an invalid float" / "\"x\" is an invalid integer", for an
// integer out of its field's range followed by ": allowed are 0 to 255").
class conversion_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text that write_real puts into a file: fixed notation with `decimals`
// decimals (rounded from 17 or 21 significant digits, half away from zero with
// the digit-4 rule), Inf/Nan words, exponent form beyond 255 characters, right
// aligned in `width`.  A double passed as long double converts exactly.
std::string real_field_text(long double value, int width, int decimals, real_precision precision);

// Shown forms of the grids.
std::string shown_general(double value);               // 15 significant digits
std::string shown_fixed(double value, int decimals);   // fixed with d decimals
std::string shown_integer(unsigned value);             // unsigned decimal

// Read forms of the grids and the parameter fields.  They throw conversion_error.
double read_real_form(const std::string& text);
// Integers of a byte field (0 to 255) and of a word field (0 to 65535); a
// number outside the range is refused, with the range in the message.
std::uint8_t read_byte_form(const std::string& text);
std::uint16_t read_word_form(const std::string& text);

// Token syntax of the file layer's number reads; nullopt for a token that the
// syntax does not accept ("Invalid input").
std::optional<std::uint64_t> parse_integer_token(std::string_view token);
std::optional<long double> parse_real_token(std::string_view token);

}  // namespace calc
