// The four row buttons of the rooms grid.  They move cells whole, each with
// the bytes it holds, and touch nothing else; rooms and room_count follow at
// the next save or calculation.

#include "calc/io_error.h"
#include "calc/records.h"
#include "ui/heating_primary.h"
#include "ui/string_grid.h"

#include <string>

namespace {

void exchange_rows(string_grid& grid, int upper, int lower) {
    for (int c = 0; c < grid.column_count(); ++c) {
        const std::string first = grid.cell_bytes(c, lower);
        const std::string second = grid.cell_bytes(c, upper);
        grid.set_cell_bytes(c, lower, second);
        grid.set_cell_bytes(c, upper, first);
    }
}

const int input_columns[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16};

}  // namespace

void thfp::hb_up_click(QObject*) {
    string_grid& grid = *hfp->hsg_house;
    const int top = grid.selection_top_row();
    if (top <= 1)
        return;
    exchange_rows(grid, top - 1, top);
}

void thfp::hb_down_click(QObject*) {
    string_grid& grid = *hfp->hsg_house;
    const int top = grid.selection_top_row();
    if (top < 1 || top >= grid.row_count() - 1)
        return;
    exchange_rows(grid, top, top + 1);
}

void thfp::hb_add_click(QObject*) {
    string_grid& grid = *hfp->hsg_house;
    const int rows = grid.row_count();
    // One more row than the room table holds could never be saved or
    // calculated: refuse it here, before anything changes.
    if (rows - 1 >= calc::max_entries)
        throw calc::table_full_error("The rooms table is full: it holds at most " +
                                     std::to_string(calc::max_entries) + " rooms");
    grid.set_row_count(rows + 1);
    grid.set_cell(0, rows, "0              :");
    for (int column : input_columns)
        grid.set_cell(column, rows, "0");
}

void thfp::hb_remove_click(QObject*) {
    string_grid& grid = *hfp->hsg_house;
    const int top = grid.selection_top_row();
    const int rows = grid.row_count();
    if (top < 1)
        return;
    for (int r = top; r <= rows - 2; ++r)
        for (int c = 0; c < grid.column_count(); ++c)
            grid.set_cell_bytes(c, r, grid.cell_bytes(c, r + 1));
    grid.set_row_count(rows - 1);
}
