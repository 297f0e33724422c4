// The one place that catches what a command raises.

#include "calc/io_error.h"
#include "calc/number_text.h"
#include "scripted_prompts.h"
#include "ui/run_command.h"

#include <QCoreApplication>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

// Checks run_command. It runs a callable and returns true when the callable ends without an
// exception, or false after one, passing that exception's message to the installed prompts'
// show_error. scripted_prompts records those messages and gives the answer on whether the program
// goes on.
class run_command_test : public QObject {
    Q_OBJECT

private slots:
    void a_command_that_ends_well_shows_nothing() {
        scripted_prompts answers;
        bool ran = false;
        QVERIFY(run_command([&] { ran = true; }));
        QVERIFY(ran);
        QVERIFY(answers.errors.empty());
    }

    void every_failure_shows_its_message() {
        scripted_prompts answers;
        // Four exception types, each reported by its own text alone: the io_error's number 2 does
        // not appear in the message.
        QVERIFY(!run_command([] { throw calc::io_error(2, "File not found"); }));
        QVERIFY(!run_command([] { throw calc::conversion_error("\"x\" is an invalid float"); }));
        QVERIFY(!run_command([] { throw calc::table_full_error("full"); }));
        QVERIFY(!run_command([] { throw std::runtime_error("other"); }));
        QCOMPARE(answers.errors, std::vector<std::string>({"File not found", "\"x\" is an invalid float",
                                                           "full", "other"}));
    }

    // A true answer leaves the event loop running until the timer exits with 7. A false one ends
    // the loop with 0 before the 2000 ms timer fires.
    void going_on_keeps_the_program_running_and_ending_ends_it() {
        scripted_prompts answers;
        answers.go_on_after_error = true;
        QTimer::singleShot(0, [] { run_command([] { throw std::runtime_error("go on"); }); });
        QTimer::singleShot(200, [] { QCoreApplication::exit(7); });
        QCOMPARE(QCoreApplication::exec(), 7);

        answers.go_on_after_error = false;
        QTimer::singleShot(0, [] { run_command([] { throw std::runtime_error("end"); }); });
        QTimer::singleShot(2000, [] { QCoreApplication::exit(7); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(answers.errors.size(), std::size_t(2));
    }
};

QTEST_MAIN(run_command_test)
#include "run_command_test.moc"
