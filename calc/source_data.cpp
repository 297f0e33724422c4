#include "calc/source_data.h"

#include "calc/file_replacement.h"
#include "calc/io_error.h"
#include "calc/room_fields.h"
#include "calc/room_line.h"
#include "calc/table_load.h"
#include "calc/text_file.h"

namespace calc {

namespace {

void write_room(text_file& file, const room& r) {
    write_room_inputs(file, r, full_width_values::set_apart);
    end_line(file);
}

// The reader takes a name up to its first ':' and ends it at a CR or LF (the
// only bytes at which a line ends; a Ctrl-Z is an ordinary byte).
bool reads_back(const std::string& name) {
    return !name.empty() && name.find(':') == name.size() - 1 && name.find_first_of("\r\n") == std::string::npos;
}

void check_names(const building& rooms, std::uint16_t room_count) {
    for (std::size_t i = 1; i <= room_count; ++i) {
        if (!reads_back(rooms[i].name)) {
            throw row_name_error("Row " + std::to_string(i) + " cannot be saved: its name \"" + rooms[i].name +
                                 "\" must end with its only ':' and hold no line break");
        }
    }
}

// An integer that does not fit its field is a bad number like any other.
void read_value(text_file& file, room& r, const room_field& field) {
    if (kind_of(field) == field_kind::real) {
        set_real(r, field, static_cast<double>(read_real(file)));
        return;
    }
    const std::uint64_t value = read_integer(file);
    if (value > integer_limit(field)) throw io_error_from_code(106);
    set_integer(r, field, value);
}

// The fourteen values after a ':', each stored as soon as it is read.
void read_values(text_file& file, room& r) {
    for (const room_field& field : room_fields) read_value(file, r, field);
}

}  // namespace

void save_building(const building& rooms, std::uint16_t room_count, const std::string& path) {
    if (room_count > max_entries) throw table_full_error("The rooms table holds more than 8192 rooms");
    check_names(rooms, room_count);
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
