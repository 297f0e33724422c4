/*
 * Wraps a QTableView around string_grid_model so that callers work in grid rows. Row 0 is the
 * title row and grid row r is model row r - 1, which makes row_count the model's data rows plus
 * one. grid_delegate shades the cursor's row and keeps the last editor it made, which lets
 * commit_pending_edit write a half-typed cell into the model before a command reads it.
 * cursor_column_ keeps the cursor's column while no data row exists, so set_row_count and
 * set_cursor can restore it when rows return.
 */
#include "ui/string_grid.h"

#include "ui/string_grid_model.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>
#include <QStyledItemDelegate>
#include <algorithm>
#include <climits>

// Paints the cursor's row in a light highlight and remembers the editor it
// opened last, so that a pending edit can be committed on demand.
class grid_delegate : public QStyledItemDelegate {
public:
    explicit grid_delegate(QTableView* view) : QStyledItemDelegate(view), view_(view) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Each new editor is remembered. The QPointer becomes null once that editor is destroyed,
        // so a closed editor is never handed back.
        editor_ = editor;
        return editor;
    }

    QWidget* editor() const { return editor_; }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Unselected cells on the cursor row get the palette's highlight at alpha 60 of 255, a
        // light tint. Selected cells keep the normal selection colour.
        if (index.row() == view_->currentIndex().row() && !(option->state & QStyle::State_Selected)) {
            QColor shade = option->palette.color(QPalette::Highlight);
            shade.setAlpha(60);
            option->backgroundBrush = shade;
        }
    }

private:
    QTableView* view_;
    mutable QPointer<QWidget> editor_;
};

string_grid::string_grid(QWidget* parent)
    : QTableView(parent), model_(new string_grid_model(this)), delegate_(new grid_delegate(this)) {
    setModel(model_);
    setItemDelegate(delegate_);
    verticalHeader()->hide();
    setCornerButtonEnabled(false);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    // Tab leaves the grid for the next control instead of moving between cells.
    setTabKeyNavigation(false);
    setShowGrid(true);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setStretchLastSection(false);
    // A double-click on a column border leaves the width as it is: only a
    // drag sizes a column.
    disconnect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this, nullptr);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The grid starts read-only and with fixed column widths until a caller changes either.
    set_editable(false);
    set_column_sizing(false);
}

int string_grid::column_count() const { return model_->columns(); }

void string_grid::set_column_count(int count) {
    // Every column, not only the new ones, goes back to the default width.
    const int width = default_column_width();
    model_->set_columns(count);
    for (int c = 0; c < count; ++c)
        horizontalHeader()->resizeSection(c, width);
}

int string_grid::default_column_width() const { return horizontalHeader()->defaultSectionSize(); }

void string_grid::set_default_column_width(int width) {
    horizontalHeader()->setDefaultSectionSize(width);
    for (int c = 0; c < column_count(); ++c)
        horizontalHeader()->resizeSection(c, width);
}

bool string_grid::editable() const { return model_->editable(); }

void string_grid::set_editable(bool on) {
    model_->set_editable(on);
    // Editing starts from the keyboard only: a click on the current cell
    // does not open the editor.
    setEditTriggers(on ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                       : QAbstractItemView::NoEditTriggers);
}

bool string_grid::column_sizing() const {
    // Only column 0 is asked, because set_column_sizing sets one mode for every section at once.
    return horizontalHeader()->sectionResizeMode(0) == QHeaderView::Interactive;
}

void string_grid::set_column_sizing(bool on) {
    horizontalHeader()->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
}

int string_grid::column_width(int column) const { return columnWidth(column); }

void string_grid::set_column_width(int column, int width) { setColumnWidth(column, width); }

// Counts the title row too, so a grid with no data rows reports 1.
int string_grid::row_count() const { return model_->data_rows() + 1; }

void string_grid::set_row_count(int count) {
    // Counts below 1 act as 1, so set_row_count(0) keeps the title row and drops every data row.
    const int rows = std::max(count, 1) - 1;
    const int before = model_->data_rows();
    if (rows == before)
        return;
    // The cursor is read before the model changes, so its old place is still known afterwards.
    const int kept_row = cursor_row();
    const int column = cursor_column();
    model_->set_data_rows(rows);
    // With no data rows nothing can be current; only the column is kept for later.
    if (rows == 0) {
        selectionModel()->clear();
        cursor_column_ = column;
        return;
    }
    // With the cursor on row 7 and the grid cut to 5 data rows, it lands on row 5. A grid that had
    // no data rows, or no cursor, gets row 1.
    const int row = (before == 0 || kept_row < 1) ? 1 : std::min(kept_row, rows);
    set_cursor(column, row);
}

QString string_grid::cell(int column, int row) const { return model_->text(column, row); }

void string_grid::set_cell(int column, int row, const QString& text) { model_->set_text(column, row, text); }

std::string string_grid::cell_bytes(int column, int row) const { return model_->bytes(column, row); }

void string_grid::set_cell_bytes(int column, int row, const std::string& bytes) {
    model_->set_bytes(column, row, bytes);
}

int string_grid::cursor_row() const {
    const QModelIndex current = currentIndex();
    // Model row 3 is grid row 4; 0 means there is no cursor.
    return current.isValid() ? current.row() + 1 : 0;
}

int string_grid::cursor_column() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : cursor_column_;
}

QModelIndex string_grid::data_index(int column, int row) const {
    // The column is clamped to the existing columns, so column 30 of 25 becomes 24. The row is
    // only shifted by one, not clamped.
    return model_->index(row - 1, std::clamp(column, 0, std::max(column_count() - 1, 0)));
}

void string_grid::set_cursor(int column, int row) {
    // Outside the data rows no cell can be current, so only the column is remembered.
    if (row < 1 || row >= row_count()) {
        cursor_column_ = column;
        return;
    }
    selectionModel()->setCurrentIndex(data_index(column, row), QItemSelectionModel::ClearAndSelect);
}

void string_grid::select_cells(int anchor_column, int anchor_row, int cursor_col, int cursor_row) {
    const QModelIndex anchor = data_index(anchor_column, anchor_row);
    const QModelIndex cursor = data_index(cursor_col, cursor_row);
    if (!anchor.isValid() || !cursor.isValid())
        return;
    const QModelIndex top_left = model_->index(std::min(anchor.row(), cursor.row()),
                                               std::min(anchor.column(), cursor.column()));
    const QModelIndex bottom_right = model_->index(std::max(anchor.row(), cursor.row()),
                                                   std::max(anchor.column(), cursor.column()));
    // The current cell moves without touching the selection, then one rectangle replaces it. An
    // anchor at column 5, row 8 and a cursor at column 2, row 3 select columns 2 to 5 and rows 3
    // to 8.
    selectionModel()->setCurrentIndex(cursor, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(top_left, bottom_right), QItemSelectionModel::ClearAndSelect);
}

// Returns the topmost grid row over all selected ranges, or the cursor's row when nothing is
// selected. It returns 0 when there are no data rows.
int string_grid::selection_top_row() const {
    if (model_->data_rows() == 0)
        return 0;
    int top = INT_MAX;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        top = std::min(top, range.top());
    if (top == INT_MAX)
        top = std::max(currentIndex().row(), 0);
    return top + 1;
}

void string_grid::commit_pending_edit() {
    QWidget* editor = delegate_->editor();
    // Outside editing, or with no live editor, there is nothing to commit.
    if (state() != QAbstractItemView::EditingState || editor == nullptr)
        return;
    // commitData writes the editor's text into the model before closeEditor removes it. Closing
    // alone would drop the typed text.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void string_grid::keyboardSearch(const QString&) {
    // Typing never moves the cursor to a row that starts with the typed text.
}

void string_grid::mousePressEvent(QMouseEvent* event) {
    // A click beside the cells changes neither the cursor nor the selection.
    if (!indexAt(event->position().toPoint()).isValid()) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void string_grid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // An invalid current index leaves the last column in cursor_column_.
    if (current.isValid())
        cursor_column_ = current.column();
    // The whole row of the cursor is shaded, not just its cell.
    viewport()->update();
}
