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

void write_room_inputs(text_file& file, const room& r, full_width_values full_values) {
    write_text(file, r.name, 0);
    bool first = true;
    for (const room_field& field : room_fields) {
        const std::string text = field_text(r, field);
        // The ':' that ends the name already ends it before the first value.
        if (full_values == full_width_values::set_apart && !first && text.front() != ' ') write_char(file, ' ', 1);
        write_text(file, text, 0);
        first = false;
    }
}

}  // namespace calc
