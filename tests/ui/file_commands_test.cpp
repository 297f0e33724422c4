// The three commands of the file menu: the dialogs, the loads and the save,
// and what every failure leaves behind.

#include "command_fixture.h"
#include "ui/heating_primary.h"
#include "ui/string_grid.h"

#include <QAction>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <tuple>

namespace {

// A room line as the source-data file holds it.
const char* const good_line =
    "Зал:    5.00    1    4.00    1    2.70    2.000   1.00   1   1    20   -25   1    1   15\n";

// Names that are no UTF-8: "Гостиная:" in Windows-1251 (9 bytes) and a name
// with a lone byte 0xFF.
const std::string cp1251_name = "\xC3\xEE\xF1\xF2\xE8\xED\xE0\xFF:";
const std::string lone_ff_name = "Hall \xFF:";

// A room line with the given name, without its line end.
std::string room_line(const std::string& name) {
    // The fields after the name are those of good_line, so lines built here differ only in their
    // names. The save tests compare saved files with lines built the same way, so a save must
    // write this exact spacing back.
    return name + "    5.00    1    4.00    1    2.70    2.000   1.00   1   1    20   -25   1    1   15";
}

// Each line gets its own "\n", so the result ends with a line end, and an empty list gives an
// empty string.
std::string lines_of(std::initializer_list<std::string> lines) {
    std::string file;
    for (const std::string& line : lines)
        file += line + "\n";
    return file;
}

// Every field of a room and of a pipe, to compare whole records.
auto fields(const calc::room& r) {
    // std::tie gives a tuple of references, so two rooms compare field by field through the
    // tuple's ==. A field left out of this list goes unchecked by first_different_entry and by
    // an_open_keeps_what_the_file_does_not_hold.
    return std::tie(r.name, r.length, r.length_walls, r.width, r.width_walls, r.height, r.window_area,
                    r.loss_factor, r.floor_flag, r.ceiling_flag, r.t_inside, r.t_outside, r.floor_area,
                    r.loss_area, r.heat_loss, r.heater_power, r.system_type, r.circuit, r.pitch, r.flow,
                    r.section_flow, r.section_flow_lpm, r.pipe_size, r.velocity, r.reynolds, r.friction,
                    r.local_loss, r.specific_loss, r.pipe_length, r.head_loss);
}
auto fields(const calc::pipe& p) {
    // The same for a pipe: every field goes into one tuple of references so that whole records can
    // be compared.
    return std::tie(p.outer_mm, p.wall_mm, p.roughness, p.inner_d, p.area, p.opt_velocity, p.reynolds,
                    p.friction, p.opt_loss, p.capacity, p.total_length);
}

// What an open that fails must leave as it was.
struct window_state {
    // A heap copy of the rooms table taken by state_of; first_difference compares it entry by
    // entry with a later copy.
    std::unique_ptr<calc::building> rooms;
    std::uint16_t room_count = 0;
    std::unique_ptr<calc::pipe_mix> pipes;
    std::uint16_t pipe_count = 0;
    std::string source_file_name;
    std::string source_path;     // hhod
    std::string catalogue_path;  // hpod: names the next report
    // The cell texts of each grid as grid_texts gives them, so typed but unsaved edits count as
    // state too.
    QStringList house_grid;
    QStringList truba_grid;
};

// make_unique copy-constructs the tables from the current rooms and pipes, so later loads cannot
// alter the snapshot. The dialog paths and grid texts are copied into values as well.
window_state state_of(const thfp& window) {
    return {std::make_unique<calc::building>(rooms), room_count, std::make_unique<calc::pipe_mix>(pipes),
            pipe_count, source_file_name, window.hhod.file_name(), window.hpod.file_name(),
            grid_texts(*window.hsg_house), grid_texts(*window.hsg_truba)};
}

template <class Table>
std::string first_different_entry(const Table& a, const Table& b, const char* what) {
    // The loop runs over a's size and indexes b with the same i, so b must hold at least as many
    // entries. For example, it returns "room 3" when entry 3 is the first whose fields differ, and
    // an empty string when none do.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fields(a[i]) != fields(b[i]))
            return std::string(what) + " " + std::to_string(i);
    return {};
}

// Names the first thing that differs; empty when nothing does.
std::string first_difference(const window_state& a, const window_state& b) {
    // The checks run in a fixed order and return at the first hit, so a changed room_count is
    // named even when the tables differ as well.
    if (a.room_count != b.room_count)
        return "room_count";
    if (a.pipe_count != b.pipe_count)
        return "pipe_count";
    if (a.source_file_name != b.source_file_name)
        return "source_file_name";
    if (a.source_path != b.source_path)
        return "hhod path";
    if (a.catalogue_path != b.catalogue_path)
        return "hpod path";
    if (a.house_grid != b.house_grid)
        return "hsg_house";
    if (a.truba_grid != b.truba_grid)
        return "hsg_truba";
    // Pipes are looked at only when no room differs, so an empty result means both tables match in
    // every field.
    const std::string room = first_different_entry(*a.rooms, *b.rooms, "room");
    return room.empty() ? first_different_entry(*a.pipes, *b.pipes, "pipe") : room;
}

}  // namespace

class file_commands_test : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so each starts with a new session. The
    // three pointers point into session_ and stay valid only until cleanup resets it.
    void init() {
        session_ = std::make_unique<command_session>();
        folder_ = &session_->folder;
        answers_ = &session_->answers;
        window_ = &session_->window;
    }
    // Destroys the window, the folder helper and the prompts before the next init builds new ones.
    void cleanup() { session_.reset(); }

    void each_dialog_keeps_its_own_path() {
        const std::string house = folder_->copy_example("house.txt");
        const std::string catalogue = folder_->copy_example("pipes.txt");
        // The scripted answers are handed out in order, one per dialog shown: the house to the
        // source open, the catalogue to the catalogue open, and copy.txt to the save.
        answers_->paths = {house, catalogue, folder_->path("copy.txt")};
        window_->hmm_fso_->trigger();
        window_->hmm_fpo_->trigger();
        window_->hmm_fss_->trigger();
        QCOMPARE(answers_->errors, std::vector<std::string>());
        QCOMPARE(answers_->dialog_titles,
                 std::vector<std::string>({"Open existing file", "Open existing file", "Save file as"}));
        QCOMPARE(window_->hhod.file_name(), house);
        QCOMPARE(window_->hpod.file_name(), catalogue);
        QCOMPARE(window_->hhsd.file_name(), folder_->path("copy.txt"));
        // The save also makes the saved path the current source file name.
        QCOMPARE(source_file_name, folder_->path("copy.txt"));
        // Saving a file just opened writes its bytes back unchanged.
        QCOMPARE(folder_->read("copy.txt"), folder_->read("house.txt"));
        // Seven rows: the title row and the six pipes of pipes.txt.
        QCOMPARE(window_->hsg_truba->row_count(), 7);
        // cell takes the column first. Row 6 is the last pipe, whose file values land in columns
        // 0, 1 and 4, while column 2 stays empty until a calculation.
        QCOMPARE(window_->hsg_truba->cell(0, 6), QString("50"));
        QCOMPARE(window_->hsg_truba->cell(1, 6), QString("4.0"));
        QCOMPARE(window_->hsg_truba->cell(4, 6), QString("0.000007"));
        QCOMPARE(window_->hsg_truba->cell(2, 6), QString());
    }

    void a_cancelled_dialog_changes_nothing_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("empty_answer");
        // The names are indexed by command, in the same order as items in the test, so command 1
        // is the save.
        const char* const names[] = {"open source", "save source", "open catalogue"};
        for (int command = 0; command < 3; ++command) {
            // Each command is run twice, once with the dialog cancelled and once with an empty
            // path accepted: six rows in all.
            QTest::addRow("%s, cancel", names[command]) << command << false;
            QTest::addRow("%s, empty path", names[command]) << command << true;
        }
    }

    void a_cancelled_dialog_changes_nothing() {
        QFETCH(int, command);
        QFETCH(bool, empty_answer);
        folder_->copy_example("zoq.pump");
        answers_->paths = {folder_->copy_example("house.txt"), folder_->copy_example("pipes.txt")};
        window_->hmm_fso_->trigger();
        window_->hmm_fpo_->trigger();
        // Texts typed but not saved, one of them no number, must also survive the cancelled
        // command.
        window_->hsg_house->set_cell(0, 1, "typed, not saved:");
        window_->hsg_house->set_cell(1, 1, "not even a number");
        const QStringList house_before = grid_texts(*window_->hsg_house);
        const QStringList truba_before = grid_texts(*window_->hsg_truba);
        const std::string source_before = source_file_name;
        const std::string file_before = folder_->read("house.txt");
        const QStringList files_before = folder_->listing();
        const std::uint16_t rooms_before = room_count;
        // Rooms are indexed from 1 in these tests.
        const std::string first_name = rooms[1].name;

        // The only answer: nullopt stands for pressing Cancel, and an empty string for accepting
        // an empty path.
        answers_->paths = {empty_answer ? std::optional<std::string>(std::string()) : std::nullopt};
        QAction* const items[] = {window_->hmm_fso_, window_->hmm_fss_, window_->hmm_fpo_};
        items[command]->trigger();

        QCOMPARE(answers_->errors, std::vector<std::string>());
        // Two dialogs during the set-up plus the one just cancelled: the dialog was shown even
        // though nothing followed it.
        QCOMPARE(answers_->dialog_titles.size(), std::size_t(3));
        QCOMPARE(grid_texts(*window_->hsg_house), house_before);
        QCOMPARE(grid_texts(*window_->hsg_truba), truba_before);
        QCOMPARE(source_file_name, source_before);
        QCOMPARE(room_count, rooms_before);
        QCOMPARE(rooms[1].name, first_name);
        QCOMPARE(pipe_count, 6);
        QCOMPARE(folder_->listing(), files_before);
        QCOMPARE(folder_->read("house.txt"), file_before);
        // The catalogue path, which names the next report, is still the one loaded before.
        QCOMPARE(window_->hpod.file_name(), folder_->path("pipes.txt"));

        // The next report still carries the loaded catalogue's name.
        window_->hsg_house->set_cell(0, 1, "Гостиная:");
        // The row 1 texts typed above are replaced by a name ending in ':' and a number before the
        // calculation reads the grid.
        window_->hsg_house->set_cell(1, 1, "6");
        window_->hmm_calc_rsvo_->trigger();
        QCOMPARE(answers_->errors, std::vector<std::string>());
        // The report name joins the source file name, "_rad_", the catalogue name and ".out", here
        // house.txt and pipes.txt from before the cancel.
        QVERIFY(folder_->holds("house.txt_rad_pipes.txt.out"));
    }

    void a_failed_open_changes_nothing_data() {
        QTest::addColumn<bool>("catalogue");       // the catalogue's open, not the house's
        QTest::addColumn<QByteArray>("contents");  // null: no such file
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("message");
        // A null QByteArray makes failing_file write nothing, so the chosen path does not exist.
        QTest::newRow("house missing") << false << QByteArray() << false << "File not found";
        QTest::newRow("house bad number") << false << QByteArray(good_line) + "Плохая:  x\n" + good_line << false
                                          << "Invalid input";
        // One line more than max_entries allows. The message gives the limit as 8192.
        QTest::newRow("too many rooms") << false << QByteArray(good_line).repeated(calc::max_entries + 1) << false
                                        << "The source-data file holds more than 8192 rooms";
        QTest::newRow("house a folder") << false << QByteArray() << true << "Access denied";
        QTest::newRow("catalogue missing") << true << QByteArray() << false << "File not found";
        QTest::newRow("catalogue bad number")
            << true << QByteArray("16 2.0 0.000007\n20.0 2.0 0.000007\n") << false << "Invalid input";
        // The last line ends after two of its numbers and has no line end.
        QTest::newRow("catalogue cut short") << true << QByteArray("16 2.0 0.000007\n20 2.0") << false
                                             << "Invalid input";
        QTest::newRow("too many pipes") << true << QByteArray("16 2.0 0.000007\n").repeated(calc::max_entries + 1)
                                        << false << "The pipe catalogue holds more than 8192 pipes";
        QTest::newRow("catalogue a folder") << true << QByteArray() << true << "Access denied";
    }

    // A good house and catalogue, then a house or a catalogue that fails, and
    // the user goes on: everything stays, and the next calculation works on
    // the good files and is named after them.
    void a_failed_open_changes_nothing() {
        QFETCH(bool, catalogue);
        QFETCH(QByteArray, contents);
        QFETCH(bool, folder);
        QFETCH(QString, message);
        // good_report loads house.txt and pipes.txt and calculates first, so there is a full state
        // that the failed open could damage.
        const std::string report = good_report();
        const window_state before = state_of(*window_);

        // failing_file shapes failing.txt according to the row, and its path is the only scripted
        // answer.
        answers_->paths = {failing_file(contents, folder)};
        (catalogue ? window_->hmm_fpo_ : window_->hmm_fso_)->trigger();
        QCOMPARE(answers_->errors, std::vector<std::string>({message.toStdString()}));
        // An empty string means that no count, name, path, grid text or table entry differs from
        // the snapshot.
        QCOMPARE(first_difference(before, state_of(*window_)), std::string());

        // The calculation must still use the earlier house and catalogue. It adds no error, and
        // the only report keeps the old name and the same bytes, so nothing was named after
        // failing.txt.
        window_->hmm_calc_rsvo_->trigger();
        QCOMPARE(answers_->errors.size(), std::size_t(1));
        QCOMPARE(reports(), QStringList({"house.txt_rad_pipes.txt.out"}));
        QCOMPARE(folder_->read("house.txt_rad_pipes.txt.out"), report);
        QCOMPARE(window_->hsg_truba->row_count(), 7);
    }

    void a_file_that_fails_half_way_leaves_the_grid_and_a_save_writes_the_grid() {
        // The grid gets two typed rooms, then a file whose second line holds a non-number is
        // opened.
        type_rooms();
        const QStringList before = grid_texts(*window_->hsg_house);
        folder_->write("bad.txt", std::string(good_line) + "Плохая:  x\n" + good_line);
        answers_->paths = {folder_->path("bad.txt")};
        window_->hmm_fso_->trigger();
        QCOMPARE(answers_->errors, std::vector<std::string>({"Invalid input"}));
        // A load that fails half way clears source_file_name and room_count, but the grid keeps
        // what was typed.
        QVERIFY(source_file_name.empty());
        QCOMPARE(room_count, 0);
        QCOMPARE(grid_texts(*window_->hsg_house), before);

        // What is saved and read back is what the grid showed, not the rows
        // read in part.
        answers_->paths = {folder_->path("saved.txt"), folder_->path("saved.txt")};
        // The save takes the first answer, and the open reads the saved file back with the second.
        window_->hmm_fss_->trigger();
        window_->hmm_fso_->trigger();
        // Only the earlier error remains: the save and the reopen both succeed and give back the
        // typed grid.
        QCOMPARE(answers_->errors.size(), std::size_t(1));
        QCOMPARE(grid_texts(*window_->hsg_house), before);
    }

    void save_then_open_gives_the_grid_back_at_the_files_decimals() {
        type_rooms();
        // These values carry more decimals than the file keeps, and 1e1 is written as an exponent.
        window_->hsg_house->set_cell(1, 1, "3.456");
        window_->hsg_house->set_cell(10, 1, "21.4");
        window_->hsg_house->set_cell(16, 1, "12.6");
        window_->hsg_house->set_cell(11, 2, "1e1");
        const QStringList before = grid_texts(*window_->hsg_house);
        answers_->paths = {folder_->path("house.txt")};
        window_->hmm_fss_->trigger();
        QCOMPARE(answers_->errors, std::vector<std::string>());
        // The save changes neither the grid nor the values just read.
        QCOMPARE(grid_texts(*window_->hsg_house), before);
        // The save reads the grid into rooms, so rooms holds 3.456 and 12.6 unrounded; only the
        // file rounds them.
        QCOMPARE(rooms[1].length, 3.456);
        QCOMPARE(rooms[1].pitch, 12.6);

        answers_->paths = {folder_->path("house.txt")};
        window_->hmm_fso_->trigger();
        QCOMPARE(answers_->errors, std::vector<std::string>());
        QCOMPARE(room_count, 2);
        const string_grid& house = *window_->hsg_house;
        // Reopened, each value shows at the file's precision: 3.456 becomes "3.46", 21.4 becomes
        // "21", 12.6 becomes "13", and 1e1 becomes "10".
        QCOMPARE(house.cell(1, 1), QString("3.46"));
        QCOMPARE(house.cell(10, 1), QString("21"));
        QCOMPARE(house.cell(16, 1), QString("13"));
        QCOMPARE(house.cell(11, 2), QString("10"));
        // Row 2 comes back with the name and values given by type_rooms.
        QCOMPARE(house.cell(0, 2), QString("Room 2:"));
        QCOMPARE(house.cell(5, 2), QString("2.7"));
        QCOMPARE(house.cell(14, 2), QString("1"));
    }

    void names_pass_through_the_grid_byte_for_byte() {
        folder_->copy_example("zoq.pump");
        const std::string house =
            lines_of({room_line(cp1251_name), room_line(lone_ff_name), room_line("Зал:")});
        // folder_->write returns the path it wrote, which becomes the answer for the house open.
        answers_->paths = {folder_->write("house.txt", house), folder_->copy_example("pipes.txt"),
                           folder_->path("saved.txt")};
        window_->hmm_fso_->trigger();
        window_->hmm_fpo_->trigger();
        window_->hmm_fss_->trigger();
        QCOMPARE(answers_->errors, std::vector<std::string>());
        // The saved file equals the input byte for byte, so no name was re-encoded on its way
        // through the grid.
        QCOMPARE(folder_->read("saved.txt"), house);

        // The calculation reads the grid back too, and echoes the names.
        window_->hmm_calc_rsvo_->trigger();
        QCOMPARE(answers_->errors, std::vector<std::string>());
        const std::string report = folder_->read("saved.txt_rad_pipes.txt.out");
        for (const std::string& name : {cp1251_name, lone_ff_name})
            QVERIFY(report.find("\n" + room_line(name) + "   45   55\n") != std::string::npos);
        QCOMPARE(rooms[1].name, cp1251_name);
        // After the calculation, rooms holds the name as its original nine bytes.
        QCOMPARE(rooms[1].name.size(), std::size_t(9));
    }

    void rows_moved_or_edited_are_saved_as_the_grid_holds_them() {
        answers_->paths = {folder_->write("house.txt", lines_of({room_line("Зал:"), room_line(cp1251_name),
                                                                 room_line(lone_ff_name), room_line("Кухня:")})),
                           folder_->path("moved.txt"), folder_->path("edited.txt")};
        window_->hmm_fso_->trigger();
        string_grid& house = *window_->hsg_house;
        // The cursor is placed on row 2 before each click, so every button acts on whatever room
        // is second at that moment.
        house.set_cursor(0, 2);
        window_->hb_down_->click();  // Зал, 0xFF, 1251, Кухня
        house.set_cursor(0, 2);
        window_->hb_up_->click();  // 0xFF, Зал, 1251, Кухня
        house.set_cursor(0, 2);
        window_->hb_remove_->click();  // 0xFF, 1251, Кухня
        // The first save takes moved.txt and the second takes edited.txt.
        window_->hmm_fss_->trigger();
        QCOMPARE(folder_->read("moved.txt"),
                 lines_of({room_line(lone_ff_name), room_line(cp1251_name), room_line("Кухня:")}));

        // A name edited through the view is saved as the UTF-8 of what was typed.
        QVERIFY(house.model()->setData(house.model()->index(1, 0), QString("Гостиная:")));
        window_->hmm_fss_->trigger();
        QCOMPARE(answers_->errors, std::vector<std::string>());
        QCOMPARE(folder_->read("edited.txt"),
                 lines_of({room_line(lone_ff_name), room_line("Гостиная:"), room_line("Кухня:")}));
    }

    void a_save_with_a_bad_cell_writes_nothing_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("message");
        // Row 2 of the given column is emptied. The rows show that a real, a byte and a word
        // column each reject an empty text.
        QTest::newRow("empty real") << 1 << "\"\" is an invalid float";
        QTest::newRow("empty byte") << 2 << "\"\" is an invalid integer";
        QTest::newRow("empty word") << 15 << "\"\" is an invalid integer";
    }

    void a_save_with_a_bad_cell_writes_nothing() {
        QFETCH(int, column);
        QFETCH(QString, message);
        folder_->copy_example("zoq.pump");
        folder_->write("old.txt", "earlier contents\n");
        type_rooms();
        window_->hsg_house->set_cell(column, 2, "");
        const QStringList before = grid_texts(*window_->hsg_house);
        answers_->paths = {folder_->path("new.txt"), folder_->path("old.txt")};
        // Two saves: one would create new.txt and one would replace old.txt. Both must be refused
        // and leave the folder as it was.
        window_->hmm_fss_->trigger();
        window_->hmm_fss_->trigger();
        // One identical error for each save.
        QCOMPARE(answers_->errors, std::vector<std::string>(2, message.toStdString()));
        QVERIFY(!folder_->holds("new.txt"));
        QCOMPARE(folder_->read("old.txt"), std::string("earlier contents\n"));
        // A refused save still takes the chosen path as source_file_name, here old.txt from the
        // second save.
        QCOMPARE(source_file_name, folder_->path("old.txt"));
        QCOMPARE(room_count, 2);
        QCOMPARE(grid_texts(*window_->hsg_house), before);
    }

    void a_save_replaces_a_file_and_an_empty_grid_empties_it() {
        // A file of 200 'x' bytes; after the save no 'x' may remain, so the file is replaced, not
        // overwritten in part.
        folder_->write("house.txt", std::string(200, 'x'));
        type_rooms();
        answers_->paths = {folder_->path("house.txt")};
        window_->hmm_fss_->trigger();
        const std::string saved = folder_->read("house.txt");
        QCOMPARE(saved.substr(0, 7), std::string("Room 1:"));
        QVERIFY(saved.find('x') == std::string::npos);

        // Only the title row is left, so the grid holds no rooms.
        window_->hsg_house->set_row_count(1);
        answers_->paths = {folder_->path("house.txt")};
        window_->hmm_fss_->trigger();
        QCOMPARE(answers_->errors, std::vector<std::string>());
        QCOMPARE(room_count, 0);
        // A grid with no rooms saves as an empty file and sets room_count to 0.
        QCOMPARE(folder_->read("house.txt"), std::string());

        // An empty file opens into a grid of the title row only.
        type_rooms();
        // type_rooms ran first, so the open must shrink the grid back to its title row.
        answers_->paths = {folder_->path("house.txt")};
        window_->hmm_fso_->trigger();
        QCOMPARE(room_count, 0);
        QCOMPARE(window_->hsg_house->row_count(), 1);
    }

    void a_save_into_a_missing_folder_fails_and_keeps_the_grid() {
        type_rooms();
        const QStringList before = grid_texts(*window_->hsg_house);
        const QStringList files_before = folder_->listing();
        answers_->paths = {folder_->path("no such folder/house.txt")};
        window_->hmm_fss_->trigger();
        // A missing folder is reported as "File not found", and nothing is created.
        QCOMPARE(answers_->errors, std::vector<std::string>({"File not found"}));
        // The path is recorded even though the save failed.
        QCOMPARE(source_file_name, folder_->path("no such folder/house.txt"));
        QCOMPARE(grid_texts(*window_->hsg_house), before);
        QCOMPARE(folder_->listing(), files_before);
    }

    void opening_after_a_calculation_empties_the_computed_columns() {
        folder_->copy_example("zoq.pump");
        answers_->paths = {folder_->copy_example("house.txt"), folder_->copy_example("pipes.txt")};
        window_->hmm_fso_->trigger();
        window_->hmm_fpo_->trigger();
        window_->hmm_calc_rsvo_->trigger();
        QCOMPARE(answers_->messages.size(), std::size_t(1));
        // Column 12 of row 10 is a computed column, which the calculation filled.
        QCOMPARE(window_->hsg_house->cell(12, 10), QString("0"));
        QVERIFY(!window_->hsg_truba->cell(8, 1).isEmpty());

        // The same file and the same catalogue, so the row counts stay.
        answers_->paths = {folder_->path("house.txt"), folder_->path("pipes.txt")};
        window_->hmm_fso_->trigger();
        window_->hmm_fpo_->trigger();
        QCOMPARE(answers_->errors, std::vector<std::string>());
        const string_grid& house = *window_->hsg_house;
        // The same house file gives 11 rows again: the title row and ten rooms.
        QCOMPARE(house.row_count(), 11);
        for (int row = 1; row <= 10; ++row) {
            QVERIFY(!house.cell(0, row).isEmpty());
            QVERIFY(!house.cell(16, row).isEmpty());
            // The rooms file fills columns such as 0 and 16; these computed columns must be
            // emptied by the open.
            for (int column : {12, 13, 17, 18, 19, 20, 21, 22, 23, 24})
                QCOMPARE(house.cell(column, row), QString());
        }
        const string_grid& truba = *window_->hsg_truba;
        QCOMPARE(truba.row_count(), 7);
        for (int row = 1; row <= 6; ++row) {
            // Columns 0, 1 and 4 come from the catalogue file; the others held results and must
            // now be empty.
            for (int column : {0, 1, 4})
                QVERIFY(!truba.cell(column, row).isEmpty());
            for (int column : {2, 3, 5, 6, 7, 8})
                QCOMPARE(truba.cell(column, row), QString());
        }
    }

    // The loads keep the fields and rows a file does not fill, as they did
    // before they read into a scratch table.
    void an_open_keeps_what_the_file_does_not_hold() {
        // After good_report, every field of both tables holds loaded or computed values that the
        // next open could wrongly reset.
        good_report();
        QCOMPARE(answers_->messages.size(), std::size_t(1));
        const window_state before = state_of(*window_);
        // A house file of one bare name and a catalogue of one pipe; neither holds the other
        // fields.
        answers_->paths = {folder_->write("hall.txt", "Hall\n"), folder_->write("one.txt", "25 2.5 0.00001\n")};
        window_->hmm_fso_->trigger();
        window_->hmm_fpo_->trigger();
        QCOMPARE(answers_->errors, std::vector<std::string>());
        QCOMPARE(room_count, 1);
        QCOMPARE(rooms[1].name, std::string("Hall"));
        // The expected room is the old room 1 with only its name changed, so every other field,
        // results included, must remain.
        calc::room expected_room = (*before.rooms)[1];
        expected_room.name = "Hall";
        QVERIFY(fields(rooms[1]) == fields(expected_room));
        QCOMPARE(pipe_count, 1);
        calc::pipe expected_pipe = (*before.pipes)[1];
        expected_pipe.outer_mm = 25;
        expected_pipe.wall_mm = 2.5;
        expected_pipe.roughness = 0.00001;
        QVERIFY(fields(pipes[1]) == fields(expected_pipe));
        // Entries from 2 up to table_size lie beyond what the files hold and must be untouched.
        for (std::size_t i = 2; i < calc::table_size; ++i) {
            QVERIFY(fields(rooms[i]) == fields((*before.rooms)[i]));
            QVERIFY(fields(pipes[i]) == fields((*before.pipes)[i]));
        }
        // The grid still shows "6" in column 1 of row 1, a value that the Hall file does not hold.
        QCOMPARE(window_->hsg_house->cell(1, 1), QString("6"));
        QCOMPARE(source_file_name, folder_->path("hall.txt"));
        QCOMPARE(window_->hpod.file_name(), folder_->path("one.txt"));
    }

    void a_number_beyond_its_field_refuses_the_save() {
        folder_->write("old.txt", "earlier contents\n");
        type_rooms();
        window_->hsg_house->set_cell(2, 2, "300");  // кД
        const QStringList before = grid_texts(*window_->hsg_house);
        answers_->paths = {folder_->path("new.txt"), folder_->path("old.txt")};
        window_->hmm_fss_->trigger();
        window_->hmm_fss_->trigger();
        // Both saves are refused with the range of column 2 in the message, before any file is
        // touched.
        QCOMPARE(answers_->errors,
                 std::vector<std::string>(2, "\"300\" is an invalid integer: allowed are 0 to 255"));
        QVERIFY(!folder_->holds("new.txt"));
        QCOMPARE(folder_->read("old.txt"), std::string("earlier contents\n"));
        QCOMPARE(grid_texts(*window_->hsg_house), before);
    }

    void a_name_that_would_not_open_back_refuses_the_save() {
        const std::string house = folder_->copy_example("house.txt");
        const std::string earlier = folder_->read("house.txt");
        answers_->paths = {house};
        window_->hmm_fso_->trigger();
        // The names tried are one with no ':', one with two ':', and one with a line break after
        // its ':'.
        for (const QString& name : {QString("Hall"), QString("A:B:"), QString("Hall:\n")}) {
            window_->hsg_house->set_cell(0, 3, name);
            const QStringList before = grid_texts(*window_->hsg_house);
            const QStringList files_before = folder_->listing();
            // The errors are cleared on each pass so that only this save's message is compared.
            answers_->errors.clear();
            answers_->paths = {house};
            window_->hmm_fss_->trigger();
            // The message counts rows as the grid does, so row 3 here is grid row 3.
            QCOMPARE(answers_->errors,
                     std::vector<std::string>({"Row 3 cannot be saved: its name \"" + name.toStdString() +
                                               "\" must end with its only ':' and hold no line break"}));
            QCOMPARE(folder_->read("house.txt"), earlier);
            QCOMPARE(folder_->listing(), files_before);
            QCOMPARE(grid_texts(*window_->hsg_house), before);
        }
    }

    void values_wider_than_their_columns_save_and_open_back() {
        type_rooms();
        const struct {
            int column;
            int row;
            const char* text;
        } wide[] = {
            {1, 1, "123456.78"}, {3, 1, "10000"},  {5, 1, "-1E300"}, {6, 1, "-12345.678"}, {7, 1, "1000"},
            {10, 1, "100000"},   {11, 1, "-250000"}, {15, 1, "65535"}, {16, 1, "99999"},
            {1, 2, "-99999999.5"}, {3, 2, "-1000"}, {5, 2, "123456789.25"}, {6, 2, "10000"},
            {7, 2, "-100.5"},    {10, 2, "-10000"}, {11, 2, "1E300"}, {15, 2, "10000"}, {16, 2, "-1E300"},
        };
        for (const auto& w : wide)
            window_->hsg_house->set_cell(w.column, w.row, w.text);
        const QStringList before = grid_texts(*window_->hsg_house);
        // One answer for the save and one for the reopen.
        answers_->paths = {folder_->path("house.txt"), folder_->path("house.txt")};
        window_->hmm_fss_->trigger();
        // The grid is cut to its title row before reopening, so the compared texts can only come
        // from the file.
        window_->hsg_house->set_row_count(1);
        window_->hmm_fso_->trigger();
        QCOMPARE(answers_->errors, std::vector<std::string>());
        QCOMPARE(room_count, 2);
        // Every text comes back exactly as typed, so neither the save nor the open limits a value
        // to its column's width.
        QCOMPARE(grid_texts(*window_->hsg_house), before);
    }

private:
    // Opens house.txt and pipes.txt and runs the radiator calculation, so that
    // the tables and both grids hold results; gives the report.
    std::string good_report() {
        folder_->copy_example("zoq.pump");
        answers_->paths = {folder_->copy_example("house.txt"), folder_->copy_example("pipes.txt")};
        window_->hmm_fso_->trigger();
        window_->hmm_fpo_->trigger();
        window_->hmm_calc_rsvo_->trigger();
        // A text that matches no report is returned when the calculation gave an error or not
        // exactly one message, so a comparison with the result fails.
        if (!answers_->errors.empty() || answers_->messages.size() != 1)
            return "the calculation failed";
        return folder_->read("house.txt_rad_pipes.txt.out");
    }

    // A path that fails to open: a folder, no file at all (null contents), or
    // a file of these contents.
    std::string failing_file(const QByteArray& contents, bool folder) const {
        const std::string path = folder_->path("failing.txt");
        // create_directory makes failing.txt a folder. Null contents leave no file at all, and any
        // other contents are written as the file.
        if (folder)
            std::filesystem::create_directory(path);
        else if (!contents.isNull())
            folder_->write("failing.txt", contents.toStdString());
        return path;
    }

    // Only the files ending in ".out", the calculation reports.
    QStringList reports() const { return folder_->listing().filter(QRegularExpression("\\.out$")); }

    void type_rooms() {
        // The title row plus the two example rooms.
        window_->hsg_house->set_row_count(3);
        type_room(*window_->hsg_house, 1, example_room_1);
        type_room(*window_->hsg_house, 2, example_room_2);
    }

    // Owns the window, folder and prompts; the raw pointers below borrow from it and are reset
    // with it.
    std::unique_ptr<command_session> session_;
    working_folder* folder_ = nullptr;
    scripted_prompts* answers_ = nullptr;
    thfp* window_ = nullptr;
};

QTEST_MAIN(file_commands_test)
#include "file_commands_test.moc"
