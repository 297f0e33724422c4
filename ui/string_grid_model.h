#pragma once
// The texts of one string grid: a title row and any number of data rows of
// plain text, held in one flat table so that thousands of rows stay cheap.
//
// A data cell may be filled with bytes rather than a text (the names of a
// source-data file are bytes, in whatever encoding the file was written).  It
// shows them as UTF-8 and gives back exactly those bytes until the user edits
// it; an edited cell gives the UTF-8 of what was typed.

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

class string_grid_model : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit string_grid_model(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // An edit through the view: the cell then holds what was typed.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    int columns() const { return columns_; }
    // Changing the column count empties every cell and title.
    void set_columns(int count);
    bool editable() const { return editable_; }
    void set_editable(bool on) { editable_ = on; }

    int data_rows() const { return rows_; }
    // Drops the rows beyond `count` with their texts, or appends empty rows.
    void set_data_rows(int count);

    // Grid row 0 is the title row; data row k is grid row k.
    const QString& text(int column, int grid_row) const;
    void set_text(int column, int grid_row, const QString& text);
    // The bytes the cell was filled with, or the UTF-8 of its text.
    std::string bytes(int column, int grid_row) const;
    void set_bytes(int column, int grid_row, const std::string& bytes);

private:
    struct cell_content {
        QString text;
        // Kept only when the text's UTF-8 would not give the bytes back, so
        // that ordinary cells cost no more than their text.
        std::unique_ptr<const std::string> bytes;
    };

    void check_cell(int column, int grid_row) const;
    void text_changed(int column, int grid_row);
    cell_content& cell(int column, int data_row) { return cells_[std::size_t(data_row) * columns_ + column]; }
    const cell_content& cell(int column, int data_row) const {
        return cells_[std::size_t(data_row) * columns_ + column];
    }

    int columns_ = 0;
    int rows_ = 0;
    bool editable_ = false;
    QStringList titles_;
    std::vector<cell_content> cells_;  // row after row, `columns_` cells each
};
