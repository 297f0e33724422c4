#include "ui/string_grid_model.h"

#include <stdexcept>

string_grid_model::string_grid_model(QObject* parent) : QAbstractTableModel(parent) {}

int string_grid_model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int string_grid_model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant string_grid_model::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return cell(index.column(), index.row());
}

bool string_grid_model::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !editable_)
        return false;
    cell(index.column(), index.row()) = value.toString();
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
    beginResetModel();
    columns_ = count;
    titles_ = QStringList(count, QString());
    cells_.assign(std::size_t(rows_) * count, QString());
    endResetModel();
}

void string_grid_model::set_data_rows(int count) {
    if (count < 0)
        count = 0;
    if (count == rows_)
        return;
    if (count < rows_) {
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

const QString& string_grid_model::text(int column, int grid_row) const {
    if (column < 0 || column >= columns_ || grid_row < 0 || grid_row > rows_)
        throw std::out_of_range("grid cell out of range");
    return grid_row == 0 ? titles_[column] : cell(column, grid_row - 1);
}

void string_grid_model::set_text(int column, int grid_row, const QString& text) {
    if (column < 0 || column >= columns_ || grid_row < 0 || grid_row > rows_)
        throw std::out_of_range("grid cell out of range");
    if (grid_row == 0) {
        titles_[column] = text;
        emit headerDataChanged(Qt::Horizontal, column, column);
        return;
    }
    cell(column, grid_row - 1) = text;
    const QModelIndex i = index(grid_row - 1, column);
    emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}
