/*
 * Reaches a room's member through a room_field's member-pointer variant. The variant's alternative
 * index is taken as the field_kind, so the alternatives and enumerators must stay in one order:
 * double real, uint8_t byte, uint16_t word.
 */
#include "calc/room_fields.h"

#include "calc/number_text.h"

namespace calc {

field_kind kind_of(const room_field& field) { return static_cast<field_kind>(field.member.index()); }

std::uint64_t integer_limit(const room_field& field) {
    // Any field that is not byte gets 65535, a real field included.
    return kind_of(field) == field_kind::byte ? 255u : 65535u;
}

// std::get throws std::bad_variant_access when the field is not of the kind asked for.
double real_value(const room& r, const room_field& field) { return r.*std::get<double room::*>(field.member); }

unsigned integer_value(const room& r, const room_field& field) {
    if (kind_of(field) == field_kind::byte) return r.*std::get<std::uint8_t room::*>(field.member);
    return r.*std::get<std::uint16_t room::*>(field.member);
}

void set_real(room& r, const room_field& field, double value) { r.*std::get<double room::*>(field.member) = value; }

void set_integer(room& r, const room_field& field, std::uint64_t value) {
    if (kind_of(field) == field_kind::byte) {
        // The cast wraps a value above the limit, so the file reader checks integer_limit first.
        r.*std::get<std::uint8_t room::*>(field.member) = static_cast<std::uint8_t>(value);
    } else {
        r.*std::get<std::uint16_t room::*>(field.member) = static_cast<std::uint16_t>(value);
    }
}

void store_cell_text(room& r, const room_field& field, const std::string& text) {
    switch (kind_of(field)) {
        case field_kind::real:
            set_real(r, field, read_real_form(text));
            break;
        case field_kind::byte:
            set_integer(r, field, read_byte_form(text));
            break;
        case field_kind::word:
            set_integer(r, field, read_word_form(text));
            break;
    }
}

std::string shown_cell_text(const room& r, const room_field& field) {
    if (kind_of(field) == field_kind::real) return shown_general(real_value(r, field));
    return shown_integer(integer_value(r, field));
}

}  // namespace calc
