#pragma once
// A string grid: a table of texts with a title row (the horizontal header),
// per-column widths, a cursor cell and a rectangular selection.  Rows are
// numbered as the handlers see them: row 0 is the title row, rows 1 to
// row_count() - 1 are the data rows.

#include <QTableView>
#include <string>

class string_grid_model;
class grid_delegate;

class string_grid : public QTableView {
    Q_OBJECT
    Q_PROPERTY(int column_count READ column_count WRITE set_column_count)
    Q_PROPERTY(int default_column_width READ default_column_width WRITE set_default_column_width)
    Q_PROPERTY(bool editable READ editable WRITE set_editable)
    Q_PROPERTY(bool column_sizing READ column_sizing WRITE set_column_sizing)

public:
    explicit string_grid(QWidget* parent = nullptr);

    int column_count() const;
    void set_column_count(int count);
    int default_column_width() const;
    void set_default_column_width(int width);
    bool editable() const;
    void set_editable(bool on);
    bool column_sizing() const;
    void set_column_sizing(bool on);

    int column_width(int column) const;
    void set_column_width(int column, int width);

    // The number of rows, the title row counted.
    int row_count() const;
    // Drops the rows beyond `count` with their texts or appends empty rows;
    // the cursor and selection then follow the grid's rules.
    void set_row_count(int count);

    // Row 0 is the title row.  Writing never moves the cursor or selection.
    QString cell(int column, int row) const;
    void set_cell(int column, int row, const QString& text);
    // A cell filled with bytes gives back exactly those bytes until the user
    // edits it, also when they are not UTF-8 (they then show replacement
    // marks); any other cell gives the UTF-8 of its text.
    std::string cell_bytes(int column, int row) const;
    void set_cell_bytes(int column, int row, const std::string& bytes);

    // The cursor cell; row 0 while there is no data row.
    int cursor_row() const;
    int cursor_column() const;
    // Puts the cursor on a data cell; the selection becomes that cell.
    void set_cursor(int column, int row);
    // Selects the rectangle from the anchor cell to the cursor cell, as the
    // user does by extending the selection.
    void select_cells(int anchor_column, int anchor_row, int cursor_column, int cursor_row);
    // The uppermost selected row; 0 while there is no data row.
    int selection_top_row() const;

    // A text still being typed into a cell counts as written: puts it into
    // the grid and closes the editor.
    void commit_pending_edit();
    // Whether a cell editor is open.
    bool editing() const { return state() == QAbstractItemView::EditingState; }

    void keyboardSearch(const QString& search) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    QModelIndex data_index(int column, int row) const;

    string_grid_model* model_;
    grid_delegate* delegate_;
    int cursor_column_ = 0;  // kept while the cursor stands on the title row
};
