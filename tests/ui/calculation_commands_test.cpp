// The two calculation commands, from the grid and the fields through the run
// to the refilled grids, the report and the message.

#include "command_fixture.h"
#include "ui/heating_primary.h"
#include "ui/labeled_edit.h"
#include "ui/string_grid.h"

#include <QAction>
#include <QLineEdit>
#include <QtTest>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

// The text a successful calculation leaves in the scripted answers; the tests expect it exactly
// once after a successful run and never after a refused or failed one.
const std::string success = "Завершено успешно!";

}  // namespace

// Drives the two calculation menu actions through a real window whose file prompts and messages
// are answered and recorded by the scripted answers, then checks the grids, the globals, the
// report file and the recorded texts.
class calculation_commands_test : public QObject {
    Q_OBJECT

private slots:
    // Qt runs this before every test function, so each test gets a new session: globals reset
    // before the window is built, a new temporary folder as current directory and empty answers.
    // The three raw pointers are set again each time because the old session is gone.
    void init() {
        session_ = std::make_unique<command_session>();
        folder_ = &session_->folder;
        answers_ = &session_->answers;
        window_ = &session_->window;
    }
    // Destroying the session deletes the window before the folder, whose destructor restores the
    // previous current directory and removes the temporary folder with any reports.
    void cleanup() { session_.reset(); }

    void the_radiator_command_runs_the_worked_example_end_to_end() {
        folder_->copy_example("zoq.pump");
        folder_->write("cat.txt", example_catalogue);
        type_two_rooms();
        // Prompts are answered in order: cat.txt goes to the pipe-catalogue command and house.txt
        // to the command triggered after it, which sets the source file name that the report is
        // later named after.
        answers_->paths = {folder_->path("cat.txt"), folder_->path("house.txt")};
        window_->hmm_fpo_->trigger();
        window_->hmm_fss_->trigger();
        // Blanks around a number do not matter.
        window_->hle_rsvo_to->set_text(" 45\t");
        window_->hle_ntrop_tpom->set_text("20 ");
        // Snapshot of the typed input columns, used to show that the run writes only result
        // columns.
        const QStringList inputs_before = input_texts();

        window_->hmm_calc_rsvo_->trigger();

        QCOMPARE(answers_->errors, std::vector<std::string>());
        QCOMPARE(answers_->messages, std::vector<std::string>({success}));
        const string_grid& house = *window_->hsg_house;
        // Expected result cells as (row, column, text); columns 12, 13 and 17 to 24 are the
        // outputs the run fills.
        const struct {
            int row;
            int column;
            const char* text;
        } shown[] = {
            // Room 2 is worked out first and ends its circuit.
            {2, 12, "167"},   {2, 13, "411"},   {2, 17, "0.036"}, {2, 18, "0.036"}, {2, 19, "0.598"},
            {2, 20, "16"},    {2, 21, "0.088"}, {2, 22, "11"},    {2, 23, "6.000"}, {2, 24, "0.096"},
            // Room 1 carries the whole circuit.
            {1, 12, "464"},   {1, 13, "1142"},  {1, 17, "0.100"}, {1, 18, "0.136"}, {1, 19, "2.260"},
            {1, 20, "16"},    {1, 21, "0.333"}, {1, 22, "160"},   {1, 23, "18.000"}, {1, 24, "4.308"},
        };
        // string_grid::cell takes the column first, then the row.
        for (const auto& s : shown)
            QCOMPARE(house.cell(s.column, s.row), QString(s.text));
        // No input cell changed, title row included.
        QCOMPARE(input_texts(), inputs_before);
        // The room count comes from the grid: three rows less the title row give 2.
        QCOMPARE(room_count, 2);

        const string_grid& truba = *window_->hsg_truba;
        // The title row plus one row for each of the three catalogue pipes.
        QCOMPARE(truba.row_count(), 4);
        // Pipe 1 as derived from its catalogue line: inner bore (16 − 2·2.0)/1000 = 0.0120 m,
        // cross-section π·0.006² ≈ 0.000113 m², and the roughness 0.00001 shown with six decimals.
        const QStringList pipe_1 = {"16", "2.0", "0.0120", "0.000113", "0.000010"};
        for (int column = 0; column < pipe_1.size(); ++column)
            QCOMPARE(truba.cell(column, 1), pipe_1[column]);
        // Both rooms got the 16 mm pipe in column 20, and this cell matches the sum of their
        // column 23 values, 6.000 + 18.000 = 24.000; the unused 20 and 25 mm pipes show 0.000.
        QCOMPARE(truba.cell(8, 1), QString("24.000"));
        QCOMPARE(truba.cell(8, 2), QString("0.000"));
        QCOMPARE(truba.cell(8, 3), QString("0.000"));
        // Even the unused 25 mm pipe has all nine columns filled.
        for (int column = 0; column < 9; ++column)
            QVERIFY(!truba.cell(column, 3).isEmpty());

        // The report lies next to the source file and is named after it and
        // the catalogue.
        const std::string report = folder_->read("house.txt_rad_cat.txt.out");
        QVERIFY(report.find("Room 2:") != std::string::npos);
        // Heated area 5 × 4 + 3 × 3 = 29 m², printed with three decimals.
        QVERIFY(report.find("Отапливаемая площадь (м2):       29.000\n") != std::string::npos);
        QVERIFY(report.find("Минимальная тепловая мощность котла (кВт):        0.632\n") != std::string::npos);
    }

    // Qt calls this before the test of the same name and runs that test once per row; the column
    // names and types must match the QFETCH lines there.
    void both_calculations_of_the_example_house_data() {
        QTest::addColumn<bool>("warm_floor");
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("taking_part");
        QTest::addColumn<int>("passed_over");
        // Row 2 (Кухня) is a radiator room, row 7 (Ванная) a warm-floor
        // room, row 1 (Гостиная) takes part in both.
        QTest::newRow("radiator") << false << "house.txt_rad_pipes.txt.out" << 2 << 7;
        QTest::newRow("warm floor") << true << "house.txt_tp_pipes.txt.out" << 7 << 2;
    }

    void both_calculations_of_the_example_house() {
        QFETCH(bool, warm_floor);
        QFETCH(QString, report);
        QFETCH(int, taking_part);
        QFETCH(int, passed_over);
        // Loads the ten-room example house and the six-pipe catalogue through the two open
        // commands, with the pump catalogue in the current directory.
        open_example_house_and_catalogue();
        // Each command reads only the fields of its own group.
        labeled_edit* const other_group[] = {
            warm_floor ? window_->hle_rsvo_to : window_->hle_svotp_to,
            warm_floor ? window_->hle_rsvo_tp : window_->hle_svotp_tp,
            warm_floor ? window_->hle_rsvo_upd : window_->hle_svotp_upd};
        // The other group's fields get text that cannot be parsed, so a successful run shows that
        // the triggered command never reads them.
        for (labeled_edit* field : other_group)
            field->set_text("no number");

        (warm_floor ? window_->hmm_calc_svotp_ : window_->hmm_calc_rsvo_)->trigger();

        QCOMPARE(answers_->errors, std::vector<std::string>());
        QCOMPARE(answers_->messages, std::vector<std::string>({success}));
        // A non-empty report named after house.txt, the mode and pipes.txt.
        QVERIFY(std::filesystem::file_size(folder_->path(report.toStdString())) > 0);
        const string_grid& house = *window_->hsg_house;
        // Row 1 and the mode's own room must both get a positive column 13 value and a pipe in
        // column 20.
        for (int row : {1, taking_part}) {
            QVERIFY(house.cell(13, row).toDouble() > 0);
            QVERIFY(house.cell(20, row).toInt() > 0);
        }
        // A room that did not take part shows what its element holds: zeros
        // in a freshly started program.
        for (int row : {passed_over, 10}) {
            // Row 10 takes part in neither mode, so it is checked with both data rows.
            QCOMPARE(house.cell(12, row), QString("0"));
            QCOMPARE(house.cell(17, row), QString("0.000"));
            QCOMPARE(house.cell(20, row), QString("0"));
        }
        const string_grid& truba = *window_->hsg_truba;
        // The title row plus the six pipes of the example catalogue, refilled in either mode.
        QCOMPARE(truba.row_count(), 7);
        for (int row = 1; row <= 6; ++row)
            for (int column = 0; column < 9; ++column)
                QVERIFY(!truba.cell(column, row).isEmpty());
    }

    // Each case makes one to three texts invalid, and the expected message names the one checked
    // first. Together the cases fix the checking order: grid cells, then the group's return,
    // supply and loss, then the nominal room, return and supply temperatures.
    void the_message_names_the_first_invalid_text_and_nothing_else_happens() {
        // Texts in place of the valid ones; nullptr keeps the valid text.
        const struct {
            const char* title;
            // Selects the warm-floor command and field group instead of the radiator ones.
            bool warm_floor;
            // Room 2's cells in columns 1 and 2; the second must parse as an integer.
            const char* length_cell;
            const char* walls_cell;
            const char* group_return;
            const char* group_supply;
            const char* group_loss;
            const char* nom_supply;
            const char* nom_return;
            const char* nom_room;
            // The error quotes the bad text exactly as typed, blanks kept, as the " a " case
            // shows; a decimal comma and an empty text are both refused.
            const char* message;
        } cases[] = {
            {"cell before field", false, "5,0", nullptr, "a", nullptr, nullptr, nullptr, nullptr, nullptr,
             "\"5,0\" is an invalid float"},
            {"integer cell", false, nullptr, "1.0", nullptr, nullptr, nullptr, "f", nullptr, nullptr,
             "\"1.0\" is an invalid integer"},
            {"group before nominal", false, nullptr, nullptr, "a", nullptr, nullptr, "f", nullptr, nullptr,
             "\"a\" is an invalid float"},
            {"return before supply", false, nullptr, nullptr, "a", "b", nullptr, nullptr, nullptr, nullptr,
             "\"a\" is an invalid float"},
            {"supply before loss", false, nullptr, nullptr, nullptr, "b", "c", nullptr, nullptr, nullptr,
             "\"b\" is an invalid float"},
            {"loss before nominal room", false, nullptr, nullptr, nullptr, nullptr, "c", nullptr, nullptr, "e",
             "\"c\" is an invalid float"},
            {"nominal room before supply", false, nullptr, nullptr, nullptr, nullptr, nullptr, "f", nullptr, "e",
             "\"e\" is an invalid float"},
            {"nominal room before return", false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "d", "e",
             "\"e\" is an invalid float"},
            {"nominal return before supply", false, nullptr, nullptr, nullptr, nullptr, nullptr, "f", "d",
             nullptr, "\"d\" is an invalid float"},
            {"decimal comma", false, nullptr, nullptr, "45,5", nullptr, nullptr, nullptr, nullptr, nullptr,
             "\"45,5\" is an invalid float"},
            {"empty field", false, nullptr, nullptr, nullptr, nullptr, "", nullptr, nullptr, nullptr,
             "\"\" is an invalid float"},
            {"warm floor: return before supply", true, nullptr, nullptr, " a ", "b", nullptr, nullptr, nullptr,
             nullptr, "\" a \" is an invalid float"},
            {"warm floor: group before nominal", true, nullptr, nullptr, nullptr, nullptr, "c", nullptr, nullptr,
             "e", "\"c\" is an invalid float"},
        };
        folder_->copy_example("zoq.pump");
        folder_->write("cat.txt", example_catalogue);
        // Only the catalogue opened next takes a prompt answer, so no source file name is set.
        answers_->paths = {folder_->path("cat.txt")};
        window_->hmm_fpo_->trigger();
        type_two_rooms();
        // Taken after setup, so any report written by a case would change the listing.
        const QStringList files_before = folder_->listing();
        for (const auto& c : cases) {
            // Retyped for each case so that a bad cell from the case before does not carry over.
            type_two_rooms();
            set_fields(c.warm_floor, {"45", "55", "250", "90", "70", "20"});
            const auto keep_or = [](const char* text, const char* valid) { return text ? text : valid; };
            // Column 1 of row 2 is Room 2's length; column 2 is the integer cell after it.
            window_->hsg_house->set_cell(1, 2, keep_or(c.length_cell, "3"));
            window_->hsg_house->set_cell(2, 2, keep_or(c.walls_cell, "1"));
            set_fields(c.warm_floor, {keep_or(c.group_return, "45"), keep_or(c.group_supply, "55"),
                                      keep_or(c.group_loss, "250"), keep_or(c.nom_supply, "90"),
                                      keep_or(c.nom_return, "70"), keep_or(c.nom_room, "20")});
            const QStringList house_before = grid_texts(*window_->hsg_house);
            const QStringList truba_before = grid_texts(*window_->hsg_truba);
            // Errors are cleared for each case so every case sees only its own message. Messages
            // are never cleared, because no run in this test may succeed.
            answers_->errors.clear();

            (c.warm_floor ? window_->hmm_calc_svotp_ : window_->hmm_calc_rsvo_)->trigger();

            // QVERIFY2 names the failing case by its title.
            QVERIFY2(answers_->errors == std::vector<std::string>({c.message}), c.title);
            QVERIFY2(answers_->messages.empty(), c.title);
            QVERIFY2(grid_texts(*window_->hsg_house) == house_before, c.title);
            QVERIFY2(grid_texts(*window_->hsg_truba) == truba_before, c.title);
            QVERIFY2(folder_->listing() == files_before, c.title);  // no run, no report
        }
    }

    void a_missing_pump_catalogue_leaves_both_grids_as_they_were() {
        folder_->copy_example("zoq.pump");
        folder_->write("cat.txt", example_catalogue);
        type_two_rooms();
        answers_->paths = {folder_->path("cat.txt")};
        window_->hmm_fpo_->trigger();
        // A first, complete run fills the result columns and leaves one success message.
        window_->hmm_calc_rsvo_->trigger();
        QCOMPARE(answers_->messages.size(), std::size_t(1));

        // A colder outside and no pump catalogue: the run computes the rooms
        // and fails at the pump check.
        window_->hsg_house->set_cell(11, 1, "-35");
        std::filesystem::remove(folder_->path("zoq.pump"));
        const QStringList house_before = grid_texts(*window_->hsg_house);
        const QStringList truba_before = grid_texts(*window_->hsg_truba);
        window_->hmm_calc_rsvo_->trigger();

        // The failure shows only as an error: the message count stays at the first run's one, and
        // neither grid takes the new results.
        QCOMPARE(answers_->errors, std::vector<std::string>({"File not found"}));
        QCOMPARE(answers_->messages.size(), std::size_t(1));
        QCOMPARE(grid_texts(*window_->hsg_house), house_before);
        QCOMPARE(grid_texts(*window_->hsg_truba), truba_before);
        QCOMPARE(window_->hsg_house->cell(12, 1), QString("464"));  // the earlier run's result
    }

    void without_source_file_or_catalogue_the_run_still_reports() {
        folder_->copy_example("zoq.pump");
        type_two_rooms();
        // No catalogue was opened and no file was named, so both parts of the report name stay
        // empty.
        window_->hmm_calc_rsvo_->trigger();

        QCOMPARE(answers_->errors, std::vector<std::string>());
        QCOMPARE(answers_->messages, std::vector<std::string>({success}));
        // Both name parts empty: the report lies in the current directory.
        QVERIFY(folder_->holds("_rad_.out"));
        // Only the title row, since the pipe count is zero.
        QCOMPARE(window_->hsg_truba->row_count(), 1);
        // No room got a pipe from this run.
        QCOMPARE(window_->hsg_house->cell(20, 1), QString("0"));
        // Room 1's column 13 value equals the first test's 1142, computed here without any pipe
        // catalogue.
        QCOMPARE(window_->hsg_house->cell(13, 1), QString("1142"));
    }

    void a_rooms_grid_without_rows_still_runs_and_refills_the_pipes() {
        // No room takes part, so the pump catalogue is never opened.
        folder_->write("cat.txt", example_catalogue);
        answers_->paths = {folder_->path("cat.txt")};
        window_->hmm_fpo_->trigger();
        // A count set here on purpose: the command recounts the rooms from the grid, giving 0.
        room_count = 5;
        window_->hmm_calc_svotp_->trigger();

        QCOMPARE(answers_->errors, std::vector<std::string>());
        QCOMPARE(answers_->messages, std::vector<std::string>({success}));
        QCOMPARE(room_count, 0);
        QVERIFY(folder_->holds("_tp_cat.txt.out"));
        // The rooms grid keeps only its title row.
        QCOMPARE(window_->hsg_house->row_count(), 1);
        // Pipe 3's inner bore: (25 − 2·2.3)/1000 = 0.0204 m.
        QCOMPARE(window_->hsg_truba->cell(2, 3), QString("0.0204"));
        QCOMPARE(window_->hsg_truba->cell(8, 3), QString("0.000"));
    }

    void a_text_still_being_typed_counts() {
        folder_->copy_example("zoq.pump");
        type_two_rooms();
        // The window must be shown and exposed before key clicks can open the grid's cell editor.
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        window_->hsg_house->set_cursor(11, 1);
        window_->hsg_house->setFocus();
        // Typing on the focused grid opens an editor on the current cell, column 11 of row 1,
        // starting with this character.
        QTest::keyClicks(window_->hsg_house, "-");
        QLineEdit* editor = window_->hsg_house->findChild<QLineEdit*>();
        QVERIFY(editor != nullptr);
        QTest::keyClicks(editor, "35");
        // The editor is still open when the command runs, so the command must take up the
        // uncommitted text.
        QVERIFY(window_->hsg_house->editing());
        window_->hmm_calc_rsvo_->trigger();
        QCOMPARE(answers_->messages, std::vector<std::string>({success}));
        QCOMPARE(window_->hsg_house->cell(11, 1), QString("-35"));
        // The typed value reaches the global room record as well as the cell.
        QCOMPARE(rooms[1].t_outside, -35.0);
    }

    void a_number_beyond_its_field_refuses_the_calculation() {
        folder_->copy_example("zoq.pump");
        folder_->write("cat.txt", example_catalogue);
        answers_->paths = {folder_->path("cat.txt")};
        window_->hmm_fpo_->trigger();
        type_two_rooms();
        // Each message gives the range of an unsigned 8-bit or 16-bit integer, depending on the
        // column.
        const struct {
            int column;
            const char* text;
            const char* message;
        } cases[] = {
            {2, "300", "\"300\" is an invalid integer: allowed are 0 to 255"},  // кД
            {2, "-1", "\"-1\" is an invalid integer: allowed are 0 to 255"},
            {15, "70000", "\"70000\" is an invalid integer: allowed are 0 to 65535"},  // НК
        };
        for (const auto& c : cases) {
            // Both commands check room cells the same way and refuse before any run starts.
            for (QAction* command : {window_->hmm_calc_rsvo_, window_->hmm_calc_svotp_}) {
                type_two_rooms();
                window_->hsg_house->set_cell(c.column, 1, c.text);
                const QStringList house_before = grid_texts(*window_->hsg_house);
                const QStringList truba_before = grid_texts(*window_->hsg_truba);
                const QStringList files_before = folder_->listing();
                // Cleared so that each command's attempt is checked alone.
                answers_->errors.clear();
                command->trigger();
                QCOMPARE(answers_->errors, std::vector<std::string>({c.message}));
                QVERIFY(answers_->messages.empty());
                QCOMPARE(grid_texts(*window_->hsg_house), house_before);
                QCOMPARE(grid_texts(*window_->hsg_truba), truba_before);
                QCOMPARE(folder_->listing(), files_before);  // no run, no report
            }
        }
    }

private:
    // Sets the grid to three rows, the title and two rooms, then types the example rooms' input
    // cells; result cells keep whatever they held.
    void type_two_rooms() {
        window_->hsg_house->set_row_count(3);
        type_room(*window_->hsg_house, 1, example_room_1);
        type_room(*window_->hsg_house, 2, example_room_2);
    }

    // Prompts answer the house-loading command with house.txt and the pipe-catalogue command with
    // pipes.txt, in that order; the two counts show that both were loaded.
    void open_example_house_and_catalogue() {
        folder_->copy_example("zoq.pump");
        const std::string house = folder_->copy_example("house.txt");
        const std::string catalogue = folder_->copy_example("pipes.txt");
        answers_->paths = {house, catalogue};
        window_->hmm_fso_->trigger();
        window_->hmm_fpo_->trigger();
        QCOMPARE(room_count, 10);
        QCOMPARE(pipe_count, 6);
    }

    // The group's return, supply and loss, then the nominal supply, return
    // and room temperatures.
    void set_fields(bool warm_floor, const std::array<const char*, 6>& texts) {
        // The first three fields belong to the chosen group; both commands share the nominal
        // temperatures.
        labeled_edit* const fields[6] = {warm_floor ? window_->hle_svotp_to : window_->hle_rsvo_to,
                                         warm_floor ? window_->hle_svotp_tp : window_->hle_rsvo_tp,
                                         warm_floor ? window_->hle_svotp_upd : window_->hle_rsvo_upd,
                                         window_->hle_ntrop_tpod,
                                         window_->hle_ntrop_tobr,
                                         window_->hle_ntrop_tpom};
        for (int k = 0; k < 6; ++k)
            fields[k]->set_text(QString::fromUtf8(texts[k]));
        // The other group holds no number at all.
        labeled_edit* const others[3] = {warm_floor ? window_->hle_rsvo_to : window_->hle_svotp_to,
                                         warm_floor ? window_->hle_rsvo_tp : window_->hle_svotp_tp,
                                         warm_floor ? window_->hle_rsvo_upd : window_->hle_svotp_upd};
        for (labeled_edit* field : others)
            field->set_text("zzz");
    }

    // Every row's input columns, title row included, leaving out the result columns 12, 13 and 17
    // onward.
    QStringList input_texts() const {
        QStringList texts;
        const string_grid& house = *window_->hsg_house;
        for (int row = 0; row < house.row_count(); ++row)
            for (int column : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16})
                texts << house.cell(column, row);
        return texts;
    }

    // Owns everything one test uses; the three pointers below only point into it and are valid
    // from init to cleanup.
    std::unique_ptr<command_session> session_;
    working_folder* folder_ = nullptr;
    scripted_prompts* answers_ = nullptr;
    thfp* window_ = nullptr;
};

// QTEST_MAIN builds the application and runs every private slot as a test; the .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(calculation_commands_test)
#include "calculation_commands_test.moc"
