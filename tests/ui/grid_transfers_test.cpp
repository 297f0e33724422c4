// The moves between the grids and the room and pipe tables.

#include "calc/io_error.h"
#include "calc/number_text.h"
#include "ui/grid_transfers.h"
#include "ui/heating_primary.h"
#include "ui/string_grid.h"

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

const double inf = std::numeric_limits<double>::infinity();

// A row of valid input texts, every column distinct.
const char* const good_row[25] = {"Кухня:", "4.5", "1", "3.25", "2", "2.7", "1.5", "1.1", "0", "1",
                                  "20",     "-28", "",  "",     "3", "7", "15"};

// Copies each non-null text into column c of the row and leaves the cell alone for a null entry.
// good_row spells out only the first 17 columns, so its entries 17 to 24 are null and the result
// cells in those columns keep whatever they held.
void fill_row(string_grid& grid, int row, const char* const texts[25]) {
    for (int c = 0; c < 25; ++c)
        if (texts[c] != nullptr)
            grid.set_cell(c, row, texts[c]);
}

// Runs a transfer that works on the global tables and returns the message of the
// calc::conversion_error it throws, or "no error" if it returns normally. Exceptions of any other
// type pass through to the caller.
std::string message_of(void (*transfer)()) {
    try {
        transfer();
    } catch (const calc::conversion_error& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace

class grid_transfers_test : public QObject {
    Q_OBJECT

private slots:
    // The transfer functions read and write the global rooms and pipes tables and their counts, so
    // each test starts by zeroing them. It then makes a fresh window and keeps raw pointers to the
    // window's two grids.
    void init() {
        std::fill(rooms.begin(), rooms.end(), calc::room{});
        std::fill(pipes.begin(), pipes.end(), calc::pipe{});
        room_count = 0;
        pipe_count = 0;
        window_ = std::make_unique<thfp>();
        house_ = window_->hsg_house;
        truba_ = window_->hsg_truba;
    }
    // Destroying the window leaves house_ and truba_ dangling until the next init sets them again.
    void cleanup() { window_.reset(); }

    // Grid row 0 holds the titles, so data row 1 lands in rooms[1]. The tables are indexed from 1.
    // Columns 12 and 13 are result columns, and the inputs resume at column 14 (system type), 15
    // (circuit) and 16 (pitch).
    void read_puts_every_input_column_into_its_field() {
        house_->set_row_count(2);
        fill_row(*house_, 1, good_row);
        read_rooms_grid();
        QCOMPARE(room_count, 1);
        const calc::room& r = rooms[1];
        QCOMPARE(r.name, std::string("Кухня:"));
        QCOMPARE(r.length, 4.5);
        QCOMPARE(r.length_walls, 1);
        QCOMPARE(r.width, 3.25);
        QCOMPARE(r.width_walls, 2);
        QCOMPARE(r.height, 2.7);
        QCOMPARE(r.window_area, 1.5);
        QCOMPARE(r.loss_factor, 1.1);
        QCOMPARE(r.floor_flag, 0);
        QCOMPARE(r.ceiling_flag, 1);
        QCOMPARE(r.t_inside, 20.0);
        QCOMPARE(r.t_outside, -28.0);
        QCOMPARE(r.system_type, 3);
        QCOMPARE(r.circuit, 7);
        QCOMPARE(r.pitch, 15.0);
    }

    // Reading sets only the input fields of rooms 1..row_count-1. Result fields such as heat_loss
    // and floor_area, and rooms past the grid, keep their old values.
    void read_leaves_results_and_later_rooms_alone() {
        rooms[1].heat_loss = 123;
        rooms[1].floor_area = 9;
        rooms[2].name = "kept";
        house_->set_row_count(2);
        fill_row(*house_, 1, good_row);
        // Columns 12 and 24 are never parsed, so garbage there raises no error.
        house_->set_cell(12, 1, "not a number");  // result columns are never read
        house_->set_cell(24, 1, "x");
        read_rooms_grid();
        QCOMPARE(rooms[1].heat_loss, 123.0);
        QCOMPARE(rooms[1].floor_area, 9.0);
        QCOMPARE(rooms[2].name, std::string("kept"));
    }

    // Float cells accept surrounding blanks, exponents, and INF and NaN in any case. Integer cells
    // accept leading blanks, a plus sign, "-0", leading zeros read as decimal ("010" gives 10) and
    // '$' hex ("$FF" gives 255). The name cell is taken exactly as typed.
    void read_forms_of_the_cells() {
        house_->set_row_count(2);
        fill_row(*house_, 1, good_row);
        house_->set_cell(1, 1, "\t 4.5  ");
        house_->set_cell(3, 1, "1e3");
        house_->set_cell(5, 1, "-INF");
        house_->set_cell(6, 1, "nan");
        house_->set_cell(2, 1, "  255");
        house_->set_cell(4, 1, "-0");
        house_->set_cell(8, 1, "$FF");
        house_->set_cell(9, 1, "010");
        house_->set_cell(14, 1, "+5");
        house_->set_cell(15, 1, "65535");
        house_->set_cell(0, 1, "  no colon ");
        read_rooms_grid();
        const calc::room& r = rooms[1];
        QCOMPARE(r.length, 4.5);
        QCOMPARE(r.width, 1000.0);
        QCOMPARE(r.height, -inf);
        QVERIFY(std::isnan(r.window_area));
        QCOMPARE(r.length_walls, 255);
        QCOMPARE(r.width_walls, 0);
        QCOMPARE(r.floor_flag, 255);
        QCOMPARE(r.ceiling_flag, 10);
        QCOMPARE(r.system_type, 5);
        QCOMPARE(r.circuit, 65535);
        QCOMPARE(r.name, std::string("  no colon "));
    }

    // Rows are read in order, and within a row the fields are read in column order. A throw leaves
    // earlier fields set, the failing field and later fields as they were, and later rows
    // untouched. room_count is already 3 here although row 3 was never reached.
    void read_stops_at_the_first_bad_cell_keeping_what_came_before() {
        for (int i = 1; i <= 3; ++i) {
            rooms[i].name = "old";
            rooms[i].length = -1;
            rooms[i].height = -1;
            rooms[i].window_area = -1;
            rooms[i].pitch = -1;
        }
        house_->set_row_count(4);
        for (int i = 1; i <= 3; ++i)
            fill_row(*house_, i, good_row);
        house_->set_cell(0, 2, "Bad:");
        // A comma as the decimal separator is refused.
        house_->set_cell(6, 2, " 1,5 ");
        QCOMPARE(message_of(read_rooms_grid), std::string("\" 1,5 \" is an invalid float"));
        QCOMPARE(room_count, 3);
        QCOMPARE(rooms[1].pitch, 15.0);  // the row before: complete
        QCOMPARE(rooms[2].name, std::string("Bad:"));
        QCOMPARE(rooms[2].height, 2.7);  // before the bad cell
        QCOMPARE(rooms[2].window_area, -1.0);  // the bad cell itself
        QCOMPARE(rooms[2].pitch, -1.0);  // after it
        QCOMPARE(rooms[3].name, std::string("old"));
        QCOMPARE(rooms[3].length, -1.0);
    }

    // Each message quotes the full cell text, blanks included. Values outside a narrow integer
    // field also name the allowed range: 0 to 255 for columns 2, 4 and 14, and 0 to 65535 for
    // column 15.
    void read_messages_name_the_whole_text() {
        const struct {
            int column;
            const char* text;
            const char* message;
        } cases[] = {
            {1, "", "\"\" is an invalid float"},
            {2, "", "\"\" is an invalid integer"},
            {15, "", "\"\" is an invalid integer"},
            {4, "1.0", "\"1.0\" is an invalid integer"},
            {8, " 2 ", "\" 2 \" is an invalid integer"},
            {7, "3,5", "\"3,5\" is an invalid float"},
            // A number that its field cannot hold is refused, not cut to fit.
            {2, "300", "\"300\" is an invalid integer: allowed are 0 to 255"},
            {4, "-1", "\"-1\" is an invalid integer: allowed are 0 to 255"},
            {14, "256", "\"256\" is an invalid integer: allowed are 0 to 255"},
            {15, "70000", "\"70000\" is an invalid integer: allowed are 0 to 65535"},
        };
        // Shrinking to the title row and growing again gives each case a fresh row 1 before
        // good_row and the bad cell are written.
        for (const auto& c : cases) {
            house_->set_row_count(1);
            house_->set_row_count(2);
            fill_row(*house_, 1, good_row);
            house_->set_cell(c.column, 1, c.text);
            QCOMPARE(message_of(read_rooms_grid), std::string(c.message));
        }
    }

    // init leaves only the title row, so reading sets the count to 0 whatever it held before.
    void read_of_the_title_row_alone_gives_no_rooms() {
        room_count = 5;
        read_rooms_grid();
        QCOMPARE(room_count, 0);
    }

    // The grid may hold max_entries data rows below the title. max_entries+2 rows mean one data
    // row too many, which is refused with table_full_error before room_count changes. The full
    // table then fills slots 1 through max_entries.
    void read_refuses_more_rows_than_the_table_holds() {
        room_count = 2;
        house_->set_row_count(calc::max_entries + 2);
        QVERIFY_THROWS_EXCEPTION(calc::table_full_error, read_rooms_grid());
        QCOMPARE(room_count, 2);
        house_->set_row_count(calc::max_entries + 1);
        for (int r = 1; r <= calc::max_entries; ++r)
            fill_row(*house_, r, good_row);
        read_rooms_grid();
        QCOMPARE(room_count, calc::max_entries);
        QCOMPARE(rooms[calc::max_entries].pitch, 15.0);
    }

    // show_room_inputs resizes the grid to room_count+1 rows and rewrites all 25 columns of each
    // data row, emptying the result columns. Floats are written in short form with an E exponent
    // (0.000001 becomes "1E-6"), infinities as "+Inf" and "-Inf", and NaN as "Nan".
    void show_inputs_rebuilds_every_row_with_empty_results() {
        house_->set_row_count(4);
        for (int r = 1; r <= 3; ++r)
            fill_row(*house_, r, good_row);
        // Both this stale result and the extra rows 2 and 3 disappear.
        house_->set_cell(12, 1, "old result");
        room_count = 1;
        rooms[1] = calc::room{};
        rooms[1].name = "Зал :";
        rooms[1].length = 4.5;
        rooms[1].length_walls = 255;
        rooms[1].width = 20;
        rooms[1].height = 0.000001;
        rooms[1].window_area = 1e15;
        rooms[1].loss_factor = 0.1;
        rooms[1].t_inside = inf;
        rooms[1].t_outside = std::nan("");
        rooms[1].circuit = 65535;
        rooms[1].pitch = -inf;
        rooms[1].heat_loss = 99;
        show_room_inputs();
        QCOMPARE(house_->row_count(), 2);
        const char* const expected[25] = {"Зал :", "4.5", "255", "20", "0", "1E-6", "1E15", "0.1", "0", "0",
                                          "+Inf",  "Nan", "",    "",   "0", "65535", "-Inf", "", "", "",
                                          "",      "",    "",    "",   ""};
        for (int c = 0; c < 25; ++c)
            QCOMPARE(house_->cell(c, 1), QString(expected[c]));
    }

    // What show_room_inputs writes must parse back to the identical double, as 0.1, 21.4 and -inf
    // do.
    void shown_inputs_read_back_as_the_same_values() {
        room_count = 1;
        rooms[1].length = 0.1;
        rooms[1].width = 1.0 / 3.0 * 3;
        rooms[1].height = -inf;
        rooms[1].t_inside = 21.4;
        show_room_inputs();
        read_rooms_grid();
        QCOMPARE(rooms[1].length, 0.1);
        QCOMPARE(rooms[1].height, -inf);
        QCOMPARE(rooms[1].t_inside, 21.4);
    }

    // Names pass through the grid cells and come back with their exact bytes, even bytes that are
    // not valid UTF-8.
    void names_come_back_from_the_grid_byte_for_byte() {
        // UTF-8, Windows-1251, a lone 0xFF and a UTF-8 sequence cut short.
        const std::string names[] = {"Кухня:", "\xC3\xEE\xF1\xF2\xE8\xED\xE0\xFF:", "Hall \xFF:", "\xD0:"};
        room_count = 4;
        for (int i = 1; i <= 4; ++i)
            rooms[i].name = names[i - 1];
        show_room_inputs();
        for (int i = 1; i <= 4; ++i)
            rooms[i].name.clear();
        read_rooms_grid();
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(rooms[i].name, names[i - 1]);
    }

    // With room_count 0 from init, only the title row remains and its text survives.
    void show_inputs_of_no_rooms_leaves_the_title_row() {
        house_->set_row_count(5);
        show_room_inputs();
        QCOMPARE(house_->row_count(), 1);
        QCOMPARE(house_->cell(0, 0), QString("Название"));
    }

    // show_room_results writes only the result columns, and only in rows 1..room_count. The row
    // count, the input cells and row 3 stay as they were. Row 2, built from a zeroed room, shows
    // each column's format: 1234.56 gives "1235" and 250.5 gives "251", while -0.4 gives "0"
    // rather than "-0".
    void show_results_fills_result_columns_of_every_row() {
        house_->set_row_count(4);
        for (int r = 1; r <= 3; ++r)
            fill_row(*house_, r, good_row);
        room_count = 2;
        calc::room& r = rooms[1];
        r.heat_loss = 1234.56;
        r.heater_power = -0.4;
        r.flow = 0.0125;
        r.section_flow = -0.0004;
        r.section_flow_lpm = -inf;
        r.pipe_size = 20;
        r.velocity = std::nan("");
        r.specific_loss = 250.5;
        r.pipe_length = 12.3456;
        r.head_loss = inf;
        show_room_results();
        QCOMPARE(house_->row_count(), 4);
        const QStringList first = {"1235", "0", "0.013", "0.000", "-Inf", "20", "Nan", "251", "12.346", "+Inf"};
        const QStringList untouched = {"0", "0", "0.000", "0.000", "0.000", "0", "0.000", "0", "0.000", "0.000"};
        const int result_columns[] = {12, 13, 17, 18, 19, 20, 21, 22, 23, 24};
        for (int k = 0; k < 10; ++k) {
            QCOMPARE(house_->cell(result_columns[k], 1), first[k]);
            QCOMPARE(house_->cell(result_columns[k], 2), untouched[k]);
            QCOMPARE(house_->cell(result_columns[k], 3), QString());
        }
        for (int c = 0; c <= 16; ++c)
            if (c != 12 && c != 13)
                QCOMPARE(house_->cell(c, 1), QString(good_row[c]));
    }

    // The catalogue fills columns 0, 1 and 4, and 4 gets six decimals, so 0.0000015 is shown as
    // "0.000002". The other six columns are emptied even though inner_d is set.
    void pipe_catalogue_shows_three_columns_and_empties_the_rest() {
        truba_->set_row_count(3);
        for (int r = 1; r <= 2; ++r)
            for (int c = 0; c < 9; ++c)
                truba_->set_cell(c, r, "old");
        pipe_count = 2;
        pipes[1].outer_mm = 20;
        pipes[1].wall_mm = 2.8;
        pipes[1].roughness = 0.0000015;
        pipes[1].inner_d = 0.0144;
        pipes[2].outer_mm = 25;
        pipes[2].wall_mm = 3.5;
        pipes[2].roughness = 0.0125;
        show_pipe_catalogue();
        QCOMPARE(truba_->row_count(), 3);
        const QStringList row1 = {"20", "2.8", "", "", "0.000002", "", "", "", ""};
        const QStringList row2 = {"25", "3.5", "", "", "0.012500", "", "", "", ""};
        for (int c = 0; c < 9; ++c) {
            QCOMPARE(truba_->cell(c, 1), row1[c]);
            QCOMPARE(truba_->cell(c, 2), row2[c]);
        }
    }

    // Each pipe column has its own precision, for example wall 1 decimal, inner diameter 4, area
    // and roughness 6, and loss 0. The row count follows pipe_count, and with pipe_count 0 only
    // the titles remain.
    void pipe_results_show_all_nine_columns() {
        truba_->set_row_count(5);
        pipe_count = 1;
        calc::pipe& p = pipes[1];
        p.outer_mm = 16;
        p.wall_mm = 2;
        p.inner_d = 0.012;
        p.area = 0.000113;
        p.roughness = 0.000007;
        p.capacity = 0.5;
        p.opt_velocity = 1.23456;
        p.opt_loss = 249.5;
        p.total_length = inf;
        show_pipe_results();
        QCOMPARE(truba_->row_count(), 2);
        const QStringList row = {"16", "2.0", "0.0120", "0.000113", "0.000007", "0.500", "1.235", "250", "+Inf"};
        for (int c = 0; c < 9; ++c)
            QCOMPARE(truba_->cell(c, 1), row[c]);
        pipe_count = 0;
        show_pipe_results();
        QCOMPARE(truba_->row_count(), 1);
        QCOMPARE(truba_->cell(8, 0), QString("ДТВО(м)"));
    }

    // Each show refuses an oversized count with table_full_error before resizing, so both grids
    // keep their row counts.
    void shows_refuse_counts_beyond_the_tables() {
        house_->set_row_count(3);
        truba_->set_row_count(2);
        room_count = calc::max_entries + 1;
        QVERIFY_THROWS_EXCEPTION(calc::table_full_error, show_room_inputs());
        QVERIFY_THROWS_EXCEPTION(calc::table_full_error, show_room_results());
        pipe_count = 60000;
        QVERIFY_THROWS_EXCEPTION(calc::table_full_error, show_pipe_catalogue());
        QVERIFY_THROWS_EXCEPTION(calc::table_full_error, show_pipe_results());
        QCOMPARE(house_->row_count(), 3);
        QCOMPARE(truba_->row_count(), 2);
    }

    // An out-of-range integer fails exactly like a parse error. length (before it) is set,
    // length_walls keeps 7, and width (after it) stays -1.
    void read_stops_at_a_number_beyond_its_field_like_at_any_bad_cell() {
        rooms[1].length_walls = 7;
        rooms[1].width = -1;
        house_->set_row_count(2);
        fill_row(*house_, 1, good_row);
        house_->set_cell(2, 1, "300");
        QCOMPARE(message_of(read_rooms_grid), std::string("\"300\" is an invalid integer: allowed are 0 to 255"));
        QCOMPARE(rooms[1].length, 4.5);      // before the bad cell
        QCOMPARE(rooms[1].length_walls, 7);  // the bad cell keeps its earlier value
        QCOMPARE(rooms[1].width, -1.0);      // after it
    }

private:
    // Owns the window, while the two grid pointers only borrow its children.
    std::unique_ptr<thfp> window_;
    string_grid* house_ = nullptr;
    string_grid* truba_ = nullptr;
};

QTEST_MAIN(grid_transfers_test)
#include "grid_transfers_test.moc"
