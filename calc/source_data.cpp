#include "calc/source_data.h"

#include "calc/file_replacement.h"
#include "calc/io_error.h"
#include "calc/room_line.h"
#include "calc/table_load.h"
#include "calc/text_file.h"

namespace calc {

namespace {

void write_room(text_file& file, const room& r) {
    write_room_inputs(file, r);
    end_line(file);
}

double read_double(text_file& file) { return static_cast<double>(read_real(file)); }
std::uint8_t read_byte(text_file& file) { return static_cast<std::uint8_t>(read_integer(file)); }

// The fourteen values after a ':', each stored as soon as it is read.
void read_values(text_file& file, room& r) {
    r.length = read_double(file);
    r.length_walls = read_byte(file);
    r.width = read_double(file);
    r.width_walls = read_byte(file);
    r.height = read_double(file);
    r.window_area = read_double(file);
    r.loss_factor = read_double(file);
    r.floor_flag = read_byte(file);
    r.ceiling_flag = read_byte(file);
    r.t_inside = read_double(file);
    r.t_outside = read_double(file);
    r.system_type = read_byte(file);
    r.circuit = static_cast<std::uint16_t>(read_integer(file));
    r.pitch = read_double(file);
}

}  // namespace

void save_building(const building& rooms, std::uint16_t room_count, const std::string& path) {
    if (room_count > max_entries) throw table_full_error("The rooms table holds more than 8192 rooms");
    write_file_replacing(path, [&](text_file& file) {
        for (std::size_t i = 1; i <= room_count; ++i) write_room(file, rooms[i]);
    });
}

void load_building(building& rooms, std::uint16_t& room_count, const std::string& path) {
    text_file file;
    open_for_reading(file, path);

    // On an error the file's destructor releases it.
    table_load<building> load(rooms, room_count, "The source-data file holds more than 8192 rooms");
    while (!at_end_of_file(file)) {
        room& r = load.begin_entry();
        r.name.clear();
        while (!at_end_of_line(file)) {
            const unsigned char c = read_char(file);
            r.name.push_back(static_cast<char>(c));
            if (c == ':') read_values(file, r);
        }
        skip_line(file);
    }
    close_file(file);
}

}  // namespace calc
