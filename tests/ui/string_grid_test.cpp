// The cursor, selection and editing rules of a string grid.

#include "ui/string_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QLineEdit>
#include <QtTest>
#include <memory>

// Exercises string_grid on its own. Row 0 is the title row, shown as the horizontal header, and
// data rows from 1 on are model rows shifted down by one, so grid cell (1,1) is model index (0,1).
// Cells are addressed column first, then row. The tests cover how set_row_count keeps texts,
// cursor and selection, when typing opens an editor and how commit_pending_edit closes it, and how
// raw bytes stored in a cell survive alongside UTF-8 text.
class string_grid_test : public QObject {
    Q_OBJECT

private slots:
    // A fresh editable four-column grid per test; the fixed size gives the view room to show its
    // cells when a test shows it.
    void init() {
        grid_ = std::make_unique<string_grid>();
        grid_->set_column_count(4);
        grid_->set_editable(true);
        grid_->resize(400, 300);
    }
    void cleanup() { grid_.reset(); }

    // With only the title row, title text goes to the header, and the cursor and selection sit on
    // row 0.
    void the_title_row_is_row_zero() {
        grid_->set_cell(1, 0, "title");
        QCOMPARE(grid_->row_count(), 1);
        QCOMPARE(grid_->cell(1, 0), QString("title"));
        QCOMPARE(grid_->model()->headerData(1, Qt::Horizontal).toString(), QString("title"));
        QCOMPARE(grid_->selection_top_row(), 0);
        QCOMPARE(grid_->cursor_row(), 0);
    }

    // Shrinking to 3 drops row 3 and its "x", so growing back gives an empty row 3 rather than the
    // old text.
    void row_count_drops_rows_with_their_texts_and_appends_empty_ones() {
        grid_->set_row_count(4);
        grid_->set_cell(2, 3, "x");
        grid_->set_cell(2, 2, "y");
        grid_->set_row_count(3);
        QCOMPARE(grid_->row_count(), 3);
        QCOMPARE(grid_->cell(2, 2), QString("y"));
        grid_->set_row_count(4);
        QCOMPARE(grid_->cell(2, 3), QString());
        grid_->set_row_count(0);  // the title row always stays
        QCOMPARE(grid_->row_count(), 1);
    }

    void first_data_row_takes_the_cursor() {
        grid_->set_row_count(3);
        QCOMPARE(grid_->cursor_row(), 1);
        QCOMPARE(grid_->cursor_column(), 0);
        QCOMPARE(grid_->selection_top_row(), 1);
    }

    // Cursor at column 2, row 3: it stays put at 5 and 8 rows, moves to row 2, the new last, at 3
    // rows, and goes to row 0 with nothing selected at 1 row. At 2 rows it returns to row 1, still
    // in column 2.
    void cursor_keeps_its_row_or_goes_to_the_last() {
        grid_->set_row_count(6);
        grid_->set_cursor(2, 3);
        grid_->set_row_count(5);
        QCOMPARE(grid_->cursor_row(), 3);
        QCOMPARE(grid_->cursor_column(), 2);
        grid_->set_row_count(8);
        QCOMPARE(grid_->cursor_row(), 3);
        grid_->set_row_count(3);
        QCOMPARE(grid_->cursor_row(), 2);
        QCOMPARE(grid_->cursor_column(), 2);
        grid_->set_row_count(1);
        QCOMPARE(grid_->cursor_row(), 0);
        QCOMPARE(grid_->selection_top_row(), 0);
        QVERIFY(grid_->selectionModel()->selectedIndexes().isEmpty());
        grid_->set_row_count(2);
        QCOMPARE(grid_->cursor_row(), 1);
        QCOMPARE(grid_->cursor_column(), 2);
    }

    // select_cells takes the anchor's column and row, then the cursor's: columns 0-2 of rows 3-5
    // make nine cells, with the cursor on row 5. Any row change leaves only the cursor cell
    // selected.
    void the_selection_shrinks_to_the_cursor_when_rows_change() {
        grid_->set_row_count(7);
        grid_->select_cells(0, 3, 2, 5);
        QCOMPARE(grid_->selectionModel()->selectedIndexes().size(), 9);
        QCOMPARE(grid_->selection_top_row(), 3);
        QCOMPARE(grid_->cursor_row(), 5);
        grid_->set_row_count(8);
        QCOMPARE(grid_->selectionModel()->selectedIndexes().size(), 1);
        QCOMPARE(grid_->selection_top_row(), 5);
        QCOMPARE(grid_->cursor_row(), 5);
    }

    // Anchor on row 5 and cursor on row 3: the top row is the smaller, 3.
    void selection_extended_upwards_still_tops_at_its_upper_row() {
        grid_->set_row_count(7);
        grid_->select_cells(3, 5, 0, 3);
        QCOMPARE(grid_->selection_top_row(), 3);
        QCOMPARE(grid_->cursor_row(), 3);
    }

    void writing_cells_moves_neither_cursor_nor_selection() {
        grid_->set_row_count(7);
        grid_->select_cells(0, 3, 2, 5);
        for (int r = 1; r < 7; ++r)
            for (int c = 0; c < 4; ++c)
                grid_->set_cell(c, r, "t");
        QCOMPARE(grid_->cursor_row(), 5);
        QCOMPARE(grid_->cursor_column(), 2);
        QCOMPARE(grid_->selectionModel()->selectedIndexes().size(), 9);
    }

    // Model index (1,1) is grid row 2, column 1. Waiting past the double-click interval makes the
    // second click a single click on the current cell, which must not open an editor. A typed key
    // does open one, and its text stays in the editor until commit_pending_edit writes 4.5.
    void a_click_on_the_current_cell_opens_no_editor_but_typing_does() {
        grid_->set_row_count(3);
        grid_->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid_.get()));
        const QPoint centre = grid_->visualRect(grid_->model()->index(1, 1)).center();
        QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, centre);
        QCOMPARE(grid_->cursor_row(), 2);
        QCOMPARE(grid_->cursor_column(), 1);
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, centre);
        QVERIFY(!grid_->editing());
        QTest::keyClick(grid_.get(), '4');
        QLineEdit* editor = grid_->findChild<QLineEdit*>();
        QVERIFY(editor != nullptr);
        QTest::keyClicks(editor, ".5");
        QVERIFY(grid_->editing());
        QCOMPARE(grid_->cell(1, 2), QString());  // still being typed
        grid_->commit_pending_edit();
        QVERIFY(!grid_->editing());
        QCOMPARE(grid_->cell(1, 2), QString("4.5"));
    }

    // A read-only grid opens no editor on typing, so a commit finds nothing to write.
    void a_read_only_grid_takes_no_typing() {
        grid_->set_editable(false);
        grid_->set_row_count(2);
        grid_->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid_.get()));
        grid_->setFocus();
        QTest::keyClicks(grid_.get(), "7");
        QVERIFY(!grid_->editing());
        grid_->commit_pending_edit();
        QCOMPARE(grid_->cell(0, 1), QString());
    }

    // Typed digits that match a row's text, as 20 matches row 2, must not move the cursor off row
    // 1.
    void typing_in_a_read_only_grid_leaves_the_cursor_where_it_is() {
        grid_->set_editable(false);
        grid_->set_row_count(4);
        const char* const sizes[] = {"16", "20", "50"};
        for (int r = 1; r <= 3; ++r)
            grid_->set_cell(0, r, sizes[r - 1]);
        grid_->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid_.get()));
        grid_->setFocus();
        QTest::keyClicks(grid_.get(), "5");
        QCOMPARE(grid_->cursor_row(), 1);
        QTest::keyClicks(grid_.get(), "20");
        QCOMPARE(grid_->cursor_row(), 1);
    }

    // The x position is the last pixel of section 0, where the header finds its resize handle. The
    // spy confirms the hit, and the column must keep its 40 pixels despite the wide text.
    void a_double_click_on_a_column_border_keeps_its_width() {
        grid_->set_column_sizing(true);
        grid_->set_row_count(2);
        grid_->set_column_width(0, 40);
        grid_->set_cell(0, 1, "a text far wider than forty pixels");
        grid_->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid_.get()));
        QHeaderView* titles = grid_->horizontalHeader();
        QSignalSpy handle_clicks(titles, &QHeaderView::sectionHandleDoubleClicked);
        const QPoint border(titles->sectionViewportPosition(0) + titles->sectionSize(0) - 1, titles->height() / 2);
        QTest::mouseDClick(titles->viewport(), Qt::LeftButton, {}, border);
        QCOMPARE(handle_clicks.count(), 1);  // the border was hit
        QCOMPARE(grid_->column_width(0), 40);
    }

    void committing_without_an_open_editor_changes_nothing() {
        grid_->set_row_count(2);
        grid_->set_cell(0, 1, "kept");
        grid_->commit_pending_edit();
        QCOMPARE(grid_->cell(0, 1), QString("kept"));
    }

    // Byte strings that include invalid UTF-8, a NUL (which needs the explicit length 3) and an
    // empty one.
    void a_cell_gives_back_the_bytes_it_was_filled_with_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << QByteArray("Room 1:");
        QTest::newRow("utf-8") << QByteArray("Гостиная:");
        QTest::newRow("windows-1251") << QByteArray("\xC3\xEE\xF1\xF2\xE8\xED\xE0\xFF:");
        QTest::newRow("lone 0xFF") << QByteArray("Hall \xFF:");
        QTest::newRow("utf-8 cut short") << QByteArray("\xD0");
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF:");
        QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80:");
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBFHall:");
        QTest::newRow("nul inside") << QByteArray("a\0\xFF", 3);
        QTest::newRow("empty") << QByteArray();
    }

    // Stored bytes come back unchanged through cell_bytes, while cell() and the model show their
    // UTF-8 decoding.
    void a_cell_gives_back_the_bytes_it_was_filled_with() {
        QFETCH(QByteArray, bytes);
        const std::string filled = bytes.toStdString();
        grid_->set_row_count(3);
        grid_->set_cell_bytes(1, 1, filled);
        QCOMPARE(grid_->cell_bytes(1, 1), filled);
        // Shown as UTF-8 whatever they are.
        QCOMPARE(grid_->cell(1, 1), QString::fromUtf8(bytes));
        QCOMPARE(grid_->model()->data(grid_->model()->index(0, 1)).toString(), QString::fromUtf8(bytes));

        // A text written over them gives its UTF-8; new bytes replace them.
        grid_->set_cell(1, 1, "Зал:");
        QCOMPARE(grid_->cell_bytes(1, 1), std::string("Зал:"));
        grid_->set_cell_bytes(1, 1, filled);
        grid_->set_cell_bytes(1, 1, "Hall:");
        QCOMPARE(grid_->cell_bytes(1, 1), std::string("Hall:"));

        // Rows dropped and appended again come back empty.
        grid_->set_cell_bytes(2, 2, filled);
        grid_->set_row_count(2);
        grid_->set_row_count(3);
        QCOMPARE(grid_->cell_bytes(2, 2), std::string());
    }

    // Model index (0,0) is grid cell (0,1). setData succeeds both times, but only a text other
    // than the one shown replaces the bytes.
    void an_edit_through_the_view_gives_the_utf8_of_what_was_typed() {
        const std::string cp1251 = "\xC3\xEE\xF1\xF2\xE8\xED\xE0\xFF:";
        grid_->set_row_count(2);
        grid_->set_cell_bytes(0, 1, cp1251);
        QAbstractItemModel& model = *grid_->model();
        const QModelIndex name = model.index(0, 0);
        // An editor closed on the text as it was shown changes nothing.
        QVERIFY(model.setData(name, model.data(name, Qt::EditRole)));
        QCOMPARE(grid_->cell_bytes(0, 1), cp1251);
        QVERIFY(model.setData(name, QString("Кухня:")));
        QCOMPARE(grid_->cell_bytes(0, 1), std::string("Кухня:"));
    }

    // F2 opens the editor on cell (0,1). Each character goes in as a key event carrying only its
    // text, with Key_unknown as the key, and the commit stores the UTF-8 of what was typed in
    // place of the 0xFF bytes.
    void typing_over_a_cell_of_bytes_gives_the_utf8_of_what_was_typed() {
        grid_->set_row_count(2);
        grid_->set_cell_bytes(0, 1, "Hall \xFF:");
        grid_->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid_.get()));
        grid_->set_cursor(0, 1);
        grid_->setFocus();
        QTest::keyClick(grid_.get(), Qt::Key_F2);
        QLineEdit* editor = grid_->findChild<QLineEdit*>();
        QVERIFY(editor != nullptr);
        editor->selectAll();
        for (const QString typed : {"З", "а", "л", ":"}) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
            QApplication::sendEvent(editor, &key);
        }
        grid_->commit_pending_edit();
        QCOMPARE(grid_->cell_bytes(0, 1), std::string("Зал:"));
    }

    // 8192 data rows below the title by 25 columns make 204800 cells, each written and the last
    // read back at column 24, row 8192.
    void a_full_table_of_rows_holds_every_text() {
        string_grid big;
        big.set_column_count(25);
        big.set_row_count(8193);
        for (int r = 1; r < 8193; ++r)
            for (int c = 0; c < 25; ++c)
                big.set_cell(c, r, QString::number(c));
        QCOMPARE(big.cell(24, 8192), QString("24"));
        QCOMPARE(big.row_count(), 8193);
    }

private:
    // Owned; replaced in init and destroyed in cleanup.
    std::unique_ptr<string_grid> grid_;
};

// Runs each private slot between init and cleanup; the byte test runs once per row of its _data
// slot.
QTEST_MAIN(string_grid_test)
#include "string_grid_test.moc"
