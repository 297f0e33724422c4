#pragma once
// The one text-file layer of the system: every file is read and written
// through a text_file with its own 256-byte block.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/io_error.h"

namespace calc {

enum class file_mode { closed, reading, writing };

struct text_file {
    file_mode mode = file_mode::closed;
    std::string path;
    int fd = -1;
    std::array<unsigned char, 256> block{};
    std::size_t position = 0;  // reading: next unread byte of the block
    std::size_t count = 0;     // reading: valid bytes; writing: bytes waiting
    int pending_error = 0;     // errno of a failed fetch met by at_end_of_line

    text_file() = default;
    text_file(const text_file&) = delete;
    text_file& operator=(const text_file&) = delete;
    // Releases the handle of a file abandoned by a failed command; bytes still
    // in the block are dropped.
    ~text_file();
};

void open_for_reading(text_file& file, const std::string& path);
void open_for_writing(text_file& file, const std::string& path);
void close_file(text_file& file);
// Releases the handle without handing over the block (used after a failure).
void abandon_file(text_file& file) noexcept;

bool at_end_of_file(text_file& file);
bool at_end_of_line(text_file& file);
unsigned char read_char(text_file& file);
void skip_line(text_file& file);
// Moves past the bytes 0 to 32 that separate numbers, as a number read does
// before its token; false when no byte is left after them.
bool skip_separators(text_file& file);
std::uint64_t read_integer(text_file& file);
long double read_real(text_file& file);

void write_text(text_file& file, std::string_view text, int width = 0);
void write_integer(text_file& file, long long value, int width);
void write_real(text_file& file, double value, int width, int decimals);
void write_real(text_file& file, long double value, int width, int decimals);
void write_char(text_file& file, unsigned char byte, int width);
void end_line(text_file& file);

}  // namespace calc
