/*
 * Copies values between the two window grids and the global room and pipe tables. Row 0 of each
 * grid holds titles, and grid row i matches table entry i. Each function first checks the count
 * against calc::max_entries, so a table_full_error is raised before any cell or table entry
 * changes. Room inputs are read through calc::store_cell_text and shown through
 * calc::shown_cell_text, one call per entry of calc::room_fields. Results and pipe values go out
 * through calc::shown_fixed and calc::shown_integer.
 */
#include "ui/grid_transfers.h"

#include "calc/io_error.h"
#include "calc/number_text.h"
#include "calc/room_fields.h"
#include "ui/heating_primary.h"
#include "ui/string_grid.h"

#include <string>

namespace {

// The tables have room for max_entries rows; more would write past them.
void check_fits(long count, const char* what) {
    // A count equal to calc::max_entries still passes, and the loops then use entries 1 to that
    // count.
    if (count > calc::max_entries)
        throw calc::table_full_error(std::string("Too many ") + what + ": " + std::to_string(count) +
                                     " rows, the table holds at most " +
                                     std::to_string(calc::max_entries));
}

// Cells go by their bytes, so a name comes back from the grid as the file
// gave it, whatever its encoding.
std::string text_of(const string_grid& grid, int column, int row) {
    return grid.cell_bytes(column, row);
}

void put(string_grid& grid, int column, int row, const std::string& text) {
    grid.set_cell_bytes(column, row, text);
}

}  // namespace

void read_rooms_grid() {
    const string_grid& grid = *hfp->hsg_house;
    // Row 0 holds the titles, so a grid of 4 rows gives 3 rooms and a title-only grid gives 0.
    const int data_rows = grid.row_count() - 1;
    // The check comes before room_count is set, so an oversized grid leaves room_count and rooms
    // as they were.
    check_fits(data_rows, "rooms");
    room_count = static_cast<std::uint16_t>(data_rows);
    for (int i = 1; i <= room_count; ++i) {
        calc::room& r = rooms[i];
        // Column 0 holds the name; every other input cell is found by its field's grid_column.
        r.name = text_of(grid, 0, i);
        for (const calc::room_field& field : calc::room_fields)
            calc::store_cell_text(r, field, text_of(grid, field.grid_column, i));
    }
}

void show_room_inputs() {
    check_fits(room_count, "rooms");
    string_grid& grid = *hfp->hsg_house;
    // The grid is cut to its title row before it is sized, so the second call starts from no data
    // rows and set_row_count puts the cursor on row 1 in the column it had.
    grid.set_row_count(1);
    grid.set_row_count(room_count + 1);
    for (int i = 1; i <= room_count; ++i) {
        const calc::room& r = rooms[i];
        put(grid, 0, i, r.name);
        for (const calc::room_field& field : calc::room_fields)
            put(grid, field.grid_column, i, calc::shown_cell_text(r, field));
    }
}

void show_room_results() {
    check_fits(room_count, "rooms");
    string_grid& grid = *hfp->hsg_house;
    for (int i = 1; i <= room_count; ++i) {
        const calc::room& r = rooms[i];
        // Columns 12, 13 and 17 to 24 take results; the input columns 1 to 11 and 14 to 16 are not
        // written here.
        put(grid, 12, i, calc::shown_fixed(r.heat_loss, 0));
        put(grid, 13, i, calc::shown_fixed(r.heater_power, 0));
        put(grid, 17, i, calc::shown_fixed(r.flow, 3));
        put(grid, 18, i, calc::shown_fixed(r.section_flow, 3));
        put(grid, 19, i, calc::shown_fixed(r.section_flow_lpm, 3));
        put(grid, 20, i, calc::shown_integer(r.pipe_size));
        put(grid, 21, i, calc::shown_fixed(r.velocity, 3));
        put(grid, 22, i, calc::shown_fixed(r.specific_loss, 0));
        put(grid, 23, i, calc::shown_fixed(r.pipe_length, 3));
        put(grid, 24, i, calc::shown_fixed(r.head_loss, 3));
    }
}

void show_pipe_catalogue() {
    check_fits(pipe_count, "pipes");
    string_grid& grid = *hfp->hsg_truba;
    // The same two-step sizing as for rooms sends the cursor back to row 1; only columns 0, 1 and
    // 4 are written, and the other columns are left to show_pipe_results.
    grid.set_row_count(1);
    grid.set_row_count(pipe_count + 1);
    for (int j = 1; j <= pipe_count; ++j) {
        const calc::pipe& p = pipes[j];
        put(grid, 0, j, calc::shown_integer(p.outer_mm));
        put(grid, 1, j, calc::shown_fixed(p.wall_mm, 1));
        put(grid, 4, j, calc::shown_fixed(p.roughness, 6));
    }
}

void show_pipe_results() {
    check_fits(pipe_count, "pipes");
    string_grid& grid = *hfp->hsg_truba;
    // There is no cut to the title row here, so a cursor on a row that still exists stays there,
    // and one below the new end moves to row pipe_count.
    grid.set_row_count(pipe_count + 1);
    for (int j = 1; j <= pipe_count; ++j) {
        const calc::pipe& p = pipes[j];
        put(grid, 0, j, calc::shown_integer(p.outer_mm));
        put(grid, 1, j, calc::shown_fixed(p.wall_mm, 1));
        put(grid, 2, j, calc::shown_fixed(p.inner_d, 4));
        put(grid, 3, j, calc::shown_fixed(p.area, 6));
        put(grid, 4, j, calc::shown_fixed(p.roughness, 6));
        put(grid, 5, j, calc::shown_fixed(p.capacity, 3));
        put(grid, 6, j, calc::shown_fixed(p.opt_velocity, 3));
        put(grid, 7, j, calc::shown_fixed(p.opt_loss, 0));
        put(grid, 8, j, calc::shown_fixed(p.total_length, 3));
    }
}
