#include "calc/room_line.h"

#include "calc/number_text.h"
#include "calc/room_fields.h"

namespace calc {

namespace {

// The value right-aligned in its width, exactly as write_real and
// write_integer put it into a file.
std::string field_text(const room& r, const room_field& field) {
    if (kind_of(field) == field_kind::real) {
        return real_field_text(real_value(r, field), field.width, field.decimals, real_precision::double_precision);
    }
    const std::string digits = shown_integer(integer_value(r, field));
    const std::size_t width = static_cast<std::size_t>(field.width);
    return digits.size() < width ? std::string(width - digits.size(), ' ') + digits : digits;
}

}  // namespace

void write_room_inputs(text_file& file, const room& r) {
    write_text(file, r.name, 0);
    for (const room_field& field : room_fields) write_text(file, field_text(r, field), 0);
}

}  // namespace calc
