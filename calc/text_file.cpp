#include "calc/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>

#include "calc/number_text.h"

namespace calc {

namespace {

constexpr unsigned char line_feed = 10;
constexpr unsigned char carriage_return = 13;
constexpr unsigned char end_of_file_char = 26;
constexpr unsigned char last_separator = 32;
constexpr std::size_t max_token = 255;

// A pending fetch failure is the answer to whatever comes next on the file;
// raising it consumes it.
void raise_pending(text_file& file) {
    if (file.pending_error == 0) return;
    const int error = file.pending_error;
    file.pending_error = 0;
    throw io_error_from_errno(error);
}

void require_reading(text_file& file) {
    raise_pending(file);
    if (file.mode == file_mode::closed) throw io_error_from_code(103);
    if (file.mode != file_mode::reading) throw io_error_from_code(104);
}

void require_writing(text_file& file) {
    raise_pending(file);
    if (file.mode == file_mode::closed) throw io_error_from_code(103);
    if (file.mode != file_mode::writing) throw io_error_from_code(105);
}

// Makes the next unread byte available when the file has one.  Returns 0 or
// the errno of the failed read, so that at_end_of_line can hold it back.
int fetch(text_file& file) {
    if (file.position < file.count) return 0;
    ssize_t got;
    do {
        got = ::read(file.fd, file.block.data(), file.block.size());
    } while (got < 0 && errno == EINTR);
    if (got < 0) return errno;
    file.position = 0;
    file.count = static_cast<std::size_t>(got);
    return 0;
}

// True when a byte is left to read; a failed read raises.
bool has_byte(text_file& file) {
    if (const int error = fetch(file)) throw io_error_from_errno(error);
    return file.position < file.count;
}

// A short write is continued: only a write that fails or moves nothing means
// the block cannot be handed over.
void hand_over(text_file& file) {
    std::size_t done = 0;
    while (done < file.count) {
        const ssize_t put = ::write(file.fd, file.block.data() + done, file.count - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) throw io_error_from_code(101);
        done += static_cast<std::size_t>(put);
    }
    file.count = 0;
}

// A full block is handed over only when more bytes come, so that whatever
// still sits in the block is lost when the file is abandoned.
void put_bytes(text_file& file, const unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        if (file.count == file.block.size()) hand_over(file);
        const std::size_t room = std::min(size, file.block.size() - file.count);
        std::memcpy(file.block.data() + file.count, bytes, room);
        file.count += room;
        bytes += room;
        size -= room;
    }
}

void put_blanks(text_file& file, std::size_t how_many) {
    static const std::array<unsigned char, 64> blanks = [] {
        std::array<unsigned char, 64> b{};
        b.fill(' ');
        return b;
    }();
    while (how_many > 0) {
        const std::size_t part = std::min(how_many, blanks.size());
        put_bytes(file, blanks.data(), part);
        how_many -= part;
    }
}

// Blanks in front up to the width; a longer text is written whole.
void put_field(text_file& file, std::string_view text, int width) {
    if (width > 0 && static_cast<std::size_t>(width) > text.size())
        put_blanks(file, static_cast<std::size_t>(width) - text.size());
    put_bytes(file, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

bool skip_separator_bytes(text_file& file) {
    while (has_byte(file)) {
        if (file.block[file.position] > last_separator) return true;
        ++file.position;
    }
    return false;
}

// The bytes 33 to 255 from here, at most 255 of them; the byte that ends the
// token, or the rest of an overlong run, stays unread.
std::string read_token(text_file& file) {
    std::string token;
    while (token.size() < max_token && has_byte(file)) {
        const unsigned char byte = file.block[file.position];
        if (byte <= last_separator) break;
        token.push_back(static_cast<char>(byte));
        ++file.position;
    }
    return token;
}

void open_file(text_file& file, const std::string& path, int flags, file_mode mode) {
    abandon_file(file);
    // The path goes to the system whole; an embedded NUL would cut it and
    // name another file.
    if (path.find('\0') != std::string::npos) throw io_error_from_errno(EINVAL);
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) throw io_error_from_errno(errno);
    file.fd = fd;
    file.path = path;
    file.mode = mode;
}

}  // namespace

text_file::~text_file() { abandon_file(*this); }

void open_for_reading(text_file& file, const std::string& path) {
    open_file(file, path, O_RDONLY, file_mode::reading);
}

void open_for_writing(text_file& file, const std::string& path) {
    open_file(file, path, O_WRONLY | O_CREAT | O_TRUNC, file_mode::writing);
}

void close_file(text_file& file) {
    raise_pending(file);
    if (file.mode == file_mode::closed) throw io_error_from_code(103);
    if (file.mode == file_mode::writing) hand_over(file);
    const int fd = file.fd;
    file.fd = -1;
    file.mode = file_mode::closed;
    file.position = 0;
    file.count = 0;
    // The descriptor is gone whatever close reports; EINTR leaves nothing to retry.
    if (::close(fd) != 0 && errno != EINTR) throw io_error_from_errno(errno);
}

void abandon_file(text_file& file) noexcept {
    if (file.fd >= 0) ::close(file.fd);
    file.fd = -1;
    file.mode = file_mode::closed;
    file.path.clear();
    file.position = 0;
    file.count = 0;
    file.pending_error = 0;
}

bool at_end_of_file(text_file& file) {
    require_reading(file);
    return !has_byte(file);
}

bool at_end_of_line(text_file& file) {
    if (file.pending_error != 0) return true;
    require_reading(file);
    if (const int error = fetch(file)) {
        file.pending_error = error;
        return true;
    }
    if (file.position == file.count) return true;
    const unsigned char next = file.block[file.position];
    return next == line_feed || next == carriage_return;
}

unsigned char read_char(text_file& file) {
    require_reading(file);
    if (!has_byte(file)) return end_of_file_char;
    return file.block[file.position++];
}

void skip_line(text_file& file) {
    require_reading(file);
    while (has_byte(file)) {
        const unsigned char byte = file.block[file.position++];
        if (byte == line_feed) return;
        if (byte == carriage_return) {
            // The LF of a CR LF may lie in the next block.
            if (has_byte(file) && file.block[file.position] == line_feed) ++file.position;
            return;
        }
    }
}

bool skip_separators(text_file& file) {
    require_reading(file);
    return skip_separator_bytes(file);
}

std::uint64_t read_integer(text_file& file) {
    require_reading(file);
    if (!skip_separator_bytes(file)) return 0;
    const std::optional<std::uint64_t> value = parse_integer_token(read_token(file));
    if (!value) throw io_error_from_code(106);
    return *value;
}

long double read_real(text_file& file) {
    require_reading(file);
    if (!has_byte(file)) throw io_error_from_code(106);
    if (!skip_separator_bytes(file)) return 0.0L;
    const std::optional<long double> value = parse_real_token(read_token(file));
    if (!value) throw io_error_from_code(106);
    return *value;
}

void write_text(text_file& file, std::string_view text, int width) {
    require_writing(file);
    put_field(file, text, width);
}

void write_integer(text_file& file, long long value, int width) {
    require_writing(file);
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    put_field(file, std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)), width);
}

void write_real(text_file& file, double value, int width, int decimals) {
    require_writing(file);
    put_field(file, real_field_text(value, width, decimals, real_precision::double_precision), 0);
}

void write_real(text_file& file, long double value, int width, int decimals) {
    require_writing(file);
    put_field(file, real_field_text(value, width, decimals, real_precision::extended), 0);
}

void write_char(text_file& file, unsigned char byte, int width) {
    require_writing(file);
    put_field(file, std::string_view(reinterpret_cast<const char*>(&byte), 1), width);
}

void end_line(text_file& file) {
    require_writing(file);
    put_bytes(file, &line_feed, 1);
}

}  // namespace calc
