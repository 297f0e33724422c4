// The file dialogs keep the path last accepted in each of them.

#include "scripted_prompts.h"
#include "ui/file_dialog.h"

#include <QtTest>

class file_dialog_test : public QObject {
    Q_OBJECT

private slots:
    void each_dialog_keeps_its_own_accepted_path() {
        scripted_prompts answers;
        file_dialog open_dialog(file_dialog_kind::open);
        file_dialog save_dialog(file_dialog_kind::save);
        // Each execute takes the next scripted answer, so the open dialog gets house.txt and the
        // save dialog gets copy.txt.
        answers.paths = {std::string("/data/house.txt"), std::string("/data/copy.txt")};
        QVERIFY(open_dialog.execute());
        QVERIFY(save_dialog.execute());
        QCOMPARE(open_dialog.file_name(), std::string("/data/house.txt"));
        QCOMPARE(save_dialog.file_name(), std::string("/data/copy.txt"));
        QCOMPARE(answers.dialog_titles, std::vector<std::string>({"Open existing file", "Save file as"}));
    }

    void a_cancel_or_an_empty_answer_keeps_the_last_path() {
        scripted_prompts answers;
        file_dialog dialog(file_dialog_kind::open);
        // The answers in order are cancel, a path, cancel and an empty path. execute returns false
        // for both kinds of cancel, and file_name keeps the last accepted path.
        answers.paths = {std::nullopt, std::string("/pipes/steel.txt"), std::nullopt, std::string()};
        QVERIFY(!dialog.execute());
        QVERIFY(dialog.file_name().empty());
        QVERIFY(dialog.execute());
        QVERIFY(!dialog.execute());
        QVERIFY(!dialog.execute());
        QCOMPARE(dialog.file_name(), std::string("/pipes/steel.txt"));
    }

    void a_path_asked_for_counts_only_once_accepted() {
        scripted_prompts answers;
        file_dialog dialog(file_dialog_kind::open);
        answers.paths = {std::string("/pipes/steel.txt"), std::string("/pipes/broken.txt"), std::string()};
        QVERIFY(dialog.execute());
        // ask returns the answer without keeping it; only execute or accept change file_name.
        QCOMPARE(dialog.ask(), std::optional<std::string>("/pipes/broken.txt"));
        QCOMPARE(dialog.file_name(), std::string("/pipes/steel.txt"));
        QCOMPARE(dialog.ask(), std::optional<std::string>());  // an empty answer is a cancel
        // accept sets the path directly, without asking for an answer.
        dialog.accept("/pipes/copper.txt");
        QCOMPARE(dialog.file_name(), std::string("/pipes/copper.txt"));
    }
};

QTEST_MAIN(file_dialog_test)
#include "file_dialog_test.moc"
