#include "calc/pipe_catalogue.h"

#include "calc/table_load.h"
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

    try {
        table_load<pipe_mix> load(pipes, pipe_count, "The pipe catalogue holds more than 8192 pipes");
        while (skip_separators(file)) {
            pipe& p = load.begin_entry();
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
