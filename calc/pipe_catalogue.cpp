/*
 * Fills the pipe table from a catalogue file, one entry per group of three numbers: an integer
 * outer diameter, then the wall thickness and the roughness as reals; table_load receives the
 * message used when the catalogue holds more than 8192 pipes.
 */
#include "calc/pipe_catalogue.h"

#include "calc/table_load.h"
#include "calc/text_file.h"

namespace calc {

void load_pipe_mix(pipe_mix& pipes, std::uint16_t& pipe_count, const std::string& path) {
    text_file file;
    open_for_reading(file, path);

    // On an error the file's destructor releases it.
    table_load<pipe_mix> load(pipes, pipe_count, "The pipe catalogue holds more than 8192 pipes");
    // Each pass begins a new entry, and the loop ends once skip_separators returns false.
    while (skip_separators(file)) {
        pipe& p = load.begin_entry();
        p.outer_mm = static_cast<std::uint16_t>(read_integer(file));
        p.wall_mm = static_cast<double>(read_real(file));
        p.roughness = static_cast<double>(read_real(file));
    }
    close_file(file);
}

}  // namespace calc
