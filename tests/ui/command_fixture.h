#pragma once
// What the tests of the menu commands share: a fresh working folder that is
// the current directory while a test runs (reports and the pump catalogue
// live there), fresh globals and a window, and snapshots of the grids.

#include "calc/records.h"
#include "scripted_prompts.h"
#include "ui/heating_primary.h"
#include "ui/string_grid.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

class working_folder {
public:
    working_folder() : previous_(QDir::currentPath()) { QDir::setCurrent(folder_.path()); }
    working_folder(const working_folder&) = delete;
    working_folder& operator=(const working_folder&) = delete;
    ~working_folder() { QDir::setCurrent(previous_); }

    std::string path(const std::string& name) const { return (folder_.path() + "/").toStdString() + name; }
    bool holds(const std::string& name) const { return std::filesystem::exists(path(name)); }

    std::string write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(path(name), std::ios::binary);
        out << bytes;
        return path(name);
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A file of the examples folder, copied in.
    std::string copy_example(const std::string& name) const {
        const std::filesystem::path from =
            std::filesystem::path(TEST_DATA_DIR).parent_path().parent_path() / "examples" / name;
        std::filesystem::copy_file(from, path(name), std::filesystem::copy_options::overwrite_existing);
        return path(name);
    }
    // The names in the folder, sorted.
    QStringList listing() const {
        QStringList names = QDir(folder_.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }

private:
    QString previous_;
    QTemporaryDir folder_;
};

// The globals as a freshly started program has them.
inline void reset_globals() {
    std::fill(rooms.begin(), rooms.end(), calc::room{});
    std::fill(pipes.begin(), pipes.end(), calc::pipe{});
    room_count = 0;
    pipe_count = 0;
    source_file_name.clear();
}

// One test's world: its folder, the scripted user and a fresh window over
// fresh globals.
struct command_session {
    struct fresh_globals {
        fresh_globals() { reset_globals(); }
    } globals;  // first, so that the window starts on them
    working_folder folder;
    scripted_prompts answers;
    thfp window;
};

// Every text of a grid, title row included, row by row.
inline QStringList grid_texts(const string_grid& grid) {
    QStringList texts;
    for (int row = 0; row < grid.row_count(); ++row)
        for (int column = 0; column < grid.column_count(); ++column)
            texts << grid.cell(column, row);
    return texts;
}

// The fifteen input texts of one room row, in grid columns 0 to 11, 14, 15, 16.
struct room_texts {
    const char* cells[15];
};

inline void type_room(string_grid& grid, int row, const room_texts& room) {
    static const int input_columns[15] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16};
    for (int k = 0; k < 15; ++k)
        grid.set_cell(input_columns[k], row, QString::fromUtf8(room.cells[k]));
}

// The two rooms of the two-room radiator house that the core's tests work
// through: 5 x 4 m and 3 x 3 m, one radiator circuit.
inline const room_texts example_room_1{
    {"Room 1:", "5", "1", "4", "1", "2.7", "2", "1", "1", "1", "20", "-25", "1", "1", "15"}};
inline const room_texts example_room_2{
    {"Room 2:", "3", "1", "3", "0", "2.7", "1", "1", "1", "1", "20", "-25", "1", "1", "15"}};
// Pipes of 16, 20 and 25 mm.
inline const char* const example_catalogue = "16 2.0 0.00001\n20 2.0 0.00001\n25 2.3 0.00001\n";
