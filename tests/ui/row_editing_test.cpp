// The four row buttons of the rooms grid.

#include "calc/records.h"
#include "scripted_prompts.h"
#include "ui/heating_primary.h"
#include "ui/string_grid.h"

#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <memory>

// Drives the add, up, down and remove handlers of the rooms grid and checks what each leaves
// behind: row texts, cell bytes, cursor and selection. Each test gets a fresh window from init.
// rows() rebuilds the data rows below title row 0 with the given names in column 0, and names()
// reads them back. Most tests call the handlers directly through hfp with a null sender; the last
// three click the real buttons, with scripted_prompts catching any error. Up and down leave the
// cursor on its row number rather than following the moved row.
class row_editing_test : public QObject {
    Q_OBJECT

private slots:
    // A new window per test, so no grid state carries over between tests; grid_ points into it and
    // is reassigned here after cleanup destroyed the old one.
    void init() {
        window_ = std::make_unique<thfp>();
        grid_ = window_->hsg_house;
    }
    void cleanup() { window_.reset(); }

    // With only the title row, up, down and remove must leave the grid untouched, while add
    // appends row 1 and puts both cursor and selection there.
    void with_no_data_row_only_add_does_something() {
        hfp->hb_up_click(nullptr);
        hfp->hb_down_click(nullptr);
        hfp->hb_remove_click(nullptr);
        QCOMPARE(grid_->row_count(), 1);
        QCOMPARE(grid_->cell(0, 0), QString("Название"));
        hfp->hb_add_click(nullptr);
        QCOMPARE(grid_->row_count(), 2);
        QCOMPARE(grid_->cursor_row(), 1);
        QCOMPARE(grid_->selection_top_row(), 1);
    }

    // The new row's column 0 is "0", 14 spaces and ":", 16 characters in all. Columns 1-11 and
    // 14-16 get "0" and the rest stay empty, so column 12 is empty and column 15 is "0". Filling
    // row 1 first shows that the new row copies nothing from it.
    void added_row_has_the_default_texts() {
        rows({"A"});
        for (int c = 0; c < 25; ++c)
            grid_->set_cell(c, 1, QString("r%1").arg(c));
        hfp->hb_add_click(nullptr);
        QCOMPARE(grid_->row_count(), 3);
        QCOMPARE(grid_->cell(0, 2), QString("0              :"));
        QCOMPARE(grid_->cell(0, 2).size(), 16);
        for (int c = 1; c < 25; ++c) {
            const bool input = c <= 11 || (c >= 14 && c <= 16);
            QCOMPARE(grid_->cell(c, 2), input ? QString("0") : QString());
            QCOMPARE(grid_->cell(c, 1), QString("r%1").arg(c));
        }
    }

    // Add appends after E wherever the cursor is, and the cursor stays at column 3, row 1.
    void add_appends_at_the_end_and_keeps_the_cursor() {
        rows({"A", "B", "C", "D", "E"});
        grid_->set_cursor(3, 1);
        hfp->hb_add_click(nullptr);
        QCOMPARE(names(), QStringList({"A", "B", "C", "D", "E", "0              :"}));
        QCOMPARE(grid_->cursor_row(), 1);
        QCOMPARE(grid_->cursor_column(), 3);
    }

    // The selection spans columns 0-4 of rows 2-4, with the cursor at column 4, row 4; after add
    // only that one cell stays selected.
    void add_shrinks_a_selection_to_the_cursor() {
        rows({"A", "B", "C", "D", "E"});
        grid_->select_cells(0, 2, 4, 4);
        hfp->hb_add_click(nullptr);
        QCOMPARE(grid_->selectionModel()->selectedIndexes().size(), 1);
        QCOMPARE(grid_->selection_top_row(), 4);
        QCOMPARE(grid_->cursor_column(), 4);
    }

    // Row 1 has nothing above it and row 3 nothing below it, so both calls change nothing and the
    // cursor stays on row 3.
    void up_on_the_first_row_and_down_on_the_last_change_nothing() {
        rows({"A", "B", "C"});
        grid_->set_cursor(0, 1);
        hfp->hb_up_click(nullptr);
        QCOMPARE(names(), QStringList({"A", "B", "C"}));
        grid_->set_cursor(0, 3);
        hfp->hb_down_click(nullptr);
        QCOMPARE(names(), QStringList({"A", "B", "C"}));
        QCOMPARE(grid_->cursor_row(), 3);
    }

    // Up on row 2 swaps B with A while the cursor stays on row 2, so a second up swaps them back.
    void up_exchanges_with_the_row_above_and_back() {
        rows({"A", "B"});
        grid_->set_cursor(0, 2);
        hfp->hb_up_click(nullptr);
        QCOMPARE(names(), QStringList({"B", "A"}));
        QCOMPARE(grid_->cursor_row(), 2);
        hfp->hb_up_click(nullptr);
        QCOMPARE(names(), QStringList({"A", "B"}));
    }

    void down_exchanges_with_the_row_below() {
        rows({"A", "B", "C"});
        grid_->set_cursor(2, 1);
        hfp->hb_down_click(nullptr);
        QCOMPARE(names(), QStringList({"B", "A", "C"}));
        QCOMPARE(grid_->cursor_row(), 1);
        QCOMPARE(grid_->cursor_column(), 2);
    }

    // Row r, column c holds "r.c". Down on row 2 swaps rows 2 and 3. Up, with the cursor still on
    // row 2, then swaps rows 1 and 2, giving 3.x, 1.x, 2.x, and remove of row 2 leaves 3.x, 2.x.
    // Title row 0 never moves.
    void moves_carry_all_columns_and_keep_the_titles() {
        rows({"A", "B", "C"});
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c < 25; ++c)
                grid_->set_cell(c, r, QString("%1.%2").arg(r).arg(c));
        grid_->set_cursor(0, 2);
        hfp->hb_down_click(nullptr);
        for (int c = 1; c < 25; ++c) {
            QCOMPARE(grid_->cell(c, 3), QString("2.%1").arg(c));
            QCOMPARE(grid_->cell(c, 2), QString("3.%1").arg(c));
        }
        hfp->hb_up_click(nullptr);
        hfp->hb_remove_click(nullptr);
        for (int c = 1; c < 25; ++c)
            QCOMPARE(grid_->cell(c, 2), QString("2.%1").arg(c));
        QCOMPARE(grid_->cell(24, 0), QString("ПННТ(кПа)"));
        QCOMPARE(grid_->cell(12, 0), QString("ТП(Вт)"));
    }

    // Compared as bytes through cell_bytes, since these bytes would not survive a trip through
    // QString. Down on row 2 carries every column, column 13 included. Up on row 2 then brings
    // lone to row 1, and remove of row 2 (A) moves the cp1251 row up into row 2.
    void moves_and_removals_keep_the_bytes_of_every_cell() {
        // Windows-1251 and a lone 0xFF: bytes that are no UTF-8.
        const std::string cp1251 = "\xC3\xEE\xF1\xF2\xE8\xED\xE0\xFF:";
        const std::string lone = "Hall \xFF:";
        rows({"A", "B", "C"});
        grid_->set_cell_bytes(0, 2, cp1251);
        grid_->set_cell_bytes(13, 2, "1\xFF");
        grid_->set_cell_bytes(0, 3, lone);
        grid_->set_cursor(0, 2);
        hfp->hb_down_click(nullptr);
        QCOMPARE(grid_->cell_bytes(0, 2), lone);
        QCOMPARE(grid_->cell_bytes(0, 3), cp1251);
        QCOMPARE(grid_->cell_bytes(13, 3), std::string("1\xFF"));
        grid_->set_cursor(0, 2);
        hfp->hb_up_click(nullptr);
        QCOMPARE(grid_->cell_bytes(0, 1), lone);
        QCOMPARE(grid_->cell_bytes(0, 2), std::string("A"));
        grid_->set_cursor(0, 2);
        hfp->hb_remove_click(nullptr);
        QCOMPARE(grid_->row_count(), 3);
        QCOMPARE(grid_->cell_bytes(0, 1), lone);
        QCOMPARE(grid_->cell_bytes(0, 2), cp1251);
        QCOMPARE(grid_->cell_bytes(13, 2), std::string("1\xFF"));
    }

    // A selection runs from an anchor to the cursor, and rows 3 to 5 act on row 3 whichever way up
    // they were selected: up swaps C and B, down swaps B and D, and remove drops D.
    void a_selection_of_several_rows_acts_on_its_top_row() {
        rows({"A", "B", "C", "D", "E", "F"});
        grid_->select_cells(1, 5, 3, 3);
        hfp->hb_up_click(nullptr);
        QCOMPARE(names(), QStringList({"A", "C", "B", "D", "E", "F"}));
        grid_->select_cells(1, 3, 3, 5);
        hfp->hb_down_click(nullptr);
        QCOMPARE(names(), QStringList({"A", "C", "D", "B", "E", "F"}));
        grid_->select_cells(1, 3, 3, 5);
        hfp->hb_remove_click(nullptr);
        QCOMPARE(names(), QStringList({"A", "C", "B", "E", "F"}));
    }

    // Removing row 2 shifts C and D up by one row; the cursor keeps row 2 and column 1.
    void remove_moves_the_rows_below_up() {
        rows({"A", "B", "C", "D"});
        grid_->set_cursor(1, 2);
        hfp->hb_remove_click(nullptr);
        QCOMPARE(names(), QStringList({"A", "C", "D"}));
        QCOMPARE(grid_->cursor_row(), 2);
        QCOMPARE(grid_->cursor_column(), 1);
    }

    // Removing row 3, the last, leaves no row 3, so the cursor goes to row 2.
    void remove_of_the_last_row_puts_the_cursor_on_the_new_last() {
        rows({"A", "B", "C"});
        grid_->set_cursor(0, 3);
        hfp->hb_remove_click(nullptr);
        QCOMPARE(names(), QStringList({"A", "B"}));
        QCOMPARE(grid_->cursor_row(), 2);
    }

    // With only the title row left the cursor is on row 0, and a second remove finds no data row
    // and does nothing.
    void remove_of_the_only_row_leaves_the_title_row() {
        rows({"A"});
        hfp->hb_remove_click(nullptr);
        QCOMPARE(grid_->row_count(), 1);
        QCOMPARE(grid_->cursor_row(), 0);
        QCOMPARE(grid_->cell(0, 0), QString("Название"));
        hfp->hb_remove_click(nullptr);
        QCOMPARE(grid_->row_count(), 1);
    }

    // The buttons edit the grid only: the rooms table, its count and the pipes grid keep the
    // values set here.
    void buttons_touch_neither_the_tables_nor_the_pipes_grid() {
        room_count = 3;
        rooms[1].name = "record";
        hfp->hsg_truba->set_row_count(2);
        rows({"A", "B"});
        hfp->hb_add_click(nullptr);
        hfp->hb_down_click(nullptr);
        hfp->hb_remove_click(nullptr);
        QCOMPARE(room_count, 3);
        QCOMPARE(rooms[1].name, std::string("record"));
        QCOMPARE(hfp->hsg_truba->row_count(), 2);
    }

    // The grid already holds the title plus calc::max_entries data rows. Add, clicked through its
    // button, refuses one more row and shows a single error. Remove then frees a row, so the
    // second click adds one without a new error.
    void add_refuses_a_row_beyond_the_room_table() {
        scripted_prompts answers;
        grid_->set_row_count(calc::max_entries + 1);
        grid_->set_cell(0, calc::max_entries, "last");
        QTest::mouseClick(hfp->hb_add_, Qt::LeftButton);
        QCOMPARE(grid_->row_count(), calc::max_entries + 1);
        QCOMPARE(grid_->cell(0, calc::max_entries), QString("last"));
        QCOMPARE(answers.errors.size(), std::size_t(1));
        QCOMPARE(answers.errors[0], std::string("The rooms table is full: it holds at most 8192 rooms"));
        hfp->hb_remove_click(nullptr);
        QTest::mouseClick(hfp->hb_add_, Qt::LeftButton);
        QCOMPARE(grid_->row_count(), calc::max_entries + 1);
        QCOMPARE(answers.errors.size(), std::size_t(1));
    }

    // Real clicks through the buttons' signals. Two adds from the empty grid give two default
    // rows, down carries A from row 1 to row 2, and the error list stays empty.
    void the_buttons_are_wired_to_their_handlers() {
        scripted_prompts answers;
        QTest::mouseClick(hfp->hb_add_, Qt::LeftButton);
        QTest::mouseClick(hfp->hb_add_, Qt::LeftButton);
        grid_->set_cell(0, 1, "A");
        QTest::mouseClick(hfp->hb_down_, Qt::LeftButton);
        QCOMPARE(grid_->cell(0, 2), QString("A"));
        QTest::mouseClick(hfp->hb_up_, Qt::LeftButton);
        QCOMPARE(grid_->cell(0, 1), QString("0              :"));
        QTest::mouseClick(hfp->hb_remove_, Qt::LeftButton);
        QCOMPARE(grid_->row_count(), 2);
        QVERIFY(answers.errors.empty());
    }

    // Typing Z opens an editor on row 1 whose text is not yet in the cell. Down must commit it
    // first, so Z rather than A moves to row 2, and the editor ends up closed.
    void a_text_still_being_typed_moves_with_its_row() {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        rows({"A", "B"});
        grid_->set_cursor(0, 1);
        grid_->setFocus();
        QTest::keyClicks(grid_, "Z");
        QVERIFY(grid_->editing());
        window_->hb_down_->click();
        QCOMPARE(names(), QStringList({"B", "Z"}));
        QVERIFY(!grid_->editing());
    }

private:
    // Shrinking to the title row first drops the old data rows along with their texts, so the
    // regrown rows start empty; growing from one row puts the cursor on row 1.
    void rows(const QStringList& names) {
        grid_->set_row_count(1);
        grid_->set_row_count(int(names.size()) + 1);
        for (int r = 0; r < names.size(); ++r)
            grid_->set_cell(0, r + 1, names[r]);
    }

    // Column 0 of each data row, leaving out title row 0.
    QStringList names() const {
        QStringList result;
        for (int r = 1; r < grid_->row_count(); ++r)
            result.append(grid_->cell(0, r));
        return result;
    }

    // Owns the window; grid_ is its rooms grid and is not owned.
    std::unique_ptr<thfp> window_;
    string_grid* grid_ = nullptr;
};

// QTEST_MAIN builds the application and runs each private slot, with init before and cleanup after
// each test.
QTEST_MAIN(row_editing_test)
#include "row_editing_test.moc"
