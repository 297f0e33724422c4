/*
 * Holds the titles and data cells behind a Qt table view, with the title row served as the
 * horizontal header and the data rows as model rows. The public text and bytes accessors take grid
 * rows, where row 0 is the title. They check the range, then shift to data row grid_row - 1.
 * setData handles edits made in the view, and set_text or set_bytes handle writes from code. Both
 * drop any kept bytes, and both signal the view through text_changed or dataChanged.
 */
#include "ui/string_grid_model.h"

#include <QByteArrayView>
#include <algorithm>
#include <stdexcept>

namespace {

// Holds for an empty string too; such bytes decode the same as Latin-1 and as UTF-8, so no copy is
// needed.
bool is_ascii(const std::string& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

string_grid_model::string_grid_model(QObject* parent) : QAbstractTableModel(parent) {}

int string_grid_model::rowCount(const QModelIndex& parent) const {
    // Only data rows are model rows; the title row reaches the view through headerData.
    return parent.isValid() ? 0 : rows_;
}

int string_grid_model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant string_grid_model::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return cell(index.column(), index.row()).text;
}

bool string_grid_model::setData(const QModelIndex& index, const QVariant& value, int role) {
    // A refused edit leaves the cell's text and bytes as they were.
    if (!index.isValid() || role != Qt::EditRole || !editable_)
        return false;
    cell_content& c = cell(index.column(), index.row());
    const QString typed = value.toString();
    // An editor closed on the text as it was shown is no edit: the cell
    // keeps its bytes.
    if (typed == c.text)
        return true;
    c.text = typed;
    c.bytes.reset();
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags string_grid_model::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (editable_)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant string_grid_model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columns_)
        return {};
    return titles_[section];
}

void string_grid_model::set_columns(int count) {
    if (count < 0)
        count = 0;
    // A reset, because every cell's place in the flat table moves; with 3 data rows and 4 columns,
    // cells_ becomes 12 empty cells.
    beginResetModel();
    columns_ = count;
    titles_ = QStringList(count, QString());
    cells_.clear();
    cells_.resize(std::size_t(rows_) * count);
    endResetModel();
}

void string_grid_model::set_data_rows(int count) {
    if (count < 0)
        count = 0;
    // An unchanged count emits no signals.
    if (count == rows_)
        return;
    if (count < rows_) {
        // rows_ changes between begin and end, so attached views see the old count before and the
        // new count after.
        beginRemoveRows(QModelIndex(), count, rows_ - 1);
        rows_ = count;
        cells_.resize(std::size_t(rows_) * columns_);
        endRemoveRows();
    } else {
        beginInsertRows(QModelIndex(), rows_, count - 1);
        rows_ = count;
        cells_.resize(std::size_t(rows_) * columns_);
        endInsertRows();
    }
}

void string_grid_model::check_cell(int column, int grid_row) const {
    // grid_row may equal rows_ because grid row k is data row k - 1; with 5 data rows, grid rows 0
    // to 5 are valid.
    if (column < 0 || column >= columns_ || grid_row < 0 || grid_row > rows_)
        throw std::out_of_range("grid cell out of range");
}

const QString& string_grid_model::text(int column, int grid_row) const {
    check_cell(column, grid_row);
    return grid_row == 0 ? titles_[column] : cell(column, grid_row - 1).text;
}

void string_grid_model::set_text(int column, int grid_row, const QString& text) {
    check_cell(column, grid_row);
    if (grid_row == 0) {
        titles_[column] = text;
    } else {
        cell_content& c = cell(column, grid_row - 1);
        c.text = text;
        // Without the reset, bytes() would still give back the old bytes instead of the UTF-8 of
        // the new text.
        c.bytes.reset();
    }
    text_changed(column, grid_row);
}

std::string string_grid_model::bytes(int column, int grid_row) const {
    check_cell(column, grid_row);
    if (grid_row == 0)
        return titles_[column].toStdString();
    const cell_content& c = cell(column, grid_row - 1);
    return c.bytes ? *c.bytes : c.text.toStdString();
}

void string_grid_model::set_bytes(int column, int grid_row, const std::string& bytes) {
    check_cell(column, grid_row);
    const auto size = static_cast<qsizetype>(bytes.size());
    if (grid_row == 0) {
        titles_[column] = QString::fromUtf8(bytes.data(), size);
    } else {
        cell_content& c = cell(column, grid_row - 1);
        c.bytes.reset();
        if (is_ascii(bytes)) {
            c.text = QString::fromLatin1(bytes.data(), size);
        } else {
            // Bytes that are not UTF-8 show as replacement marks; the cell
            // keeps them to give them back.
            c.text = QString::fromUtf8(bytes.data(), size);
            // Valid UTF-8 round-trips, so only undecodable input keeps a copy; a lone byte 0xE9
            // becomes U+FFFD, whose UTF-8 is EF BF BD, so it is kept.
            if (c.text.toUtf8() != QByteArrayView(bytes.data(), size))
                c.bytes = std::make_unique<const std::string>(bytes);
        }
    }
    text_changed(column, grid_row);
}

void string_grid_model::text_changed(int column, int grid_row) {
    if (grid_row == 0) {
        // The title row is no model row, so a title change is announced as a header change.
        emit headerDataChanged(Qt::Horizontal, column, column);
        return;
    }
    const QModelIndex i = index(grid_row - 1, column);
    emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}
