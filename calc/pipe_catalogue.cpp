#include "calc/pipe_catalogue.h"

#include <vector>

#include "calc/io_error.h"
#include "calc/text_file.h"

namespace calc {

namespace {

// Moves past the bytes 0..32 that separate the numbers, exactly as a number
// read does before its token, and tells whether a byte is left after them.
// at_end_of_file fetches the next block when needed, so while it says no the
// byte at `position` is the next unread one.
bool skip_separators(text_file& file) {
    while (!at_end_of_file(file)) {
        if (file.block[file.position] > 32) return true;
        read_char(file);
    }
    return false;
}

}  // namespace

void load_pipe_mix(pipe_mix& pipes, std::uint16_t& pipe_count, const std::string& path) {
    text_file file;
    open_for_reading(file, path);

    // The pipes this load overwrites, in order, so that a catalogue too long
    // for the table can be refused without leaving half of it behind.
    std::vector<pipe> earlier;
    const std::uint16_t earlier_count = pipe_count;

    try {
        pipe_count = 0;
        while (skip_separators(file)) {
            if (pipe_count == max_entries) {
                for (std::size_t i = 0; i < earlier.size(); ++i) pipes[i + 1] = earlier[i];
                pipe_count = earlier_count;
                throw table_full_error("The pipe catalogue holds more than 8192 pipes");
            }
            ++pipe_count;
            pipe& p = pipes[pipe_count];
            earlier.push_back(p);
            p.outer_mm = static_cast<std::uint16_t>(read_integer(file));
            p.wall_mm = static_cast<double>(read_real(file));
            p.roughness = static_cast<double>(read_real(file));
        }
        close_file(file);
    } catch (...) {
        abandon_file(file);
        throw;
    }
}

}  // namespace calc
