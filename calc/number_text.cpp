#include "calc/number_text.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace calc {

namespace {

// ---------------------------------------------------------------------------
// Decimal digit strings

// |value| = 0.d[0]d[1]...d[n-1] x 10^(exp + 1), i.e. d[0] stands at the place
// 10^exp.  No trailing zeros are kept; n == 0 means zero.
struct digit_string {
    char d[32];
    int n = 0;
    int exp = 0;
};

constexpr int double_digits = 17;
constexpr int extended_digits = 21;

// Reads the mantissa digits and exponent of a to_chars scientific text
// ("d.ddde+XX"), all of them.
void take_scientific(const char* first, const char* last, digit_string& out) {
    // A local count: a store through out.d may alias out.n.
    int n = 0;
    const char* p = first;
    for (; p != last && *p != 'e'; ++p) {
        if (*p != '.') out.d[n++] = *p;
    }
    out.n = n;
    ++p;  // 'e'
    const bool negative_exp = *p == '-';
    ++p;
    int e = 0;
    for (; p != last; ++p) e = e * 10 + (*p - '0');
    out.exp = negative_exp ? -e : e;
}

// A finite, non-zero magnitude as m * 2^e, read from its bits.
struct binary_value {
    std::uint64_t m;
    int e;
};

binary_value binary_of(double magnitude) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biased = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0) return {fraction, -1074};
    return {fraction | (std::uint64_t{1} << 52), biased - 1075};
}

// The x87 format: a 64-bit mantissa with its integer bit, then 15 bits of
// biased exponent.
binary_value binary_of(long double magnitude) {
    static_assert(std::numeric_limits<long double>::digits == 64);
    std::uint64_t mantissa = 0;
    std::uint16_t biased = 0;
    std::memcpy(&mantissa, &magnitude, sizeof mantissa);
    std::memcpy(&biased, reinterpret_cast<const unsigned char*>(&magnitude) + sizeof mantissa, sizeof biased);
    biased &= 0x7FFF;
    return {mantissa, (biased == 0 ? 1 : biased) - 16383 - 63};
}

// Whether the exact decimal expansion of `magnitude` (finite, non-zero) has at
// most `limit` (at most 21) significant digits.  magnitude = m * 2^e with m
// odd: below 1 its digits are those of m * 5^-e, above they are those of
// m * 2^e less its factors of 10.
template <int limit, typename Real>
bool has_at_most_digits(Real magnitude) {
    constexpr unsigned __int128 bound = [] {
        unsigned __int128 power = 1;
        for (int i = 0; i < limit; ++i) power *= 10;
        return power;
    }();
    auto [m, e] = binary_of(magnitude);
    const int zeros = std::countr_zero(m);
    m >>= zeros;
    e += zeros;
    if (e >= 0) {
        int twos = e;
        while (twos > 0 && m % 5 == 0) {
            m /= 5;
            --twos;
        }
        // 10^21 < 2^70: a longer product has too many digits.
        if (std::bit_width(m) + twos > 70) return false;
        return (static_cast<unsigned __int128>(m) << twos) < bound;
    }
    unsigned __int128 n = m;
    for (int fives = -e; fives > 0; --fives) {
        n *= 5;
        if (n >= bound) return false;
    }
    return n < bound;
}

// Only a value whose exact digits are fewer than the string's length loses
// the zeros at the end; rounding to the length may also end in zeros, and
// those stay digits of the string.
template <int limit, typename Real>
void drop_zeros_of_short_value(Real magnitude, digit_string& out) {
    if (out.n == 0 || out.d[out.n - 1] != '0') return;
    if (!has_at_most_digits<limit>(magnitude)) return;
    while (out.n > 0 && out.d[out.n - 1] == '0') --out.n;
}

// The digits of |value| correctly rounded (ties to even) to `significant`
// digits; to_chars is exact and ignores the global locale.
template <int significant, typename Real>
void digits_of(Real value, digit_string& out) {
    const Real magnitude = std::fabs(value);
    if (magnitude == 0) {
        out.n = 0;
        out.exp = 0;
        return;
    }
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, significant - 1);
    take_scientific(buffer, result.ptr, out);
    drop_zeros_of_short_value<significant>(magnitude, out);
}

void double_digits_of(double value, digit_string& out) { digits_of<double_digits>(value, out); }

void extended_digits_of(long double value, digit_string& out) { digits_of<extended_digits>(value, out); }

// Keeps the first `keep` digits, rounding half away from zero.  A dropped 4
// rounds up as well when the digits after it are 9s up to an 8 or 9 in the
// last-but-one place with at least three digits after the 4: such a string
// is a value lying just below a half whose digits were cut short.
void round_digits(digit_string& s, long long keep) {
    if (keep >= s.n) return;
    if (keep < 0) {
        s.n = 0;
        return;
    }
    const int k = static_cast<int>(keep);
    const char first = s.d[k];
    bool up = first >= '5';
    if (first == '4' && s.n - k - 1 >= 3 && (s.d[s.n - 2] == '8' || s.d[s.n - 2] == '9')) {
        up = std::all_of(s.d + k + 1, s.d + s.n - 2, [](char c) { return c == '9'; });
    }
    s.n = k;
    if (up) {
        int i = k - 1;
        while (i >= 0 && s.d[i] == '9') --i;
        if (i < 0) {
            // Every kept digit was 9 (or none was kept): the carry makes a
            // new leading 1 one place higher.
            s.d[0] = '1';
            s.n = 1;
            ++s.exp;
        } else {
            ++s.d[i];
            s.n = i + 1;
        }
    } else {
        while (s.n > 0 && s.d[s.n - 1] == '0') --s.n;
    }
}

// The digit of the string at the place 10^place, '0' beyond its digits.
char digit_at(const digit_string& s, long long place) {
    const long long index = s.exp - place;
    return index >= 0 && index < s.n ? s.d[index] : '0';
}

// Length of the fixed text of a rounded digit string: integer digits (at
// least one), point and decimals.
long long fixed_length(const digit_string& s, int decimals, bool minus) {
    const long long integer_digits = s.n > 0 && s.exp >= 0 ? s.exp + 1LL : 1LL;
    return (minus ? 1 : 0) + integer_digits + (decimals > 0 ? 1LL + decimals : 0LL);
}

// Writes the fixed text right-aligned in `width` onto the end of `out`.
void append_fixed(std::string& out, const digit_string& s, int decimals, bool minus, int width) {
    const long long length = fixed_length(s, decimals, minus);
    const std::size_t start = out.size();
    const long long padding = width > length ? width - length : 0;
    out.resize(start + static_cast<std::size_t>(padding + length), ' ');
    char* p = out.data() + start + padding;
    if (minus) *p++ = '-';
    const long long top = s.n > 0 && s.exp >= 0 ? s.exp : 0;
    for (long long place = top; place >= 0; --place) *p++ = digit_at(s, place);
    if (decimals > 0) {
        *p++ = '.';
        for (long long place = -1; place >= -static_cast<long long>(decimals); --place) {
            *p++ = digit_at(s, place);
        }
    }
}

void append_padded(std::string& out, std::string_view text, int width) {
    if (width > static_cast<long long>(text.size())) out.append(width - text.size(), ' ');
    out.append(text);
}

// Nan, +Inf or -Inf; empty for a finite value.
std::string_view special_word(long double value) {
    if (std::isnan(value)) return "Nan";
    if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
    return {};
}

// The exponent form used when the fixed text would be too long for a line
// token: sign or blank, d.ddd with `n` significant digits, E, signed exponent.
std::string exponent_text(long double value, int width, real_precision precision) {
    const bool extended = precision == real_precision::extended;
    const int most = extended ? extended_digits : double_digits;
    const int n = std::clamp(width - (extended ? 8 : 7), 2, most);
    const int exponent_digits = extended ? 4 : 3;

    digit_string s;
    if (extended) {
        extended_digits_of(value, s);
    } else {
        double_digits_of(static_cast<double>(value), s);
    }
    round_digits(s, n);
    const int exp = s.n > 0 ? s.exp : 0;

    char buffer[64];
    char* p = buffer;
    *p++ = std::signbit(value) ? '-' : ' ';
    *p++ = s.n > 0 ? s.d[0] : '0';
    *p++ = '.';
    for (int i = 1; i < n; ++i) *p++ = i < s.n ? s.d[i] : '0';
    *p++ = 'E';
    *p++ = exp < 0 ? '-' : '+';
    char exp_buffer[16];
    const auto result = std::to_chars(exp_buffer, exp_buffer + sizeof exp_buffer, exp < 0 ? -exp : exp);
    const int written = static_cast<int>(result.ptr - exp_buffer);
    for (int i = written; i < exponent_digits; ++i) *p++ = '0';
    p = std::copy(exp_buffer, result.ptr, p);

    std::string out;
    append_padded(out, std::string_view(buffer, p - buffer), width);
    return out;
}

// ---------------------------------------------------------------------------
// Number syntax

enum class real_kind { invalid, number, infinity, not_a_number };

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool equals_ignoring_case(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

// Optional sign, then Inf or Nan in any case, or a decimal number: digits
// with an optional point (at least one digit in the mantissa) and an optional
// exponent mark with an optional sign and at least one digit.  Mantissas
// without a digit and exponents without a digit are refused.
real_kind scan_real(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::string_view rest = text.substr(i);
    if (equals_ignoring_case(rest, "inf")) return real_kind::infinity;
    if (equals_ignoring_case(rest, "nan")) return real_kind::not_a_number;

    std::size_t mantissa_digits = 0;
    while (i < text.size() && is_digit(text[i])) ++i, ++mantissa_digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && is_digit(text[i])) ++i, ++mantissa_digits;
    }
    if (mantissa_digits == 0) return real_kind::invalid;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponent_digits = 0;
        while (i < text.size() && is_digit(text[i])) ++i, ++exponent_digits;
        if (exponent_digits == 0) return real_kind::invalid;
    }
    return i == text.size() ? real_kind::number : real_kind::invalid;
}

// The "C" locale for the C library's conversions: the program itself runs
// under the user's locale, whose decimal point may be a ','.
locale_t c_locale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Holds a validated number text NUL-terminated for strtod_l / strtold_l.
class c_string {
public:
    explicit c_string(std::string_view text) {
        if (text.size() < sizeof small_) {
            std::memcpy(small_, text.data(), text.size());
            small_[text.size()] = '\0';
            pointer_ = small_;
        } else {
            large_.assign(text);
            pointer_ = large_.c_str();
        }
    }
    const char* get() const { return pointer_; }

private:
    char small_[288];
    std::string large_;
    const char* pointer_;
};

template <typename Real>
Real special_value(real_kind kind, std::string_view text) {
    if (kind == real_kind::not_a_number) return std::numeric_limits<Real>::quiet_NaN();
    const Real infinity = std::numeric_limits<Real>::infinity();
    return text.front() == '-' ? -infinity : infinity;
}

// Base mark of an integer text: '$', 'x', 'X', "0x", "0X" (16), '&' (8),
// '%' (2), none (10).  Moves past the mark.
int take_base_mark(std::string_view& text) {
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        return 16;
    }
    if (text.empty()) return 10;
    switch (text[0]) {
        case '$':
        case 'x':
        case 'X':
            text.remove_prefix(1);
            return 16;
        case '&':
            text.remove_prefix(1);
            return 8;
        case '%':
            text.remove_prefix(1);
            return 2;
        default:
            return 10;
    }
}

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// One or more digits of `base` making up the whole text, within `limit`.
std::optional<std::uint64_t> parse_digits(std::string_view text, int base, std::uint64_t limit) {
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        const int digit = digit_value(c);
        if (digit >= base) return std::nullopt;
        if (value > (limit - static_cast<std::uint64_t>(digit)) / static_cast<std::uint64_t>(base)) {
            return std::nullopt;
        }
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    }
    return value;
}

[[noreturn]] void throw_invalid(const std::string& text, const char* what) {
    std::string message;
    message.reserve(text.size() + 32);
    message += '"';
    message += text;
    message += "\" is an invalid ";
    message += what;
    throw conversion_error(message);
}

// The integer read form of the grids for a field holding 0 to `largest`:
// leading blanks and tabs, an optional sign, an optional base mark, then
// digits of that base up to the end.  A well-formed number outside the
// field's range is refused with the range in the message, never cut to fit.
std::uint64_t read_integer_form(const std::string& whole, std::uint64_t largest) {
    if (whole.size() >= 256) throw_invalid(whole, "integer");
    std::string_view text = whole;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const int base = take_base_mark(text);
    const bool digits_only =
        !text.empty() && std::all_of(text.begin(), text.end(), [base](char c) { return digit_value(c) < base; });
    if (!digits_only) throw_invalid(whole, "integer");
    const auto magnitude = parse_digits(text, base, largest);
    if (!magnitude || (negative && *magnitude != 0)) {
        throw conversion_error('"' + whole + "\" is an invalid integer: allowed are 0 to " + std::to_string(largest));
    }
    return *magnitude;
}

}  // namespace

// ---------------------------------------------------------------------------
// Number to text

std::string real_field_text(long double value, int width, int decimals, real_precision precision) {
    std::string out;
    const std::string_view word = special_word(value);
    if (!word.empty()) {
        append_padded(out, word, width);
        return out;
    }
    decimals = std::max(decimals, 0);
    digit_string s;
    if (precision == real_precision::extended) {
        extended_digits_of(value, s);
    } else {
        double_digits_of(static_cast<double>(value), s);
    }
    round_digits(s, s.exp + 1LL + decimals);
    const bool minus = std::signbit(value);
    if (fixed_length(s, decimals, minus) > 255) return exponent_text(value, width, precision);
    append_fixed(out, s, decimals, minus, width);
    return out;
}

std::string shown_general(double value) {
    const std::string_view word = special_word(value);
    if (!word.empty()) return std::string(word);
    digit_string s;
    double_digits_of(value, s);
    round_digits(s, 15);
    if (s.n == 0) return "0";

    char buffer[48];
    char* p = buffer;
    if (std::signbit(value)) *p++ = '-';
    if (s.exp >= -5 && s.exp <= 14) {
        if (s.exp >= 0) {
            for (int place = s.exp; place >= 0; --place) *p++ = digit_at(s, place);
            if (s.n > s.exp + 1) {
                *p++ = '.';
                p = std::copy(s.d + s.exp + 1, s.d + s.n, p);
            }
        } else {
            *p++ = '0';
            *p++ = '.';
            for (int i = -1; i > s.exp; --i) *p++ = '0';
            p = std::copy(s.d, s.d + s.n, p);
        }
    } else {
        *p++ = s.d[0];
        if (s.n > 1) {
            *p++ = '.';
            p = std::copy(s.d + 1, s.d + s.n, p);
        }
        *p++ = 'E';
        p = std::to_chars(p, buffer + sizeof buffer, s.exp).ptr;
    }
    return std::string(buffer, p);
}

// Unlike a file field, a cell has no length limit: a huge value is shown with
// all its integer digits rather than in exponent form.
std::string shown_fixed(double value, int decimals) {
    const std::string_view word = special_word(value);
    if (!word.empty()) return std::string(word);
    decimals = std::max(decimals, 0);
    digit_string s;
    double_digits_of(value, s);
    round_digits(s, s.exp + 1LL + decimals);
    std::string out;
    append_fixed(out, s, decimals, std::signbit(value) && s.n > 0, 0);
    return out;
}

std::string shown_integer(unsigned value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// ---------------------------------------------------------------------------
// Text to number

double read_real_form(const std::string& text) {
    if (text.find(',') != std::string::npos) throw_invalid(text, "float");
    std::string_view trimmed = text;
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!trimmed.empty() && blank(trimmed.front())) trimmed.remove_prefix(1);
    while (!trimmed.empty() && blank(trimmed.back())) trimmed.remove_suffix(1);
    if (trimmed.size() >= 256) throw_invalid(text, "float");

    const real_kind kind = scan_real(trimmed);
    switch (kind) {
        case real_kind::invalid:
            throw_invalid(text, "float");
        case real_kind::infinity:
        case real_kind::not_a_number:
            return special_value<double>(kind, trimmed);
        case real_kind::number:
            break;
    }
    // strtod rounds to nearest and gives an infinity or zero (with ERANGE,
    // which is not an error here) beyond the range.
    const c_string number(trimmed);
    return strtod_l(number.get(), nullptr, c_locale());
}

std::uint8_t read_byte_form(const std::string& text) {
    return static_cast<std::uint8_t>(read_integer_form(text, 255));
}

std::uint16_t read_word_form(const std::string& text) {
    return static_cast<std::uint16_t>(read_integer_form(text, 65535));
}

std::optional<std::uint64_t> parse_integer_token(std::string_view token) {
    if (!token.empty() && token.front() == '+') token.remove_prefix(1);
    const int base = take_base_mark(token);
    return parse_digits(token, base, std::numeric_limits<std::uint64_t>::max());
}

std::optional<long double> parse_real_token(std::string_view token) {
    const real_kind kind = scan_real(token);
    switch (kind) {
        case real_kind::invalid:
            return std::nullopt;
        case real_kind::infinity:
        case real_kind::not_a_number:
            return special_value<long double>(kind, token);
        case real_kind::number:
            break;
    }
    const c_string number(token);
    return strtold_l(number.get(), nullptr, c_locale());
}

}  // namespace calc
