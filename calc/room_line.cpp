#include "calc/room_line.h"

namespace calc {

void write_room_inputs(text_file& file, const room& r) {
    write_text(file, r.name, 0);
    write_real(file, r.length, 8, 2);
    write_integer(file, r.length_walls, 5);
    write_real(file, r.width, 8, 2);
    write_integer(file, r.width_walls, 5);
    write_real(file, r.height, 8, 2);
    write_real(file, r.window_area, 9, 3);
    write_real(file, r.loss_factor, 7, 2);
    write_integer(file, r.floor_flag, 4);
    write_integer(file, r.ceiling_flag, 4);
    write_real(file, r.t_inside, 6, 0);
    write_real(file, r.t_outside, 6, 0);
    write_integer(file, r.system_type, 4);
    write_integer(file, r.circuit, 5);
    write_real(file, r.pitch, 5, 0);
}

}  // namespace calc
